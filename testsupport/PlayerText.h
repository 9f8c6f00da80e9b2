#pragma once
// Whether a message is fit for the player: once the file's name is taken out, no English
// word is left (two lower-case ASCII letters in a row; upper-case names such as JPEG or BMP
// may stand).
#include <cctype>
#include <string>

inline bool japanese(std::string text, const std::string& file) {
    if (!file.empty())
        for (std::size_t at; (at = text.find(file)) != std::string::npos;) text.erase(at, file.size());
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (std::islower(static_cast<unsigned char>(text[i])) && std::islower(static_cast<unsigned char>(text[i + 1])))
            return false;
    return true;
}
