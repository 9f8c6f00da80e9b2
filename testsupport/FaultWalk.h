#pragma once
// Walks every failure point of a step: the step runs with file operation N failed (or,
// as on a full disk, every write from the Nth on), N = 1, 2, ... until a run no longer
// meets the fault. After each failure the game and data/tmp must be as before and the
// message must name a file; then, the fault gone, the same step again must give what one
// clean run of the step gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <string>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Ustate.h"
#include "platform/core/FaultPlan.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"

namespace faultwalk {

// The game as a save slot holds it (tables, money, members, scorer rankings, the division
// lists), the pending form changes a slot does not hold, the generator and every file of
// data/tmp (scorer lists, history, backups ...).
struct Tgamestate {
    std::string image;
    std::string pending;
    std::map<std::string, std::string> tmp;
    std::uint32_t seed = 0;
    std::uint64_t seedings = 0;
    friend bool operator==(const Tgamestate&, const Tgamestate&) = default;
};

inline Tgamestate gamestate() {
    Tgamestate s;
    if (leaguekanri) {
        s.image = savefileimage(teams, *leaguekanri, leagues, {});
        for (const auto& club : teams)
            for (const Tplayerlist* list : {&club->menber, &club->youth, &club->injured})
                for (const auto& p : *list) s.pending += std::to_string(p->formchange) + (p->formbound ? "b," : ",");
    }
    for (const TSearchRec& f : FindFiles("data/tmp/*")) s.tmp[f.Name] = ReadWholeFile("data/tmp/" + f.Name);
    // What a snapshot keeps aside must be gone once its step is over.
    std::error_code ec;
    for (std::filesystem::directory_iterator it("data", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(".tmpkeep")) s.tmp["../" + it->path().filename().string()] = "";
    s.seed = RandSeed();
    s.seedings = RandSeedings();
    return s;
}

// Where two states part, for the message of a failed comparison.
inline std::string difference(const Tgamestate& a, const Tgamestate& b) {
    if (a.image != b.image) return "the game";
    if (a.pending != b.pending) return "the pending form changes";
    if (a.seed != b.seed || a.seedings != b.seedings) return "the generator";
    for (const auto& [name, bytes] : a.tmp)
        if (!b.tmp.count(name) || b.tmp.at(name) != bytes) return "data/tmp/" + name;
    for (const auto& [name, bytes] : b.tmp)
        if (!a.tmp.count(name)) return "data/tmp/" + name;
    return "";
}

struct Twalk {
    int operations = 0;  // file operations of one clean run
    int failures = 0;    // runs the fault stopped
    int survived = 0;    // runs that met the fault and still gave the clean result
};

// `setup` puts the game where the step starts (each run begins with it); `step` is the step.
// fulldisk: every write from the Nth on fails (ENOSPC) instead of the Nth operation alone.
template <class Setup, class Step>
Twalk walk(Setup setup, Step step, bool fulldisk, int limit = 4000) {
    Twalk result;
    const bool failing = ::testing::Test::HasFailure();
    setup();
    const Tgamestate before = gamestate();
    SetFaultPlan({});
    step();
    result.operations = static_cast<int>(FaultCount().operations);
    ClearFaultPlan();
    const Tgamestate once = gamestate();
    for (int n = 1; n <= limit; ++n) {
        SCOPED_TRACE((fulldisk ? "every write from " : "operation ") + std::to_string(n));
        setup();
        const Tgamestate start = gamestate();
        EXPECT_EQ(difference(start, before), "") << "the set-up does not give the same start";
        SetFaultPlan(fulldisk ? Tfaultplan{0, n} : Tfaultplan{n, 0});
        std::string message;
        bool failed = false;
        try {
            step();
        } catch (const std::exception& e) {
            failed = true;
            message = e.what();
        }
        const bool met = FaultCount().failed > 0;
        ClearFaultPlan();
        if (!met) {
            EXPECT_FALSE(failed) << message;
            EXPECT_EQ(difference(gamestate(), once), "") << "a run that met no fault";
            return result;
        }
        if (!failed) {
            // The fault fell on an operation the step may do without (a file that was not
            // there to delete, a link kept for a second put-back).
            ++result.survived;
            EXPECT_EQ(difference(gamestate(), once), "") << "the step went on past a fault";
            continue;
        }
        ++result.failures;
        EXPECT_NE(message.find("data/"), std::string::npos) << "the message names no file: " << message;
        EXPECT_EQ(difference(gamestate(), before), "") << "the failed step is not put back: " << message;
        try {
            step();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the press after the fault fails: " << e.what();
            continue;
        }
        EXPECT_EQ(difference(gamestate(), once), "") << "the press after the fault: " << message;
        if (!failing && ::testing::Test::HasFailure()) return result;  // one broken point tells enough
    }
    ADD_FAILURE() << "the step met a fault at every one of " << limit << " points";
    return result;
}

}  // namespace faultwalk
