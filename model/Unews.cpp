/*
 * Turns the division ranking lists into the news ranking table and pays title prizes from it,
 * checks a side's scorer file, and reads and prices the doctor list. garankmake trims the ranking
 * list it is given, and gaking reads only the places garankmake wrote in column 0. doctorlines
 * checks every price once, so doctorprice and the two choosers can then rely on plain,
 * non-negative prices.
 */
#include "model/Unews.h"

#include <algorithm>
#include <exception>

#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/CommaText.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"

// The count is compared as text after being written back through IntToStr, so "03" and "3" tie.
void garankmake(TStringGrid& grid, TStringList& list) {
    if (grid.ColCount() < 5) grid.SetColCount(5);
    grid.SetRowCount(list.Count() + 1);
    int place = 0;
    int i = 0;
    while (i < list.Count()) {
        const int row = i + 1;
        grid.SetRowCommaText(row, "," + list[list.Count() - 1 - i]);
        std::string& count = grid.Cells(1, row);
        if (const auto n = TryStrToInt(count)) count = IntToStr(*n);
        // A new place is set only when the count differs from the row above. For counts 5, 4, 4, 3
        // this gives places 1, 2, 2, 4.
        if (row == 1 || count != grid.Cells(1, row - 1)) place = row;
        if (place <= 10) {
            grid.Cells(0, row) = IntToStr(place);
            ++i;
        } else {
            // The row and its entry are dropped without advancing i. The list shrinks instead, and
            // the loop ends when i reaches the smaller count.
            grid.SetRowCount(grid.RowCount() - 1);
            list.Delete(list.Count() - 1 - i);
        }
    }
}

std::vector<std::string> gaking(const TStringGrid& grid, const std::string& word, std::int32_t d) {
    std::vector<std::string> lines;
    // Leaders are the unbroken run of "1" rows from row 1, and the loop stops at the first other
    // place.
    for (int row = 1; row < grid.RowCount() && grid.Cells(0, row) == "1"; ++row) {
        const std::string& no = grid.ColCount() > 4 ? grid.Cells(4, row) : std::string();
        const auto club = no.size() == 2 ? TryStrToInt(no) : std::nullopt;
        if (!club || *club < 0 || *club >= teamcount || !teams[*club]) continue;
        if (*club == 0) lines.push_back(grid.Cells(3, row) + "が" + word + "王になりました");
        Tteam& t = *teams[*club];
        // Division 1 pays 200 and division 2 pays 100, added with the checked arithmetic.
        t.money = AddInt(t.money, MulInt(SubInt(3, d), 100));
    }
    return lines;
}

std::optional<std::vector<std::string>> readscorerfile(const std::string& path, std::string& why) {
    if (!FileExists(path)) {
        why = path + " がありません";
        return std::nullopt;
    }
    TStringList list;
    try {
        list.LoadFromFile(path);
    } catch (const std::exception&) {
        why = path + " を読めません";
        return std::nullopt;
    }
    static const std::string mark = "分　";
    for (int i = 0; i < list.Count(); ++i) {
        const std::string& l = list[i];
        // Each line must start with two digits followed by the mark.
        const bool minute = l.size() >= 2 && l[0] >= '0' && l[0] <= '9' && l[1] >= '0' && l[1] <= '9';
        if (!minute || l.compare(2, mark.size(), mark) != 0) {
            why = path + " の" + IntToStr(i + 1) + "行目は得点の記録ではありません";
            return std::nullopt;
        }
    }
    return list.Lines();
}

std::int32_t cellcondition(const std::string& cell) { return TryStrToInt(cell).value_or(0); }

namespace {

std::optional<std::int32_t> priceof(const std::string& line) {
    const std::vector<std::string> items = SplitCommaText(line);
    if (items.size() < 2) return std::nullopt;
    const auto n = TryStrToInt(items[1]);
    // A leading sign is refused even when the number parses, so "+5" is not a price.
    if (!n || *n < 0 || items[1][0] == '+' || items[1][0] == '-') return std::nullopt;
    return n;
}

}  // namespace

std::vector<std::string> doctorlines(const std::string& path) {
    TStringList list;
    list.LoadFromFile(path);
    if (list.Count() < 2) throw EGameError(path + " に医者がいません");
    for (int k = 1; k < list.Count(); ++k)
        if (!priceof(list[k])) throw EGameError(path + " の" + IntToStr(k + 1) + "行目に年俸がありません");
    return list.Lines();
}

std::int32_t doctorprice(const std::string& line) {
    const auto n = priceof(line);
    if (!n) throw EGameError("医者の行「" + line + "」に年俸がありません");
    return *n;
}

std::int32_t doctorchoice(const std::vector<std::int32_t>& prices, std::int32_t money) {
    // cost[i] is row i's price; past the last row stands 2000.
    const auto n = static_cast<std::int32_t>(prices.size());
    // i is one-based; row n + 1 is a stand-alone 2000. For prices {100, 300, 600} and money 400, i
    // goes 4, 3, 2 and row 1 is returned. With 2500, row 3 is returned.
    auto cost = [&](std::int32_t i) { return i <= n ? prices[i - 1] : 2000; };
    std::int32_t i = n + 1;
    while (i > 1 && cost(i) > money) --i;
    return std::max(1, i - 1);
}

std::int32_t doctoroffer(const std::vector<std::int32_t>& prices, std::int32_t money) {
    auto rows = static_cast<std::int32_t>(prices.size());
    while (rows > 1 && prices[rows - 1] > money) --rows;
    return rows;
}
