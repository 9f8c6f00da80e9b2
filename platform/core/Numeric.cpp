/*
 * Checked 32-bit arithmetic, strict decimal parsing and printf-style formatting for the game's
 * numbers, plus the slow path of the inline Round. Overflow and text that is not a number raise
 * EGameError with a message for the player. NaN and a bad format string raise EProgramError.
 * StrToInt goes through TryStrToInt, which goes through TryStrToInt64, so every parse shares one
 * digit loop.
 */
#include "platform/core/Numeric.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "platform/core/Error.h"

int RoundOutside(double x) {
    if (std::isnan(x)) throw EProgramError("invalid floating point operation (Round of NaN)");
    // Exactly halfway between -2147483649 and -2147483648, half to even picks the even one, which
    // still fits.
    if (x == -2147483648.5) return std::numeric_limits<int>::min();  // half to even: -2^31
    if (x > -2147483648.5 && x < 2147483647.5) return Round(x);
    throw EGameError("数値が大きすぎて計算できません");
}

std::int32_t AddInt(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r)) throw EGameError("数値が大きすぎて計算できません");
    return r;
}
std::int32_t SubInt(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) throw EGameError("数値が大きすぎて計算できません");
    return r;
}
std::int32_t MulInt(std::int32_t a, std::int32_t b) {
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) throw EGameError("数値が大きすぎて計算できません");
    return r;
}

std::optional<std::int64_t> TryStrToInt64(std::string_view s) {
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    // Empty text and a lone sign are not numbers.
    if (i == s.size()) return std::nullopt;
    // Accumulate as a negative number so INT64_MIN fits.
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c < '0' || c > '9') return std::nullopt;
        if (__builtin_mul_overflow(v, 10, &v)) return std::nullopt;
        // Example "12": v goes 0, -1, -12, and is then negated to 12 below.
        if (__builtin_sub_overflow(v, static_cast<std::int64_t>(c - '0'), &v)) return std::nullopt;
    }
    if (!neg) {
        // Digits worth 2^63 without a minus sign reach INT64_MIN, which has no positive
        // counterpart.
        if (v == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
        v = -v;
    }
    return v;
}

std::optional<std::int32_t> TryStrToInt(std::string_view s) {
    auto v = TryStrToInt64(s);
    // Parsing at 64 bits first means "2147483648" is rejected by this range test rather than by
    // overflow midway.
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::int32_t StrToInt(std::string_view s) {
    auto v = TryStrToInt(s);
    if (!v) throw EGameError("「" + std::string(s) + "」は整数ではありません");
    return *v;
}

std::string IntToStr(std::int64_t v) { return std::to_string(v); }

std::string Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    // The first vsnprintf consumes ap, so the second needs its own copy.
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    if (n < 0) {
        va_end(ap2);
        throw EProgramError("invalid format string");
    }
    // Leaves room for the terminating null that vsnprintf writes, which is trimmed off below.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, ap2);
    va_end(ap2);
    out.resize(static_cast<std::size_t>(n));
    return out;
}
