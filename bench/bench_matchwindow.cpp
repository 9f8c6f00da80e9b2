// One live frame of the match window at top speed: six engine steps of the watched match
// and of the nine other fixtures of both divisions, the drawing of the pitch, the men and
// the ball, the data panel's labels, and the painting of both windows that follows. Offscreen, on a
// manual clock, in a fresh copy of the built data folder: with the supplied pitch, and with
// a 4000 x 3000 photo in its place, which must cost the same.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QtGlobal>
#include <cstdlib>
#include <filesystem>

#include "game/Fwindows.h"
#include "match/Fmatch.h"
#include "match/Fmatchdat.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Bitmap.h"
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

// A photo of 4000 x 3000 as a player might drop in for the pitch: smooth shades with a
// little grain, some 5 MB as a JPEG.
std::string pitchphoto() {
    Bitmap photo(4000, 3000);
    std::uint32_t grain = 12345;
    for (int y = 0; y < photo.Height(); ++y)
        for (int x = 0; x < photo.Width(); ++x) {
            grain = grain * 1103515245u + 12345u;
            const int g = static_cast<int>((grain >> 16) & 31);
            photo.SetPixel(x, y, RGBColor(30 + x / 40 + g, 120 + y / 30 + g, 40 + (x + y) / 100 + g));
        }
    return EncodeJpeg(photo, 90);
}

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

// One frame as the program's loop runs it: the idle pass steps the match, then the windows
// are brought up to date and what changed is painted.
void liveframe(TManualClock& clock) {
    clock.Advance(17);
    bool done = true;
    MATCH->appeventIdle(MATCH, done);
    RefreshWindows();
    PumpEvents();
}

// The game folder with the supplied pitch (argument 0) or a 4000 x 3000 photo in its place (1).
void pitchfor(benchmark::State& state) {
    if (state.range(0) != 1) return;
    const std::string photo = pitchphoto();
    AtomicWriteFile("data/skin/pitch.jpg", photo);
    state.counters["pitch_bytes"] = static_cast<double>(photo.size());
}

// The first frame of each match, which reads the pitch and the post sound, is left out:
// BM_PitchLoad measures that reading.
void BM_LiveFrame(benchmark::State& state) {
    setenv("SOCCER_SEED", "bench-matchwindow", 1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InitTestApplication();
    Folder folder;
    pitchfor(state);
    TManualClock clock(1000);
    SetClock(&clock);
    TRecordingSound sound;
    openmatch();
    liveframe(clock);
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Every measured frame steps the engine: a celebration is skipped, a match that
        // has ended is followed by a new one.
        if (!MATCH || MATCH->ended() || MATCH->game->goalcount != 0) {
            state.PauseTiming();
            if (!MATCH || MATCH->ended()) {
                closematch();
                openmatch();
                liveframe(clock);
            } else {
                MATCH->game->goalcount = 0;
            }
            state.ResumeTiming();
        }
        liveframe(clock);
        ++frames;
    }
    state.counters["frames"] = static_cast<double>(frames);
    closematch();
    SetClock(nullptr);
}

// Reading the pitch once per match, kept at the 640 x 480 it is drawn at: the supplied one
// (argument 0) or a 4000 x 3000 photo (1).
void BM_PitchLoad(benchmark::State& state) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    InitTestApplication();
    Folder folder;
    pitchfor(state);
    for (auto _ : state) {
        const TBitmap pitch = loadskin("data/skin/pitch.jpg", TPictureBound{640, 480, TPictureDraw::exact}, RGBColor(0, 153, 0));
        if (pitch.Width() != 640 || pitch.Height() != 480) state.SkipWithError("the pitch is not kept at 640 x 480");
    }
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
BENCHMARK(BM_LiveFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0)->Arg(0)->Arg(1);
BENCHMARK(BM_PitchLoad)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
