#pragma once
// Shift-JIS (CP932) at the edges: files speak CP932, memory holds UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 -> CP932 bytes; throws EGameError when a character has no CP932 form or the input is not UTF-8.
std::string ToCp932(std::string_view utf8);
// CP932 bytes -> UTF-8; throws EGameError on a byte sequence that is not valid CP932.
std::string FromCp932(std::string_view cp932);
// Byte count of the text once encoded in CP932 (throws like ToCp932).
std::size_t Cp932Length(std::string_view utf8);
// True when every character of the UTF-8 text has a CP932 form.
bool IsCp932Encodable(std::string_view utf8);
// Number of characters (code points) of valid UTF-8 text.
std::size_t CharCount(std::string_view utf8);
// The one check for every name typed or read: not empty, one comma-text item (no ASCII
// blank, control character, comma or double quote) and encodable in CP932.
bool IsValidName(std::string_view utf8);
// As IsValidName, but throws EGameError naming `what` when the name is refused.
void CheckName(std::string_view utf8, std::string_view what);
// Case-insensitive comparison that folds ASCII letters only (multi-byte text compares bytewise).
int CompareTextAscii(std::string_view a, std::string_view b);
bool SameTextAscii(std::string_view a, std::string_view b);
