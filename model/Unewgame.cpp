#include "model/Unewgame.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

#include "gamedata/HistoryHeader.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"

namespace {

constexpr const char* workinghistory = "data/tmp/history.txt";

// The supplied history as the working one starts, read and checked like every supplied
// table: a regular file within its cap, in Shift-JIS. Its lines go to the working copy
// each ended by CR LF, as every later writer ends them; the save writer and the news
// window take any such line. One that cannot be taken gives the header line alone, so
// that the seasons to come still stand under their titles, and `warning` says why in the
// player's words; a file that holds no line gives the header line too.
TStringList suppliedhistory(std::string& warning) {
    TStringList lines;
    try {
        lines.LoadFromFile(historysource);
    } catch (const EGameError& e) {
        lines.Clear();
        warning = EntryExists(historysource) ? std::string(e.what()) : std::string(historysource) + " がありません";
        warning += "。これまでのシーズンの記録なしで始めます";
    }
    if (lines.Count() == 0) lines.Add(historyheader);
    return lines;
}

// A season manager and twenty clubs, made aside from the game that stands.
struct Tfreshclubs {
    std::unique_ptr<Tleaguekanri> leaguekanri;
    std::array<std::unique_ptr<Tteam>, teamcount> teams;
};

Tfreshclubs makefreshclubs() {
    Tfreshclubs fresh;
    fresh.leaguekanri = std::make_unique<Tleaguekanri>();
    for (int i = 0; i < teamcount; ++i) {
        if (i < 10)
            fresh.teams[i] = std::make_unique<Tteam>(i / 5 * 5 + 15, 1, i);
        else
            fresh.teams[i] = std::make_unique<Tteam>(i / 5 * 5 + 30, 2, i);
    }
    return fresh;
}

void putinplace(Tfreshclubs& fresh) {
    leaguekanri = std::move(fresh.leaguekanri);
    teams = std::move(fresh.teams);
}

}  // namespace

std::string freshgame() {
    ForceDirectories("data/tmp");
    ForceDirectories("data/savedata");
    std::string warning;
    const TStringList history = suppliedhistory(warning);
    const std::uint32_t seed = RandSeed();
    const std::uint64_t seedings = RandSeedings();
    Tfreshclubs fresh;
    try {
        Randomize();
        fresh = makefreshclubs();
        // Last, as nothing after it can fail: a fresh game that cannot be made leaves the
        // history of the game that stands, and one that cannot write its own does not
        // start with that game's seasons.
        history.SaveToFile(workinghistory);
    } catch (...) {
        SetRandSeed(seed);  // the press after draws the same clubs
        SetRandSeedings(seedings);
        throw;
    }
    // Only a whole fresh game replaces the one that stands; the windows that show a part
    // of that one close now.
    freegamestate();
    putinplace(fresh);
    return warning;
}

void freshclubs() {
    Tfreshclubs fresh = makefreshclubs();
    putinplace(fresh);
}

namespace {

constexpr const char* formationfile = "data/formation.txt";

// Every key a line-up can give (Tteam::formationkey at 4, 6, 8 and 10) must stand in the
// table with its line of eleven positions, so that no club fails half-way through.
void checkformations(const TStringList& lines) {
    if (lines.Count() == 0) throw EGameError(std::string(formationfile) + " にフォーメーションがありません");
    for (const char* a : {"0", "1"})
        for (const char* b : {"0", "1"})
            for (const char* c : {"0", "1", "2"})
                for (const char* d : {"0", "1"}) {
                    const std::string key = std::string(a) + b + c + d;
                    const int at = lines.IndexOf(key);
                    if (at < 0 || at + 1 >= lines.Count())
                        throw EGameError(std::string(formationfile) + " にフォーメーション " + key + " がありません");
                    const std::string& line = lines[at + 1];
                    if (line.size() != 66 ||
                        !std::all_of(line.begin(), line.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
                        throw EGameError(std::string(formationfile) + " のフォーメーション " + key +
                                         " の位置の行が6桁の位置11個になっていません");
                }
}

}  // namespace

std::string newgame() {
    TStringList names;
    names.LoadFromFile(teamnamefile);
    if (names.Count() < teamcount) throw EGameError(std::string(teamnamefile) + " に20チーム分の名前がありません");
    for (int j = 0; j < teamcount; ++j) CheckName(names[j], teamnamefile);
    const Bitmap sheet = ReadBmpFile(emblemsheet);
    if (sheet.Width() < 120 || sheet.Height() < 24)
        throw EGameError(std::string(emblemsheet) +
                         " が小さすぎます（20チーム分のエンブレムには 120 × 24 ピクセル以上が必要です）");
    if (!leaguekanri) throw EGameError("ゲームが始まっていません");
    // No snapshot is needed: every table is read once and checked, and the two new clubs
    // are made (reading the name lists), before the first club of the game changes; what
    // follows reads no file.
    TStringList formations;
    formations.LoadFromFile(formationfile);
    checkformations(formations);
    std::string warning;
    const TStringList history = suppliedhistory(warning);
    std::array<std::unique_ptr<Tteam>, 2> made;
    const std::uint32_t seed = RandSeed();
    try {
        made = {std::make_unique<Tteam>(15, 1, 0), std::make_unique<Tteam>(15, 1, 1)};
        // The game's history is the supplied one as it stands now, whatever the working
        // copy went through since the title made it.
        history.SaveToFile(workinghistory);
    } catch (...) {
        SetRandSeed(seed);  // the press after draws the same clubs
        throw;
    }

    teams[0] = std::move(made[0]);
    teams[1] = std::move(made[1]);
    for (int j = 0; j < teamcount; ++j) {
        Tteam& club = clubof(j);
        const int x0 = j % 10 * 12, y0 = j / 10 * 12;
        Bitmap emblem(12, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) emblem.SetPixel(x, y, sheet.Pixel(x0 + x, y0 + y));
        club.emblem = emblem;
        club.name = names[j];
        club.automenber();
        club.formationload(formations, formationfile);
        if (j == 0)
            club.teachcalc();
        else
            club.autocoach();
    }
    return warning;
}
