/*
 * Splits UTF-8 source text into the lines worth keeping and rejoins them as CP932 game text, with
 * CR LF after every line, the last included.
 */
#include "gamedata/generator/TextSources.h"

#include "platform/core/Cp932.h"

std::vector<std::string> SourceLines(const std::string& utf8) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // Running up to size, not below it, keeps a last line that has no newline.
    while (pos <= utf8.size()) {
        std::size_t end = utf8.find('\n', pos);
        if (end == std::string::npos) end = utf8.size();
        std::string line = utf8.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

std::string ToGameText(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += ToCp932(line) + "\r\n";
    return out;
}
