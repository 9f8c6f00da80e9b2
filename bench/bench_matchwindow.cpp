// One live frame of the match window at top speed: six engine steps of the watched match
// and of the nine other fixtures of both divisions, the drawing of the pitch, the men and
// the ball, the data panel's labels, and the painting of both windows that follows. Offscreen, on a
// manual clock, in a fresh copy of the built data folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QtGlobal>
#include <cstdlib>
#include <filesystem>

#include "match/Fmatch.h"
#include "match/Fmatchdat.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Sound.h"
#include "platform/ui/UiTesting.h"
#include "testsupport/SeasonRun.h"

namespace {

namespace fs = std::filesystem;

// A game folder holding the whole pristine data folder, made the current folder.
struct Folder {
    Folder() : previous(GetCurrentDir()) {
        path = fs::temp_directory_path() / ("soccer-bench-matchwindow-" + std::to_string(getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        fs::copy(SOCCER_PRISTINE_DATA_DIR, path / "data", fs::copy_options::recursive);
        fs::create_directories(path / "data" / "tmp");
        SetCurrentDir(path.string());
    }
    ~Folder() {
        SetCurrentDir(previous);
        fs::remove_all(path);
    }
    std::string previous;
    fs::path path;
};

// A watched league match on the first matchday of a new game, at top speed.
void openmatch() {
    seasonrun::newgame();
    leaguekanri->seasonstart();
    for (auto& l : leagues) l->day = 0;
    for (auto& l : leagues) l->prematch();
    TMATCH::newsopener = [](int) {};
    MATCH = new TMATCH(Tmatchkind::league);
    MATCH->Show();
    matchdata->Scspeed->SetPosition(6);
    PumpEvents();  // both windows exposed, so that a repaint paints
}

void closematch() {
    Application->FreeForms();
    PumpEvents();
    freegamestate();
}

void BM_LiveFrame(benchmark::State& state) {
    setenv("SOCCER_SEED", "bench-matchwindow", 1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InitTestApplication();
    Folder folder;
    TManualClock clock(1000);
    SetClock(&clock);
    TRecordingSound sound;
    openmatch();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Every measured frame steps the engine: a celebration is skipped, a match that
        // has ended is followed by a new one.
        if (!MATCH || MATCH->ended() || MATCH->game->goalcount != 0) {
            state.PauseTiming();
            if (!MATCH || MATCH->ended()) {
                closematch();
                openmatch();
            } else {
                MATCH->game->goalcount = 0;
            }
            state.ResumeTiming();
        }
        clock.Advance(17);
        bool done = true;
        MATCH->appeventIdle(MATCH, done);
        // As the program's loop: the windows are brought up to date after the idle pass
        // and what changed is painted.
        RefreshWindows();
        PumpEvents();
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
    closematch();
    SetClock(nullptr);
}

// A full repaint of one window as the frame left it: 0 the data panel, 1 the match picture.
void BM_Repaint(benchmark::State& state) {
    setenv("SOCCER_SEED", "bench-matchwindow", 1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InitTestApplication();
    Folder folder;
    TManualClock clock(1000);
    SetClock(&clock);
    TRecordingSound sound;
    openmatch();
    clock.Advance(17);
    bool done = true;
    MATCH->appeventIdle(MATCH, done);
    QWidget* window = state.range(0) == 0 ? static_cast<QWidget*>(matchdata.data()) : MATCH.data();
    for (auto _ : state) window->repaint();
    closematch();
    SetClock(nullptr);
}

}  // namespace

BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_LiveFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0);
