#include "model/Unews.h"

#include <exception>

#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"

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
        if (row == 1 || count != grid.Cells(1, row - 1)) place = row;
        if (place <= 10) {
            grid.Cells(0, row) = IntToStr(place);
            ++i;
        } else {
            grid.SetRowCount(grid.RowCount() - 1);
            list.Delete(list.Count() - 1 - i);
        }
    }
}

std::vector<std::string> gaking(const TStringGrid& grid, const std::string& word, std::int32_t d) {
    std::vector<std::string> lines;
    for (int row = 1; row < grid.RowCount() && grid.Cells(0, row) == "1"; ++row) {
        const std::string& no = grid.ColCount() > 4 ? grid.Cells(4, row) : std::string();
        const auto club = no.size() == 2 ? TryStrToInt(no) : std::nullopt;
        if (!club || *club < 0 || *club >= teamcount || !teams[*club]) continue;
        if (*club == 0) lines.push_back(grid.Cells(3, row) + "が" + word + "王になりました");
        Tteam& t = *teams[*club];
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
        const bool minute = l.size() >= 2 && l[0] >= '0' && l[0] <= '9' && l[1] >= '0' && l[1] <= '9';
        if (!minute || l.compare(2, mark.size(), mark) != 0) {
            why = path + " の" + IntToStr(i + 1) + "行目は得点の記録ではありません";
            return std::nullopt;
        }
    }
    return list.Lines();
}

std::int32_t cellcondition(const std::string& cell) { return TryStrToInt(cell).value_or(0); }
