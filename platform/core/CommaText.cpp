/*
 * Splits and joins comma text: SplitCommaText cuts the text at its first NUL and passes it on,
 * SplitDelimitedText walks it with one cursor, and the quoting functions let blanks, commas and
 * quotes inside an item survive a split.
 */
#include "platform/core/CommaText.h"

namespace {
// A NUL is not blank, so in SplitDelimitedText it stays inside an item.
inline bool blank(unsigned char c) { return c >= 1 && c <= 32; }
}  // namespace

std::vector<std::string> SplitCommaText(std::string_view text) {
    // A NUL ends the text, as it does for the platform's C strings.
    if (auto z = text.find('\0'); z != std::string_view::npos) text = text.substr(0, z);
    return SplitDelimitedText(text, ',');
}

std::vector<std::string> SplitDelimitedText(std::string_view text, char delimiter) {
    std::vector<std::string> items;
    const std::size_t n = text.size();
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t p = 0;
    while (p < n && blank(at(p))) ++p;
    while (p < n) {
        std::string item;
        if (text[p] == '"') {
            ++p;
            // An unclosed quote makes the rest of the text the item.
            while (p < n) {
                if (text[p] == '"') {
                    if (p + 1 < n && text[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;  // closing quote
                    break;
                }
                item += text[p++];
            }
        } else {
            std::size_t start = p;
            while (p < n && !blank(at(p)) && text[p] != delimiter) ++p;
            item.assign(text.substr(start, p - start));
        }
        items.push_back(std::move(item));
        while (p < n && blank(at(p))) ++p;
        // Blanks alone also part items ("a b" gives a and b); one delimiter and the blanks after
        // it are skipped, so "a,,b" gives a, an empty item and b.
        if (p < n && text[p] == delimiter) {
            // The loop ends here, so "a," would otherwise lose its empty last item.
            if (p + 1 == n) items.emplace_back();
            do {
                ++p;
            } while (p < n && blank(at(p)));
        }
    }
    return items;
}

std::string QuoteCommaItem(std::string_view item) {
    bool quote = false;
    for (char ch : item) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 32 || c == ',' || c == '"') {
            quote = true;
            break;
        }
    }
    if (!quote) return std::string(item);
    std::string out = "\"";
    for (char ch : item) {
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
    return out;
}

std::string JoinCommaText(const std::vector<std::string>& items) {
    // Unquoted, one empty item would join to an empty text, which splits to no items.
    if (items.size() == 1 && items[0].empty()) return "\"\"";
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += QuoteCommaItem(items[i]);
    }
    return out;
}
