#pragma once
// Whole seasons without a display: the logic steps of the title window, the main screen
// in skip mode, the news programme and the transfer window, in the order those screens
// make them. The player's club makes no offers and lets every bid for its players stand,
// promotes its youth player 0 after each transfer window, declines the club swap and
// hires the first doctor of the list.
// Used by the seasons soak test and the season benchmark; runs in a folder holding the
// game's data/ (seasonrun::gamefolder makes one).
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "match/Umatch.h"
#include "match/Umatchday.h"
#include "model/Uleague.h"
#include "model/Unewsprogram.h"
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

// What a caller may look at between the steps of a season.
struct Twatch {
    // The last matchday: division d has just been ranked by its results page, before its
    // ranking pages pay the titles (division 1 first).
    std::function<void(int d)> ranked;
    // After the programme of every matchday that leaves the season running.
    std::function<void()> afterday;
};

// The news programme of a matchday, page by page as the window opens them: the opening
// trim of the rankings, the results of division 1 (and on the last matchday its
// standings, scorers and assists), the same for division 2, the next day, then the injury
// page, or after the season end (the club swap declined) the doctor page with the first
// doctor the list offers; the end of the programme.
inline void matchdaynews(const Twatch& watch = {}) {
    const bool last = leagues[0]->day == leaguedays - 1;
    newsopening();
    for (int d = 1; d <= 2; ++d) {
        newsresults(d);
        if (!last) continue;
        if (watch.ranked) watch.ranked(d);
        newsranking(d, true, true);
        newsranking(d, false, true);
    }
    const Tnextday next = newsnextday();
    std::optional<Tdoctorhire> doctor;
    if (!next.seasonended) {
        injuryweek();
    } else {
        if (next.offer.lastteam < 0) throw EGameError("the season end left no rankfile");
        if (!FindFiles("data/tmp/*.rank").empty()) throw EGameError("the season end left a rankfile behind");
        const Tdoctorpage doctors = newsdoctors();
        doctor = Tdoctorhire{1, doctors.prices.at(0)};
    }
    newsend(doctor);
    if (!next.seasonended && watch.afterday) watch.afterday();
}

// One matchday: the preparation in skip mode (without `engine` the fixtures are left
// unplayed, for the sanitizer builds, where the engine is slow), then its news.
inline void matchday(bool engine = true, const Twatch& watch = {}) {
    preparematchday(engine);
    matchdaynews(watch);
}

// The transfer window: the market opens, every squad is renewed, three weeks of offers and
// moves, then the formations.
inline void transfermarket() {
    tradeopen();
    TStringGrid view, recommended;
    do {
        tradeweekstart(recommended);
        tradeoffers(view);
        tradejudge();
    } while (trademoves(view) != tslastmoved);
    tradeclose();
}

// The first pages of the news after it: all moves and the player's own (the trade file is
// deleted), the computer clubs' youth promotion and the player's, who takes his youth
// player 0 into the squad.
inline void transfernews() {
    TStringGrid news;
    tradenews(news, tradefilename);
    mytradenews(news);
    youthtotop();
    if (!teams[0]->youth.empty()) youthpromote(0);
}

inline void transferwindow() {
    transfermarket();
    transfernews();
}

// The rest of the news after the transfer window: the season start, the first day with
// its injury page, the end of the programme.
inline void seasonopening() {
    newsseasonstart();
    newsnextday();
    injuryweek();
    newsend();
}

// A season from the news after the transfer window: its opening, 27 matchdays (the first
// `played` of them through the engine) and the season end with the doctors.
inline void season(int played = leaguedays, const Twatch& watch = {}) {
    seasonopening();
    while (leagues[0]) matchday(leagues[0]->day < played, watch);
}

}  // namespace seasonrun
