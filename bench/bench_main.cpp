// One skipped matchday through the main screen: NEXT in skip mode runs the preparation
// (line-ups, formations, training, squad effects) and plays all ten fixtures step by step,
// letting the window system process input after every step, waiting 1 ms every 30 steps
// and repainting the progress bar; offscreen, on the real clock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/Fmain.h"
#include "game/Ftitle.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiTesting.h"
#include "testsupport/SeasonRun.h"

namespace {

void BM_SkippedMatchday(benchmark::State& state) {
    namespace fs = std::filesystem;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setenv("SOCCER_SEED", "bench-main", 1);
    InitTestApplication();
    const std::string previous = GetCurrentDir();
    const fs::path folder = fs::temp_directory_path() / ("soccer-bench-main-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(SOCCER_PRISTINE_DATA_DIR, folder / "data", fs::copy_options::recursive);
    SetCurrentDir(folder.string());

    title = new Ttitle();
    title->PnewClick(nullptr);
    PumpEvents();
    // The news after a transfer window opens the season; each matchday's news moves it on.
    seasonrun::seasonopening();

    for (auto _ : state) {
        state.PauseTiming();
        if (mainform) mainform->Free();
        mainform = new Tmain();
        mainform->Show();
        mainform->mwatchn->SetChecked(true);
        PumpEvents();
        state.ResumeTiming();

        mainform->PnextClick(nullptr);

        state.PauseTiming();
        if (mainform->bargrid->Tag() != 102) state.SkipWithError("the matchday was not played");
        seasonrun::matchdaynews();
        state.ResumeTiming();
    }
    Application->FreeForms();
    PumpEvents();
    freegamestate();
    SetCurrentDir(previous);
    fs::remove_all(folder);
}

}  // namespace

// 27 matchdays make a season; a handful is enough for a stable figure.
BENCHMARK(BM_SkippedMatchday)->Unit(benchmark::kMillisecond)->Iterations(10);
