/*
 * Implements the list of lines, each paired with an optional non-owning object, over one vector of
 * items. The index-checked accessors share indexError. Text, comma text and file forms all rebuild
 * or read that same vector. LoadFromFile decodes CP932 and then splits with SetText. Both save
 * methods encode Text() to CP932 through the shared encoded helper before writing. Setting text or
 * comma text clears the vector first, so every object previously attached is dropped.
 */
#include "platform/core/TStringList.h"

#include <algorithm>

#include "platform/core/CommaText.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"

namespace {
// Shared by each checked accessor; the message carries the bad index and the count, e.g.
// Strings(5) on a 3-item list reports 5 and count 3.
[[noreturn]] void indexError(int i, int count) {
    throw EProgramError("List index out of bounds (" + std::to_string(i) + "), count " + std::to_string(count));
}
}  // namespace

// Each line is moved in with no object; reserving first keeps the loop from reallocating.
TStringList::TStringList(std::vector<std::string> lines) {
    items_.reserve(lines.size());
    for (auto& l : lines) items_.push_back({std::move(l), nullptr});
}

std::string& TStringList::Strings(int i) {
    if (i < 0 || i >= Count()) indexError(i, Count());
    return items_[static_cast<std::size_t>(i)].text;
}
const std::string& TStringList::Strings(int i) const {
    if (i < 0 || i >= Count()) indexError(i, Count());
    return items_[static_cast<std::size_t>(i)].text;
}
TObject*& TStringList::Objects(int i) {
    if (i < 0 || i >= Count()) indexError(i, Count());
    return items_[static_cast<std::size_t>(i)].object;
}
TObject* TStringList::Objects(int i) const {
    if (i < 0 || i >= Count()) indexError(i, Count());
    return items_[static_cast<std::size_t>(i)].object;
}

int TStringList::Add(std::string s) { return AddObject(std::move(s), nullptr); }
int TStringList::AddObject(std::string s, TObject* obj) {
    items_.push_back({std::move(s), obj});
    return Count() - 1;
}
void TStringList::Insert(int i, std::string s) { InsertObject(i, std::move(s), nullptr); }
void TStringList::InsertObject(int i, std::string s, TObject* obj) {
    // The upper bound here is Count(), not Count()-1, so i == Count() appends at the end.
    if (i < 0 || i > Count()) indexError(i, Count());
    items_.insert(items_.begin() + i, Item{std::move(s), obj});
}
void TStringList::Delete(int i) {
    if (i < 0 || i >= Count()) indexError(i, Count());
    items_.erase(items_.begin() + i);
}
void TStringList::Clear() { items_.clear(); }
void TStringList::Exchange(int i, int j) {
    if (i < 0 || i >= Count()) indexError(i, Count());
    if (j < 0 || j >= Count()) indexError(j, Count());
    // Whole items are swapped, so each object travels with its text.
    std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
}
int TStringList::IndexOf(std::string_view s) const {
    // Linear scan; with duplicate texts the lowest index wins.
    for (int i = 0; i < Count(); ++i)
        if (SameTextAscii(items_[static_cast<std::size_t>(i)].text, s)) return i;
    return -1;
}
void TStringList::Sort() {
    // A stable sort keeps texts that compare equal ignoring case in their old order, e.g. "b"
    // before "B" stays so.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return CompareTextAscii(a.text, b.text) < 0; });
}

std::string TStringList::CommaText() const { return JoinCommaText(Lines()); }
void TStringList::SetCommaText(std::string_view text) {
    items_.clear();
    for (auto& s : SplitCommaText(text)) items_.push_back({std::move(s), nullptr});
}

std::string TStringList::Text() const {
    std::string out;
    for (const auto& it : items_) {
        out += it.text;
        // The last line also gets CR LF, so an empty list gives an empty string and one line "a"
        // gives "a\r\n".
        out += "\r\n";
    }
    return out;
}
void TStringList::SetText(std::string_view text) {
    items_.clear();
    std::size_t p = 0, n = text.size();
    // Trace "a\r\nb\n": "a" ends at the CR, which is skipped together with its LF; "b" ends at the
    // LF; p then equals n, so no empty third line is added. "a\n\nb" gives "a", "" and "b".
    while (p < n) {
        std::size_t start = p;
        while (p < n && text[p] != '\r' && text[p] != '\n') ++p;
        items_.push_back({std::string(text.substr(start, p - start)), nullptr});
        // CR LF counts as one break; a lone CR is a break on its own.
        if (p < n && text[p] == '\r') {
            ++p;
            if (p < n && text[p] == '\n') ++p;
        } else if (p < n) {
            ++p;  // LF
        }
    }
}

void TStringList::LoadFromFile(const std::string& path) {
    std::string bytes = ReadWholeFile(path);
    std::string utf8;
    try {
        // The decode error is rethrown with the path in front, so the message names the file.
        utf8 = FromCp932(bytes);
    } catch (const EGameError& e) {
        throw EGameError(path + " を読み込めません：" + e.what());
    }
    SetText(utf8);
}

namespace {
std::string encoded(const TStringList& list, const std::string& path) {
    try {
        // Encodes Text(), so the written bytes carry CR LF after every line.
        return ToCp932(list.Text());
    } catch (const EGameError& e) {
        throw EGameError(path + " に書き込めません：" + e.what());
    }
}
}  // namespace

// The encoding runs as the argument, before any write starts, so a line that cannot be encoded
// throws before the file is touched.
void TStringList::SaveToFile(const std::string& path) const { AtomicWriteFile(path, encoded(*this, path)); }

void TStringList::SaveToTempFile(const std::string& path) const { WriteTempFile(path, encoded(*this, path)); }

std::vector<std::string> TStringList::Lines() const {
    // Texts only; objects are not carried over, which is why CommaText loses them.
    std::vector<std::string> out;
    out.reserve(items_.size());
    for (const auto& it : items_) out.push_back(it.text);
    return out;
}
