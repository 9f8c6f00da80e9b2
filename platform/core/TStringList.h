#pragma once
// An ordered list of UTF-8 lines, each with an optional non-owning object.
#include <string>
#include <string_view>
#include <vector>

#include "TObject.h"

class TStringList : public TObject {
public:
    TStringList() = default;
    explicit TStringList(std::vector<std::string> lines);

    int Count() const { return static_cast<int>(items_.size()); }
    // Index-checked access; throws EGameError outside 0..Count()-1.
    std::string& Strings(int i);
    const std::string& Strings(int i) const;
    std::string& operator[](int i) { return Strings(i); }
    const std::string& operator[](int i) const { return Strings(i); }
    TObject*& Objects(int i);
    TObject* Objects(int i) const;

    int Add(std::string s);
    int AddObject(std::string s, TObject* obj);
    void Insert(int i, std::string s);  // 0..Count()
    void InsertObject(int i, std::string s, TObject* obj);
    void Delete(int i);
    void Clear();
    void Exchange(int i, int j);
    // First index whose text equals s ignoring ASCII letter case, or -1.
    int IndexOf(std::string_view s) const;
    // Sorts by text, ASCII case folded, stable.
    void Sort();

    std::string CommaText() const;
    void SetCommaText(std::string_view text);
    // Lines joined with "\r\n" after every line.
    std::string Text() const;
    // Splits at CR LF, CR or LF; a final line break adds no empty line.
    void SetText(std::string_view text);

    // CP932 file <-> UTF-8 lines. Throws EGameError naming the file when it cannot be
    // read or is not valid CP932, or a line cannot be encoded.
    void LoadFromFile(const std::string& path);
    // Writes CR LF after every line, through a temporary file and a rename.
    void SaveToFile(const std::string& path) const;
    // The same without the flush to disk (WriteTempFile), for short-lived working files.
    void SaveToTempFile(const std::string& path) const;

    std::vector<std::string> Lines() const;

private:
    struct Item {
        std::string text;
        TObject* object = nullptr;
    };
    std::vector<Item> items_;
};
