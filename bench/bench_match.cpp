// Speed of the match engine: one full match, a skipped matchday of both divisions, and
// one live frame at the top speed (the watched match and every background fixture).
// Runs in a copy of the pristine data folder under the system's temporary folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "match/Umatch.h"
#include "model/Uleague.h"
#include "model/Unewgame.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"

namespace {

// The game folder of the run, removed at exit.
struct Folder {
    Folder() : path(std::filesystem::temp_directory_path() / ("soccer-bench-match-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        std::filesystem::copy(SOCCER_PRISTINE_DATA_DIR, path / "data", std::filesystem::copy_options::recursive);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// 20 clubs as a new game makes them, both divisions on matchday 0.
void startgame() {
    static const Folder folder;
    SetCurrentDir(folder.path.string());
    ForceDirectories("data/tmp");
    freegamestate();
    SetRandSeed(2024);
    freshclubs();
    ::newgame();
    leaguekanri->seasonstart();
    for (auto& l : leagues) l->day = 0;
}

void BM_FullMatch(benchmark::State& state) {
    startgame();
    for (auto _ : state) {
        Tgame g({10, 11});
        SetRandSeed(7);
        for (int t = tickstep; t <= fulltime; t += tickstep) {
            g.play(t);
            g.autochange(0);
            g.autochange(1);
        }
        benchmark::DoNotOptimize(g.ball);
    }
    state.SetItemsProcessed(state.iterations() * 13500);  // engine steps
    freegamestate();
}
BENCHMARK(BM_FullMatch)->Unit(benchmark::kMillisecond);

void BM_SkippedMatchday(benchmark::State& state) {
    startgame();
    SetRandSeed(11);
    for (auto _ : state) {
        for (auto& l : leagues)
            for (int t = 0; t <= fulltime; t += tickstep) l->bgmatch(true, t);
    }
    state.SetItemsProcessed(state.iterations() * 10 * 13500);
    freegamestate();
}
BENCHMARK(BM_SkippedMatchday)->Unit(benchmark::kMillisecond);

void BM_LiveFrameTopSpeed(benchmark::State& state) {
    startgame();
    Tleague& mine = *leagues[1];
    Tleague& other = *leagues[0];
    Tgame watched({0, mine.opponent()});
    mine.bgmatch(false, 0);
    other.bgmatch(true, 0);
    int t = 4;
    for (auto _ : state) {
        for (int step = 0; step < 6; ++step) {
            watched.play(t);
            mine.bgmatch(false, t);
            other.bgmatch(true, t);
            t = t + tickstep < fulltime ? t + tickstep : tickstep;  // stays inside the match: nothing ends
        }
        watched.autochange(1);
        benchmark::DoNotOptimize(watched.ball);
    }
    state.SetItemsProcessed(state.iterations() * 6 * 10);
    freegamestate();
}
BENCHMARK(BM_LiveFrameTopSpeed)->Unit(benchmark::kMicrosecond);

}  // namespace
