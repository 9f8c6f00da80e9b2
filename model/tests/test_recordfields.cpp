// Every field of a player, a club, a division and the season manager goes into its record
// and comes back from it, except the few a record does not hold, named here. The fields
// are walked, not listed: a field added to a class and missed by its record writer or
// reader fails here by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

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

// Each field of `f` changed in turn must change what `write` gives, unless the record does
// not hold it; and a field named as not held must really leave the record as it was.
template <class Fields, class Write>
void everyfieldwritten(Fields& f, Write write, const Tnames& notstored) {
    const std::string base = write();
    fields::each(f, [&](std::string_view name, auto& v) {
        const auto kept = v;
        fields::alter(v);
        const bool written = write() != base;
        v = kept;
        EXPECT_EQ(written, !notstored.count(std::string(name)))
            << name << (written ? " is written, though named as not held" : " is not written by the record");
    });
    EXPECT_EQ(write(), base);
}

// Read over an object that differs from the written one in every field: each field the
// record holds must come back, and only those may differ.
template <class Fields>
void everyfieldread(const Fields& written, const Fields& read, const Tnames& notstored) {
    for (const std::string& name : fingerprint::differentfields(written, read))
        EXPECT_TRUE(notstored.count(name)) << name << " is not read back from the record";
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
    fields::alterall(static_cast<Tplayerfields&>(read));
    TMemoryStream in{record(p)};
    read.streamload(in);
    everyfieldread<Tplayerfields>(p, read, playernotstored);
}

TEST_F(RecordFields, EveryFieldOfAClubIsWrittenAndReadBack) {
    Tteam& t = *teams[6];
    everyfieldwritten(static_cast<Tteamfields&>(t), [&] { return record(t); }, clubnotstored);

    auto read = std::make_unique<Tteam>(6);
    static_cast<Tteamfields&>(*read) = t;
    fields::alterall(static_cast<Tteamfields&>(*read));
    TMemoryStream in{record(t)};
    read->streamload(in);
    everyfieldread<Tteamfields>(t, *read, clubnotstored);
    // The players come back whole as well, in their lists.
    for (const auto& [mine, theirs] : {std::pair{&t.menber, &read->menber}, std::pair{&t.youth, &read->youth},
                                       std::pair{&t.injured, &read->injured}}) {
        ASSERT_EQ(mine->size(), theirs->size());
        for (std::size_t i = 0; i < mine->size(); ++i)
            everyfieldread<Tplayerfields>(*(*mine)[i], *(*theirs)[i], playernotstored);
    }
}

TEST_F(RecordFields, EveryFieldOfADivisionIsWrittenAndReadBack) {
    Tleague& l = *leagues[1];
    everyfieldwritten(static_cast<Tleaguefields&>(l), [&] { return record(l); }, divisionnotstored);

    Tleague read({}, 2);
    static_cast<Tleaguefields&>(read) = l;
    fields::alterall(static_cast<Tleaguefields&>(read));
    TMemoryStream in{record(l)};
    read.streamload(in);
    everyfieldread<Tleaguefields>(l, read, divisionnotstored);
}

TEST_F(RecordFields, EveryFieldOfTheSeasonManagerIsWrittenAndReadBack) {
    Tleaguekanri& k = *leaguekanri;
    everyfieldwritten(static_cast<Tleaguekanrifields&>(k), [&] { return record(k); }, managernotstored);

    Tleaguekanri read = k;
    fields::alterall(static_cast<Tleaguekanrifields&>(read));
    TMemoryStream in{record(k)};
    std::array<std::unique_ptr<Tleague>, 2> divisions;
    read.streamload(in, divisions);
    everyfieldread<Tleaguekanrifields>(k, read, managernotstored);
}

}  // namespace
