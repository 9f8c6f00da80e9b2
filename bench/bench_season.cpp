// A whole season without a display: the season start, 27 matchdays of both divisions played
// through the match engine and booked as skip mode does, each with the steps of its news
// programme, and the season end with the doctors.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/Random.h"
#include "testsupport/SeasonRun.h"

namespace {

void BM_WholeSeason(benchmark::State& state) {
    setenv("SOCCER_SEED", "bench-season", 1);
    Randomize();
    const std::string previous = GetCurrentDir();
    const auto folder = seasonrun::gamefolder("soccer-bench-season-" + std::to_string(getpid()));
    seasonrun::newgame();
    for (auto _ : state) seasonrun::season();
    state.counters["matches"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * leaguedays * 2 * dayfixtures, benchmark::Counter::kIsRate);
    freegamestate();
    SetCurrentDir(previous);
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_WholeSeason)->Unit(benchmark::kSecond)->Iterations(3);
