#pragma once
// Reading the generated data folder the way the game reads it: CP932 text with CR LF.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"

// The supplied data folder the build made: "data/" of the pristine folder, whatever folder
// the test program was started in.
#define DATA SOCCER_PRISTINE_DATA_DIR "/"

// The whole file, or an empty string and a failure when it is missing.
inline std::string DataBytes(const std::string& path) {
    try {
        return ReadWholeFile(path);
    } catch (const EGameError& e) {
        ADD_FAILURE() << path << ": " << e.what();
        return {};
    }
}

// The lines of a supplied text file in UTF-8. Every line must end with CR LF, no CR or LF
// may stand alone, no line may be empty, and the bytes must be valid CP932.
inline std::vector<std::string> DataLines(const std::string& path) {
    const std::string bytes = DataBytes(path);
    std::vector<std::string> lines;
    if (bytes.empty()) {
        ADD_FAILURE() << path << " is empty";
        return lines;
    }
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            ADD_FAILURE() << path << ": the last line does not end with CR LF";
            break;
        }
        const std::string raw = bytes.substr(pos, end - pos);
        if (raw.find_first_of("\r\n") != std::string::npos)
            ADD_FAILURE() << path << " line " << lines.size() + 1 << ": a CR or LF stands alone";
        if (raw.empty()) ADD_FAILURE() << path << " line " << lines.size() + 1 << " is empty";
        try {
            lines.push_back(FromCp932(raw));
        } catch (const EGameError& e) {
            ADD_FAILURE() << path << " line " << lines.size() + 1 << ": " << e.what();
            lines.emplace_back();
        }
        pos = end + 2;
    }
    return lines;
}

// The characters (code points) of valid UTF-8 text.
inline std::vector<char32_t> Chars(const std::string& utf8) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// A little-endian unsigned number of 1 to 4 bytes at `at`.
inline std::uint32_t Le(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Every character takes two bytes in CP932 (no ASCII, no half-width katakana).
inline bool AllFullWidth(const std::string& utf8) {
    return IsCp932Encodable(utf8) && Cp932Length(utf8) == 2 * CharCount(utf8);
}
