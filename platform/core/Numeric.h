#pragma once
// Numbers as the game computes and shows them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

// Round half to even (banker's rounding), as every real value of the game is rounded.
// Throws EGameError when the result does not fit a signed 32-bit integer or x is NaN.
// Inline, as the match engine rounds every position of every step.
inline int Round(double x);
// Round for NaN and values outside the 32-bit range: the limit case or the error.
int RoundOutside(double x);

#if defined(__x86_64__)
// The conversion instruction rounds by the current mode, half to even unless changed
// (the game never changes it); NaN and values beyond 64 bits give INT64_MIN.
inline int Round(double x) {
    const long long r = _mm_cvtsd_si64(_mm_set_sd(x));
    if (r >= -2147483648LL && r <= 2147483647LL) [[likely]]
        return static_cast<int>(r);
    return RoundOutside(x);
}
#else
// Inside the range, adding and taking away 2^52 leaves the nearest integer, half to even
// (the default rounding mode), both operations exact; NaN fails the range test.
inline int Round(double x) {
    if (x > -2147483648.5 && x < 2147483647.5) {
        constexpr double k = 4503599627370496.0;
        const double r = x >= 0 ? (x + k) - k : (x - k) + k;
        return static_cast<int>(r);
    }
    return RoundOutside(x);
}
#endif

// Checked 32-bit arithmetic: throw EGameError ("数値が大きすぎて計算できません") on overflow.
std::int32_t AddInt(std::int32_t a, std::int32_t b);
std::int32_t SubInt(std::int32_t a, std::int32_t b);
std::int32_t MulInt(std::int32_t a, std::int32_t b);

// Strict integer text: optional + or - and decimal digits only, fitting int32.
std::optional<std::int32_t> TryStrToInt(std::string_view s);
// As TryStrToInt, throwing EGameError ("「x」は整数ではありません") otherwise.
std::int32_t StrToInt(std::string_view s);
std::optional<std::int64_t> TryStrToInt64(std::string_view s);
std::string IntToStr(std::int64_t v);
// printf formatting into a string ("%.2d", "%.3d", "%.6d", ...).
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
