#include "model/Unewsstep.h"

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "model/Ufunction.h"
#include "model/Uleague.h"
#include "model/Unews.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Usnapshot.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"

namespace {

Tleague& division(std::int32_t d) {
    if (!leagues[d - 1]) throw EProgramError("no season is running");
    return *leagues[d - 1];
}

// The club the season end puts last in a division: the highest rank, equal ranks by slot.
std::int32_t lastofdivision(const Tleague& league) {
    int slot = 0;
    for (int s = 1; s < leagueslots; ++s)
        if (league.table[s][tcrank] >= league.table[slot][tcrank]) slot = s;
    return league.table[slot][tcteam];
}

}  // namespace

Tnextday newsnextday() {
    Tleague& d1 = division(1);
    Tleague& d2 = division(2);
    const std::int32_t day1 = AddInt(d1.day, 1), day2 = AddInt(d2.day, 1);
    if (day1 != leaguedays) {
        d1.day = day1;
        d2.day = day2;
        return {};
    }
    // The season end writes files and changes every club: a failure puts all of it back,
    // the days included, so the next try ends the season once.
    return allornothing([&] {
        d1.day = day1;
        d2.day = day2;
        const std::int32_t last = lastofdivision(d2);
        if (!leaguekanri) throw EProgramError("no season is set up");
        leaguekanri->seasonend();
        Tnextday result;
        result.seasonended = true;
        result.offer = swapoffer(last);
        return result;
    });
}

Tswapoffer swapoffer(std::int32_t expected) {
    Tswapoffer offer;
    for (const TSearchRec& f : FindFiles("data/tmp/*.rank")) {
        const std::string stem = f.Name.substr(0, f.Name.size() - 5);
        const auto n = stem.size() == 2 ? TryStrToInt(stem) : std::nullopt;
        if (n && *n >= 0 && *n < teamcount && teams[*n] && (offer.lastteam < 0 || *n == expected)) offer.lastteam = *n;
        // A rankfile left behind would name a club at the next season end.
        if (!DeleteFile("data/tmp/" + f.Name))
            throw EGameError(FileErrorText("data/tmp/" + f.Name, "を消せません", errno));
    }
    if (offer.lastteam <= 0) return offer;
    // The backup is read back before the swap is offered, and kept in memory as well.
    std::string image = backupfileimage(clubof(offer.lastteam));
    AtomicWriteFile(backupfilename, image);
    if (ReadWholeFile(backupfilename) != image) throw EGameError(std::string(backupfilename) + " を確かめられません");
    readbackupfile(image, offer.lastteam);
    offer.backup = std::move(image);
    return offer;
}

std::string swapclub(std::int32_t lastteam, const std::string& path) {
    Tteam& old = clubof(lastteam);
    // Read and checked into a club of its own: a refused file changes nothing.
    Tvsclub vs;
    try {
        vs = loadvsfile(path, lastteam);
    } catch (const EGameError& e) {
        throw EGameError(path + " は使えません：" + e.what());
    }
    vs.team->money = old.money;  // the newcomer takes over the money
    for (auto& p : vs.team->menber) p->career.clear();
    teams[lastteam] = std::move(vs.team);
    return vs.comment;
}

void stayclub(std::int32_t lastteam, const std::string& backup) {
    clubof(lastteam);
    teams[lastteam] = readbackupfile(backup, lastteam);
}

void hiredoctors(const std::vector<std::int32_t>& prices) {
    std::array<std::int32_t, teamcount> row{}, money{};
    for (std::int32_t c = 1; c < teamcount; ++c) {
        const Tteam& t = clubof(c);
        row[c] = doctorchoice(prices, t.money);
        if (row[c] < 1 || row[c] > static_cast<std::int32_t>(prices.size()))
            throw EGameError(Format("no doctor in row %d", row[c]));
        money[c] = SubInt(t.money, prices[row[c] - 1]);
    }
    for (std::int32_t c = 1; c < teamcount; ++c) {
        teams[c]->doctor = row[c] - 1;
        teams[c]->money = money[c];
    }
}

void decidedoctor(std::int32_t club, std::int32_t row, std::int32_t price) {
    if (row < 1) throw EGameError(Format("no doctor in row %d", row));
    if (price < 0) throw EGameError(Format("the doctor in row %d has no price", row));
    Tteam& t = clubof(club);
    const std::int32_t money = SubInt(t.money, price);
    t.doctor = row - 1;
    t.money = money;
}

void tradenews(TStringGrid& grid, const std::string& path) {
    TStringList file;
    file.LoadFromFile(path);
    grid.SetRowCount(std::max(file.Count(), 1));
    grid.SetColCount(7);
    for (int r = 0; r < file.Count(); ++r) grid.SetRowCommaText(r, file[r]);
    colsort(grid, 3, false);
    colsort(grid, 2, false);
    DeleteFile(path);
}

bool mytradenews(TStringGrid& grid) {
    colsort(grid, 5, true);
    colsort(grid, 6, true);
    for (int r = grid.RowCount() - 1; r >= 1; --r)
        if (grid.Cells(5, r) != "0" && grid.Cells(6, r) != "0") {
            rowdelete(grid, r);
            grid.SetRowCount(grid.RowCount() - 1);
        }
    return grid.RowCount() > 1;
}

void youthtotop() {
    allornothing([] {
        for (std::int32_t c = 1; c < teamcount; ++c) clubof(c).autoyouthup();
    });
}

void injuryweek(TStringGrid& grid) {
    allornothing([&] {
        // The player's club last, so the list then shows its squad.
        std::int32_t back = 0;
        for (std::int32_t c = teamcount - 1; c >= 0; --c) {
            clubof(c).injurycheck(grid);
            back = clubof(c).injuryheal(false);
        }
        const Tteam& mine = clubof(0);
        for (std::int32_t i = 0; i < back; ++i) {
            const int row = grid.RowCount();
            grid.SetRowCount(row + 1);
            grid.SetRowCommaText(row, "," + mine.getmenber(mine.lastmenber() - i)->datatext());
            grid.Cells(mbvalue, row) = "復帰";
        }
    });
}
