#include "platform/core/Cp932.h"

#include <cerrno>
#include <iconv.h>

#include "platform/core/Error.h"

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not valid (overlong forms,
// surrogates and code points above U+10FFFF are refused).
std::size_t utf8SeqLen(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    std::uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return n;
}

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = utf8SeqLen(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EGameError(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // False when the input holds a sequence that cannot be converted.
    bool run(std::string_view in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.clear();
        char* inp = const_cast<char*>(in.data());
        std::size_t inleft = in.size();
        char buf[1024];
        while (inleft > 0) {
            char* outp = buf;
            std::size_t outleft = sizeof buf;
            std::size_t r = iconv(cd_, &inp, &inleft, &outp, &outleft);
            out.append(buf, static_cast<std::size_t>(outp - buf));
            if (r == static_cast<std::size_t>(-1)) {
                if (errno == E2BIG) continue;
                return false;  // EILSEQ or EINVAL (incomplete sequence at the end)
            }
            // iconv counts irreversible conversions in r; CP932 and UTF-8 have none we accept.
            if (r != 0) return false;
        }
        char* outp = buf;
        std::size_t outleft = sizeof buf;
        if (iconv(cd_, nullptr, nullptr, &outp, &outleft) == static_cast<std::size_t>(-1)) return false;
        out.append(buf, static_cast<std::size_t>(outp - buf));
        return true;
    }

private:
    iconv_t cd_;
};

Converter& toCp932() {
    static thread_local Converter c("CP932", "UTF-8");
    return c;
}
Converter& fromCp932() {
    static thread_local Converter c("UTF-8", "CP932");
    return c;
}

// glibc also maps some characters one way only (U+00A5 yen to 0x5C, U+2212 minus to 0x817C,
// U+301C wave dash to 0x8160 ...): they would come back as other characters, so a text is
// encodable only when its CP932 bytes decode to exactly the same text.
bool tryToCp932(std::string_view utf8, std::string& out) {
    if (!validUtf8(utf8)) return false;
    if (!toCp932().run(utf8, out)) return false;
    std::string back;
    return fromCp932().run(out, back) && back == utf8;
}

}  // namespace

std::string ToCp932(std::string_view utf8) {
    std::string out;
    if (!validUtf8(utf8)) throw EGameError("文字として読めないデータを含んでいます");
    if (!tryToCp932(utf8, out))
        throw EGameError("「" + std::string(utf8) + "」はシフトJISで書けない文字を含んでいます");
    return out;
}

std::string FromCp932(std::string_view cp932) {
    std::string out;
    if (!fromCp932().run(cp932, out)) throw EGameError("シフトJISの文字として読めないデータがあります");
    // glibc maps every valid CP932 byte to a character; make sure the result is sound UTF-8.
    if (!validUtf8(out)) throw EGameError("シフトJISの文字として読めないデータがあります");
    return out;
}

std::size_t Cp932Length(std::string_view utf8) { return ToCp932(utf8).size(); }

bool IsCp932Encodable(std::string_view utf8) {
    std::string out;
    return tryToCp932(utf8, out);
}

std::size_t CharCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = utf8SeqLen(utf8, i);
        if (n == 0) throw EGameError("文字として読めないデータを含んでいます");
        i += n;
        ++count;
    }
    return count;
}

bool IsValidName(std::string_view utf8) {
    if (utf8.empty()) return false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c <= 32 || c == 127 || c == ',' || c == '"') return false;
        // C1 control characters U+0080..U+009F (UTF-8 C2 80..C2 9F).
        if (c == 0xC2 && i + 1 < utf8.size()) {
            unsigned char d = static_cast<unsigned char>(utf8[i + 1]);
            if (d >= 0x80 && d <= 0x9F) return false;
        }
    }
    return IsCp932Encodable(utf8);
}

void CheckName(std::string_view utf8, std::string_view what) {
    if (!IsValidName(utf8))
        throw EGameError(std::string(what) + " の名前「" + std::string(utf8) +
                         "」は使えません（空白・カンマ・二重引用符を含まず、シフトJISで書ける一語に限ります）");
}

int CompareTextAscii(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameTextAscii(std::string_view a, std::string_view b) { return CompareTextAscii(a, b) == 0; }
