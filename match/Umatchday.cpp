#include "match/Umatchday.h"

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Usnapshot.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"

namespace {

// Training and line-ups of the matchday, then the squad effects.
void lineupandtrain() {
    clubof(0).growall();
    for (int c = 1; c < teamcount; ++c) {
        Tteam& club = clubof(c);
        club.automenber();
        club.formationload();
        club.growall();
    }
    for (auto& league : leagues)
        if (!league) throw EGameError("試合をするリーグがありません");
    leagues[0]->prematch();
    leagues[1]->prematch();
}

// Every fixture of both divisions, division 1 first; false when `watch` stopped.
bool skiploop(const Tskipwatch& watch) {
    for (auto& league : leagues)
        for (std::int32_t j = 0; j < skipsteps; ++j) {
            league->bgmatch(true, j * tickstep);
            if (watch && !watch(league->division, j)) return false;
        }
    return true;
}

struct Tstopped {};

}  // namespace

bool preparematchday(bool skip, const Tskipwatch& watch) {
    try {
        allornothing([&] {
            // No match of the loop outlives a failure: the divisions are put back without them.
            lineupandtrain();
            if (skip && !skiploop(watch)) throw Tstopped{};
        });
    } catch (const Tstopped&) {
        return false;
    }
    return true;
}

Tleague& playerleague() {
    if (!leaguekanri || (leaguekanri->mydiv != 1 && leaguekanri->mydiv != 2) || !leagues[leaguekanri->mydiv - 1])
        throw EGameError("試合をするリーグがありません");
    return *leagues[leaguekanri->mydiv - 1];
}

std::unique_ptr<Tgame> watchedmatch() {
    Randomize();
    const std::int32_t opp = playerleague().opponent();
    return std::make_unique<Tgame>(std::array<std::int32_t, 2>{0, opp});
}

bool stoppageover(std::int32_t tick) { return tick > fulltime + 5 && Random(50) == 0; }

bool watchedstep(Tgame& game, std::int32_t& tick, bool league, Tendedfixtures& ended,
                 const std::function<void(const std::string& message)>& report) {
    game.play(tick);
    if (league) {
        Tleague& mine = playerleague();
        Tleague* other = leagues[2 - leaguekanri->mydiv].get();
        const auto step = [&](Tleague& l, bool all) {
            if (tick != fulltime) {
                try {
                    l.bgmatch(all, tick);
                } catch (const std::exception& e) {
                    if (report) report(e.what());
                }
                return;
            }
            // The bench effects draw now, as in the skip loop; the booking waits for the
            // whistle, so that the matchday is booked whole or not at all.
            for (int m = all ? 0 : 1; m < dayfixtures; ++m) {
                if (!l.bggame[m]) continue;
                l.bggame[m]->benchend();
                ended.push_back({l.division, m, std::move(l.bggame[m])});
            }
        };
        step(mine, false);
        if (other) step(*other, true);
    }
    tick += tickstep;
    return stoppageover(tick);
}

void bookwatchedmatch(std::unique_ptr<Tgame>& game, Tendedfixtures& ended, std::int32_t ticksperframe,
                      bool replay) {
    if (!game) throw EProgramError("no watched match to book");
    allornothing([&] {
        for (const Tendedfixture& f : ended) {
            if ((f.division != 1 && f.division != 2) || !leagues[f.division - 1])
                throw EGameError("試合をするリーグがありません");
            Tleague& l = *leagues[f.division - 1];
            // One fixture's goal files are read before the next match writes its own.
            f.game->savegoals();
            l.goalload(f.fixture);
            l.matchresult(f.fixture);
        }
        game->savegoals(ticksperframe);
        game->benchend();
        Tleague& mine = playerleague();
        mine.goalload(0);
        mine.matchresult(0);
        if (replay) vtrresultsave();
    });
    ended.clear();
    game.reset();
}

void vtrresultsave() {
    const std::string div = IntToStr(leaguekanri->mydiv);
    std::string counts;
    TStringList result;
    for (int side = 0; side < 2; ++side) {
        TStringList lines;
        lines.LoadFromFile("data/tmp/" + div + "0" + IntToStr(side));
        counts += Format("%.2d", lines.Count());
        for (const std::string& l : lines.Lines()) result.Add(l);
    }
    result.SaveToFile("data/tmp/result" + counts + ".dat");
}

void friendlysetup() {
    if (!leaguekanri) throw EGameError("ゲームが始まっていません");
    // No snapshot is needed: the season start checks both lists before it changes
    // anything, so only the list set here is put back when it refuses.
    const std::string list = leaguekanri->div2list;
    leaguekanri->div2list = "0,1,1,1,1,1,1,1,1,1";
    try {
        leaguekanri->seasonstart();
    } catch (...) {
        leaguekanri->div2list = list;
        throw;
    }
    leagues[0]->day = 18;
    leagues[1]->day = 18;
}
