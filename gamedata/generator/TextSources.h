#pragma once
// The UTF-8 text sources: lines beginning with '#' are notes and blank lines are skipped;
// what remains becomes CP932 with CR LF line ends.
#include <string>
#include <vector>

std::vector<std::string> SourceLines(const std::string& utf8);
// CP932 bytes of the lines, each followed by CR LF. Throws EGameError on a character that
// CP932 cannot encode.
std::string ToGameText(const std::vector<std::string>& lines);
