#pragma once
// Comma text: the one-line list format of every table row and text file of the game.
#include <string>
#include <string_view>
#include <vector>

// Splits by the platform's rule: codes 1..32 are skipped around items, a double-quoted item
// runs to its closing quote ("" inside is one quote), any other item ends at a comma or at
// a character 0..32; a comma as the very last character adds one more empty item.
std::vector<std::string> SplitCommaText(std::string_view text);
// The same rule with another separator in the place of the comma (the old saves join
// their history lines with "/"); the text is not a C string here, so a NUL is an ordinary
// character of its item.
std::vector<std::string> SplitDelimitedText(std::string_view text, char delimiter);
// One item as it is written in comma text: quoted (inner quotes doubled) when it holds a
// blank, a control character, a comma or a double quote.
std::string QuoteCommaItem(std::string_view item);
// Items joined with commas, each quoted as needed; a single empty item gives "\"\"".
std::string JoinCommaText(const std::vector<std::string>& items);
