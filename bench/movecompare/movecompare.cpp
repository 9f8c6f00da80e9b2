// Seeded full matches for comparing two builds of the match engine (the game's, and one
// built with another movement), and the two-sample tests of their results.
//
//   movecompare play FIRST COUNT OUT   plays matches FIRST .. FIRST+COUNT-1, one line each
//   movecompare compare A B            tests the results of two such files against each other
//
// Each match starts from the same 20 clubs of a new game (as bench_match makes them), so
// the matches are independent: match k picks its clubs, matchday and seed from k alone.
// Runs in the folder of the program, where the build puts the data folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "match/Umatch.h"
#include "model/Uleague.h"
#include "model/Unewgame.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"

namespace {

// What one match gives, from the home side's view (side 0 on a day without a home side).
struct Result {
    unsigned k = 0;     // match number
    int home = 0;       // side at home: 0 or 1, -1 none
    int goals[2] = {};  // by side
    int shots[2] = {};
    int saves[2] = {};            // caught or parried by that side's keeper
    double ballx = 0, bally = 0;  // the ball's mean position over all steps
};

void startgame() {
    freegamestate();
    SetRandSeed(2024);
    freshclubs();
    ::newgame();
    leaguekanri->seasonstart();
}

Result play(std::uint32_t k) {
    startgame();
    const int a = int(k % 20);
    const int b = int((a + 1 + k / 20 % 19) % 20);
    const int day = int(k % 18);  // always a home side
    for (auto& l : leagues) l->day = day;
    Result r;
    r.home = homeside(day);
    auto g = std::make_unique<Tgame>(std::array<std::int32_t, 2>{a, b});
    SetRandSeed(k * 2654435761u + 12345u);
    double sx = 0, sy = 0;
    constexpr int kSteps = 13500;
    for (int n = 1; n <= kSteps; ++n) {
        g->kick.zikyo.clear();  // read by nobody in the engine: a new shot shows as a new line
        g->play(4 * n);
        g->autochange(0);
        g->autochange(1);
        const std::int32_t e = g->kick.event;
        if (e == 1 || e == 2) ++r.saves[0];
        if (e == 5 || e == 6) ++r.saves[1];
        const std::string& z = g->kick.zikyo;
        if (z.size() >= 15 && std::string_view(z).substr(z.size() - 15) == "はシュート") ++r.shots[g->kick.side];
        sx += g->ball.x;
        sy += g->ball.y;
    }
    for (int s = 0; s < 2; ++s) r.goals[s] = g->goallist[s].Count();
    r.ballx = sx / kSteps;
    r.bally = sy / kSteps;
    g.reset();  // dropped unfinished: no files
    return r;
}

int playall(std::uint32_t first, std::uint32_t count, const std::string& out) {
    SetCurrentDir(ProgramFolder());
    ForceDirectories("data/tmp");
    std::ofstream f(out);
    for (std::uint32_t k = first; k < first + count; ++k) {
        const Result r = play(k);
        char line[256];
        std::snprintf(line, sizeof line, "%u %d %d %d %d %d %d %d %.17g %.17g\n", k, r.home, r.goals[0], r.goals[1],
                      r.shots[0], r.shots[1], r.saves[0], r.saves[1], r.ballx, r.bally);
        f << line;
    }
    return f ? 0 : 1;
}

std::vector<Result> load(const std::string& path) {
    std::ifstream f(path);
    std::vector<Result> out;
    std::string line;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        Result r;
        in >> r.k >> r.home >> r.goals[0] >> r.goals[1] >> r.shots[0] >> r.shots[1] >> r.saves[0] >> r.saves[1] >>
            r.ballx >> r.bally;
        if (in) out.push_back(r);
    }
    return out;
}

// ---- two-sample tests -------------------------------------------------------------------

double normalp2(double z) { return std::erfc(std::fabs(z) / std::sqrt(2.0)); }

// Mann-Whitney U, normal approximation with the tie correction; two-sided p.
double mannwhitney(const std::vector<double>& x, const std::vector<double>& y, double& z) {
    struct V {
        double v;
        int g;
    };
    std::vector<V> all;
    for (double v : x) all.push_back({v, 0});
    for (double v : y) all.push_back({v, 1});
    std::sort(all.begin(), all.end(), [](const V& a, const V& b) { return a.v < b.v; });
    const double n1 = double(x.size()), n2 = double(y.size()), n = n1 + n2;
    double r1 = 0, ties = 0;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i;
        while (j < all.size() && all[j].v == all[i].v) ++j;
        const double rank = (double(i) + double(j) + 1) / 2;  // ranks i+1 .. j
        const double t = double(j - i);
        ties += t * t * t - t;
        for (std::size_t k = i; k < j; ++k)
            if (all[k].g == 0) r1 += rank;
        i = j;
    }
    const double u = r1 - n1 * (n1 + 1) / 2;
    const double sd = std::sqrt(n1 * n2 / 12 * ((n + 1) - ties / (n * (n - 1))));
    z = sd > 0 ? (u - n1 * n2 / 2) / sd : 0;
    return normalp2(z);
}

// Two-sample Kolmogorov-Smirnov, asymptotic p (conservative for discrete values).
double kolmogorov(std::vector<double> x, std::vector<double> y, double& d) {
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    std::size_t i = 0, j = 0;
    d = 0;
    while (i < x.size() && j < y.size()) {
        const double v = std::min(x[i], y[j]);
        while (i < x.size() && x[i] == v) ++i;
        while (j < y.size() && y[j] == v) ++j;
        d = std::max(d, std::fabs(double(i) / x.size() - double(j) / y.size()));
    }
    const double ne = double(x.size()) * y.size() / (x.size() + y.size());
    const double lambda = (std::sqrt(ne) + 0.12 + 0.11 / std::sqrt(ne)) * d;
    if (lambda < 0.3) return 1;  // the series converges too slowly there; Q(0.3) rounds to 1
    double p = 0;
    for (int k = 1; k <= 100; ++k) p += 2 * (k % 2 ? 1 : -1) * std::exp(-2.0 * k * k * lambda * lambda);
    return std::clamp(p, 0.0, 1.0);
}

double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return s / v.size();
}
double sdev(const std::vector<double>& v) {
    const double m = mean(v);
    double s = 0;
    for (double x : v) s += (x - m) * (x - m);
    return std::sqrt(s / (v.size() - 1));
}

template <class F>
void row(const char* name, const std::vector<Result>& a, const std::vector<Result>& b, F f) {
    std::vector<double> x, y;
    for (const Result& r : a) x.push_back(f(r));
    for (const Result& r : b) y.push_back(f(r));
    double z, d;
    const double pmw = mannwhitney(x, y, z);
    const double pks = kolmogorov(x, y, d);
    std::printf("%-22s %9.3f %8.3f   %9.3f %8.3f   %7.3f %6.3f   %6.4f %6.3f\n", name, mean(x), sdev(x), mean(y),
                sdev(y), z, pmw, d, pks);
}

int compare(const std::string& fa, const std::string& fb) {
    const std::vector<Result> a = load(fa), b = load(fb);
    if (a.empty() || b.empty()) {
        std::fprintf(stderr, "no results\n");
        return 1;
    }
    std::printf("A: %s (%zu matches)   B: %s (%zu matches)\n\n", fa.c_str(), a.size(), fb.c_str(), b.size());
    std::printf("%-22s %9s %8s   %9s %8s   %7s %6s   %6s %6s\n", "per match", "mean A", "sd A", "mean B", "sd B",
                "MW z", "MW p", "KS D", "KS p");
    const auto home = [](const Result& r, int s) { return s == 0 ? r.home : 1 - r.home; };
    row("goals", a, b, [](const Result& r) { return double(r.goals[0] + r.goals[1]); });
    row("goals home", a, b, [&](const Result& r) { return double(r.goals[home(r, 0)]); });
    row("goals away", a, b, [&](const Result& r) { return double(r.goals[home(r, 1)]); });
    row("shots", a, b, [](const Result& r) { return double(r.shots[0] + r.shots[1]); });
    row("saves", a, b, [](const Result& r) { return double(r.saves[0] + r.saves[1]); });
    row("ball mean x", a, b, [](const Result& r) { return r.ballx; });
    row("ball mean y", a, b, [](const Result& r) { return r.bally; });

    // Home win / draw / away win: chi-square on the 2 x 3 table, two degrees of freedom.
    double t[2][3] = {};
    for (int g = 0; g < 2; ++g)
        for (const Result& r : g == 0 ? a : b) {
            const int h = r.goals[home(r, 0)], w = r.goals[home(r, 1)];
            t[g][h > w ? 0 : h == w ? 1 : 2] += 1;
        }
    const double na = double(a.size()), nb = double(b.size());
    double chi = 0;
    for (int c = 0; c < 3; ++c) {
        const double col = t[0][c] + t[1][c];
        for (int g = 0; g < 2; ++g) {
            const double e = col * (g == 0 ? na : nb) / (na + nb);
            if (e > 0) chi += (t[g][c] - e) * (t[g][c] - e) / e;
        }
    }
    std::printf("\nshares        home win   draw   away win\n");
    std::printf("A             %7.3f %7.3f %7.3f\n", t[0][0] / na, t[0][1] / na, t[0][2] / na);
    std::printf("B             %7.3f %7.3f %7.3f\n", t[1][0] / nb, t[1][1] / nb, t[1][2] / nb);
    std::printf("chi-square %.3f, 2 degrees of freedom, p %.3f\n", chi, std::exp(-chi / 2));

    // The same match numbers in both: how many matches came out alike in every figure.
    std::size_t paired = 0, same = 0;
    for (const Result& r : a)
        for (const Result& q : b)
            if (q.k == r.k) {
                ++paired;
                same += r.home == q.home && r.goals[0] == q.goals[0] && r.goals[1] == q.goals[1] &&
                        r.shots[0] == q.shots[0] && r.shots[1] == q.shots[1] && r.saves[0] == q.saves[0] &&
                        r.saves[1] == q.saves[1] && r.ballx == q.ballx && r.bally == q.bally;
                break;
            }
    if (paired > 0) std::printf("\n%zu matches in both, %zu alike in every figure\n", paired, same);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SOCCER_SEED", "movecompare", 1);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "play" && argc == 5)
        return playall(std::uint32_t(std::atol(argv[2])), std::uint32_t(std::atol(argv[3])), argv[4]);
    if (mode == "compare" && argc == 4) return compare(argv[2], argv[3]);
    std::fprintf(stderr, "usage: movecompare play FIRST COUNT OUT | compare A B\n");
    return 2;
}
