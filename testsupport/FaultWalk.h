#pragma once
// Walks every failure point of a step: the step runs with file operation N failed (or,
// as on a full disk, every write from the Nth on), N = 1, 2, ... until a run no longer
// meets the fault. After each failure the game and data/tmp (the one fingerprint of
// testsupport/Fingerprint.h) must be as before and the message must name a file; then, the
// fault gone, the same step again must give what one clean run of the step gives.
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "platform/core/FaultPlan.h"
#include "testsupport/Fingerprint.h"

namespace faultwalk {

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
    const fingerprint::Tprint before = fingerprint::take();
    SetFaultPlan({});
    step();
    result.operations = static_cast<int>(FaultCount().operations);
    ClearFaultPlan();
    const fingerprint::Tprint once = fingerprint::take();
    for (int n = 1; n <= limit; ++n) {
        SCOPED_TRACE((fulldisk ? "every write from " : "operation ") + std::to_string(n));
        setup();
        const fingerprint::Tprint start = fingerprint::take();
        EXPECT_EQ(fingerprint::difference(before, start), "") << "the set-up does not give the same start";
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
            EXPECT_EQ(fingerprint::difference(once, fingerprint::take()), "") << "a run that met no fault";
            return result;
        }
        if (!failed) {
            // The fault fell on an operation the step may do without (a file that was not
            // there to delete, a link kept for a second put-back).
            ++result.survived;
            EXPECT_EQ(fingerprint::difference(once, fingerprint::take()), "") << "the step went on past a fault";
            continue;
        }
        ++result.failures;
        EXPECT_NE(message.find("data/"), std::string::npos) << "the message names no file: " << message;
        EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "") << "the failed step is not put back: " << message;
        try {
            step();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the press after the fault fails: " << e.what();
            continue;
        }
        EXPECT_EQ(fingerprint::difference(once, fingerprint::take()), "") << "the press after the fault: " << message;
        if (!failing && ::testing::Test::HasFailure()) return result;  // one broken point tells enough
    }
    ADD_FAILURE() << "the step met a fault at every one of " << limit << " points";
    return result;
}

}  // namespace faultwalk
