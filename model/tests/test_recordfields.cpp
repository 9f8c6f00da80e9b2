// Every field of a player, a club, a division and the season manager goes into its record
// and comes back from it, except the few a record does not hold, named here. The fields
// are walked, not listed: a field added to a class and missed by its record writer or
// reader fails here by name.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "platform/core/TMemoryStream.h"
#include "testsupport/Fields.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/RecordFixture.h"

namespace {

using namespace recordfixture;
using Tnames = std::set<std::string>;

// What the records leave out, and why.
const Tnames playernotstored = {
    "formchange",  // the form change of the matchday being played, settled before a save
    "formbound",   // the same change's bound
    "team",        // the club the record is read for
    "value",       // the asking value, made again from worth and motivation
};
const Tnames clubnotstored = {"teamno"};                  // the club number the record is read for
const Tnames divisionnotstored = {"score", "division"};  // the match being booked; the place in the manager
const Tnames managernotstored = {};

class RecordFields : public ::testing::Test {
protected:
    void SetUp() override { game(true); }
    void TearDown() override { freegamestate(); }
};

// Each part of each field of `f` (every element of an array, see fields::alterparts)
// changed alone must change what `write` gives, unless the record does not hold the field;
// and a field named as not held must really leave the record as it was.
template <class Fields, class Write>
void everyfieldwritten(Fields& f, Write write, const Tnames& notstored) {
    const std::string base = write();
    fields::each(f, [&](std::string_view name, auto& v) {
        const bool held = !notstored.count(std::string(name));
        fields::alterparts(v, [&](const std::string& place) {
            const bool written = write() != base;
            EXPECT_EQ(written, held) << name << place
                                     << (written ? " is written, though named as not held"
                                                 : " is not written by the record");
        });
    });
    EXPECT_EQ(write(), base);
}

// Read over an object that differs from the written one in one part of one field at a
// time: each part the record holds must come back, and only the fields it does not hold
// may differ.
template <class Fields, class Read>
void everyfieldread(const Fields& written, Fields& over, Read read, const Tnames& notstored) {
    over = written;
    fields::each(over, [&](std::string_view name, auto& v) {
        fields::alterparts(v, [&](const std::string& place) {
            read();
            for (const std::string& field : fingerprint::differentfields(written, over))
                EXPECT_TRUE(notstored.count(field))
                    << name << place << " changed alone: " << field << " is not read back from the record";
        });
    });
}

template <class T>
std::string record(const T& t) {
    TMemoryStream s;
    t.streamsave(s);
    return s.Bytes();
}

TEST_F(RecordFields, EveryFieldOfAPlayerIsWrittenAndReadBack) {
    Tplayer& p = *teams[3]->menber[4];
    everyfieldwritten(static_cast<Tplayerfields&>(p), [&] { return record(p); }, playernotstored);

    Tplayer read = p;
    const std::string bytes = record(p);
    everyfieldread<Tplayerfields>(
        p, read,
        [&] {
            TMemoryStream in{bytes};
            read.streamload(in);
        },
        playernotstored);
}

TEST_F(RecordFields, EveryFieldOfAClubIsWrittenAndReadBack) {
    Tteam& t = *teams[6];
    everyfieldwritten(static_cast<Tteamfields&>(t), [&] { return record(t); }, clubnotstored);

    auto read = std::make_unique<Tteam>(6);
    const std::string bytes = record(t);
    everyfieldread<Tteamfields>(
        t, *read,
        [&] {
            TMemoryStream in{bytes};
            read->streamload(in);
        },
        clubnotstored);
    // The players come back whole as well, in their lists.
    for (const auto& [mine, theirs] : {std::pair{&t.menber, &read->menber}, std::pair{&t.youth, &read->youth},
                                       std::pair{&t.injured, &read->injured}}) {
        ASSERT_EQ(mine->size(), theirs->size());
        for (std::size_t i = 0; i < mine->size(); ++i)
            for (const std::string& field : fingerprint::differentfields<Tplayerfields>(*(*mine)[i], *(*theirs)[i]))
                EXPECT_TRUE(playernotstored.count(field)) << field << " of a player is not read back from the record";
    }
}

// The walk reaches every element of an array, not only the first: a club writer that
// writes the second coach where the third goes, and a reader that keeps the third coach
// it had, each fail at every value of the third coach and nowhere else.
TEST_F(RecordFields, AWriterOrReaderThatLeavesOutTheLastElementFailsAtIt) {
    Tteam& t = *teams[6];
    ASSERT_NE(t.coach[1], t.coach[2]);
    // The place each failure of the check names: the first word of its own message, which
    // gtest puts after the values it compared.
    const auto failures = [](const std::function<void()>& check) {
        ::testing::TestPartResultArray results;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            check();
        }
        std::vector<std::string> places;
        for (int i = 0; i < results.size(); ++i) {
            const std::string message = results.GetTestPartResult(i).message();
            const std::string own = message.substr(message.rfind('\n') + 1);
            places.push_back(own.substr(0, own.find(' ')));
        }
        return places;
    };
    std::vector<std::string> third;
    for (int k = 0; k < abilitycount; ++k) third.push_back("coach[2][" + std::to_string(k) + "]");

    EXPECT_EQ(failures([&] {
                  everyfieldwritten(
                      static_cast<Tteamfields&>(t),
                      [&] {
                          const Tabilities kept = t.coach[2];
                          t.coach[2] = t.coach[1];
                          const std::string bytes = record(t);
                          t.coach[2] = kept;
                          return bytes;
                      },
                      clubnotstored);
              }),
              third);

    Tteam read(6);
    const std::string bytes = record(t);
    EXPECT_EQ(failures([&] {
                  everyfieldread<Tteamfields>(
                      t, read,
                      [&] {
                          const Tabilities kept = read.coach[2];
                          TMemoryStream in{bytes};
                          read.streamload(in);
                          read.coach[2] = kept;
                      },
                      clubnotstored);
              }),
              third);
}

TEST_F(RecordFields, EveryFieldOfADivisionIsWrittenAndReadBack) {
    Tleague& l = *leagues[1];
    everyfieldwritten(static_cast<Tleaguefields&>(l), [&] { return record(l); }, divisionnotstored);

    Tleague read({}, 2);
    const std::string bytes = record(l);
    everyfieldread<Tleaguefields>(
        l, read,
        [&] {
            TMemoryStream in{bytes};
            read.streamload(in);
        },
        divisionnotstored);
}

TEST_F(RecordFields, EveryFieldOfTheSeasonManagerIsWrittenAndReadBack) {
    Tleaguekanri& k = *leaguekanri;
    everyfieldwritten(static_cast<Tleaguekanrifields&>(k), [&] { return record(k); }, managernotstored);

    Tleaguekanri read = k;
    const std::string bytes = record(k);
    everyfieldread<Tleaguekanrifields>(
        k, read,
        [&] {
            TMemoryStream in{bytes};
            std::array<std::unique_ptr<Tleague>, 2> divisions;
            read.streamload(in, divisions);
        },
        managernotstored);
}

}  // namespace
