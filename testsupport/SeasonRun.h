#pragma once
// Whole seasons without a display: the logic steps of the title window, the main screen
// in skip mode, the news programme and the transfer window, in the order those screens
// make them. The player's club makes no offers and lets every bid for its players stand.
// Used by the seasons soak test and the season benchmark; runs in a folder holding the
// game's data/ (seasonrun::gamefolder makes one).
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "match/Umatch.h"
#include "match/Umatchday.h"
#include "model/Uleague.h"
#include "model/Unewsstep.h"
#include "model/Unewgame.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/TStringGrid.h"
#include "platform/core/TStringList.h"
#include "transfer/Utrade.h"
#include "transfer/Utradeweek.h"

namespace seasonrun {

// Whether this is the sanitizer build, where the engine runs many times slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif
#else
inline constexpr bool sanitized = false;
#endif

// A fresh game folder under the system's temporary folder with the supplied files a season
// reads (taken from the pristine data folder the build makes), made the current folder.
inline std::filesystem::path gamefolder(const std::string& leaf) {
    namespace fs = std::filesystem;
    const fs::path from = SOCCER_PRISTINE_DATA_DIR;
    const fs::path folder = fs::temp_directory_path() / leaf;
    fs::remove_all(folder);
    fs::create_directories(folder / "data" / "tmp");
    fs::copy(from / "name", folder / "data" / "name", fs::copy_options::recursive);
    for (const char* f : {"formation.txt", "history.txt", "trade.txt", "doctor.txt", "teamimage.bmp"})
        fs::copy_file(from / f, folder / "data" / f);
    if (!SetCurrentDir(folder.string())) throw EGameError("cannot enter " + folder.string());
    return folder;
}

// A new game as the title window starts one.
inline void newgame() {
    freegamestate();
    ForceDirectories("data/tmp");
    if (!CopyFile("data/history.txt", "data/tmp/history.txt")) throw EGameError("cannot copy data/history.txt");
    // The caller's seed stands: freshgame() would seed the generator again.
    freshclubs();
    ::newgame();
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
    preparematchday(engine);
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
