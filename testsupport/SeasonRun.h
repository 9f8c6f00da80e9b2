#pragma once
// Whole seasons without a display: the logic calls of the title window, the main screen
// in skip mode, the news programme and the transfer window, in the order those screens
// make them. The player's club makes no offers and lets every bid for its players stand.
// Used by the seasons soak test and the season benchmark; runs in a folder holding the
// game's data/ (seasonrun::gamefolder makes one).
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "match/Umatch.h"
#include "model/Uleague.h"
#include "model/Unewsstep.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/TStringGrid.h"
#include "platform/core/TStringList.h"
#include "transfer/Utrade.h"
#include "transfer/Utradeweek.h"

namespace seasonrun {

// A fresh game folder under the system's temporary folder with the supplied files a season
// reads (taken from the pristine data folder the build makes), made the current folder.
inline std::filesystem::path gamefolder(const std::string& leaf) {
    namespace fs = std::filesystem;
    const fs::path from = SOCCER_PRISTINE_DATA_DIR;
    const fs::path folder = fs::temp_directory_path() / leaf;
    fs::remove_all(folder);
    fs::create_directories(folder / "data" / "tmp");
    fs::copy(from / "name", folder / "data" / "name", fs::copy_options::recursive);
    for (const char* f : {"formation.txt", "history.txt", "trade.txt", "doctor.txt"})
        fs::copy_file(from / f, folder / "data" / f);
    if (!SetCurrentDir(folder.string())) throw EGameError("cannot enter " + folder.string());
    return folder;
}

// A new game as the title window starts one (emblems aside).
inline void newgame() {
    freegamestate();
    ForceDirectories("data/tmp");
    if (!CopyFile("data/history.txt", "data/tmp/history.txt"))
        throw EGameError("cannot copy data/history.txt");
    leaguekanri = std::make_unique<Tleaguekanri>();
    for (int i = 0; i < teamcount; ++i)
        teams[i] = std::make_unique<Tteam>(i < 10 ? i / 5 * 5 + 15 : i / 5 * 5 + 30, i < 10 ? 1 : 2, i);
    teams[0] = std::make_unique<Tteam>(15, 1, 0);
    teams[1] = std::make_unique<Tteam>(15, 1, 1);
    TStringList names;
    names.LoadFromFile("data/name/teamname.txt");
    for (int j = 0; j < teamcount; ++j) {
        Tteam& club = *teams[j];
        club.name = names[j];
        club.automenber();
        club.formationload();
        if (j == 0)
            club.teachcalc();
        else
            club.autocoach();
    }
}

// The weekly injury draw and recovery of the injury page (clubs 19 down to 0).
inline void injuryweek() {
    TStringGrid grid;
    ::injuryweek(grid);
}

// One matchday: the preparation in skip mode, the results pages (re-ranking), the next
// day and, while the season runs, the injury page; the last day ends the season and
// offers the club swap, which the player declines. Without `engine` the fixtures are
// left unplayed (for the sanitizer builds, where the engine is slow).
inline void matchday(bool engine = true) {
    teams[0]->growall();
    for (int c = 1; c < teamcount; ++c) {
        teams[c]->automenber();
        teams[c]->formationload();
        teams[c]->growall();
    }
    leagues[0]->prematch();
    leagues[1]->prematch();
    if (engine)
        for (auto& league : leagues)
            for (std::int32_t j = 0; j < 13501; ++j) league->bgmatch(true, j * 4);
    for (auto& league : leagues) league->rankcalc();
    // The news programme's end takes the scorer lists away.
    for (int d = 1; d <= 2; ++d)
        for (int m = 0; m < dayfixtures; ++m)
            for (int s = 0; s < 2; ++s) DeleteFile("data/tmp/" + std::to_string(d * 100 + m * 10 + s));
    const Tnextday next = newsnextday();
    if (!next.seasonended) {
        injuryweek();
        return;
    }
    if (next.offer.lastteam < 0) throw EGameError("the season end left no rankfile");
    if (!FindFiles("data/tmp/*.rank").empty()) throw EGameError("the season end left a rankfile behind");
}

// The transfer window: the market opens, every squad is renewed, three weeks of offers and
// moves, then the formations; the transfer news deletes the trade file and the computer
// clubs promote their youth.
inline void transferwindow() {
    tradeopen();
    TStringGrid view, recommended;
    do {
        tradeweekstart(recommended);
        tradeoffers(view);
        tradejudge();
    } while (trademoves(view) != tslastmoved);
    tradeclose();
    TStringGrid news;
    tradenews(news, tradefilename);
    youthtotop();
}

// A season from the news after the transfer window: season start, the first day with
// its injury page, 27 matchdays (the first `played` of them through the engine) and the
// season end.
inline void season(int played = leaguedays) {
    leaguekanri->seasonstart();
    newsnextday();
    injuryweek();
    while (leagues[0]) matchday(leagues[0]->day < played);
}

}  // namespace seasonrun
