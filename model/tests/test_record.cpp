// The binary records of players, clubs, divisions and the season manager.
#include <gtest/gtest.h>

#include <functional>

#include "testsupport/Fingerprint.h"
#include "testsupport/RecordFixture.h"
#include "platform/core/Cp932.h"
#include "testsupport/PlayerText.h"
#include "platform/core/Error.h"

namespace {

using namespace recordfixture;

// Gives the four little-endian bytes of v. For example, le32(10) is 0x0a followed by three zero
// bytes, and le32(-1) is four 0xff bytes through the unsigned cast.
std::string le32(std::int32_t v) {
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k) s[k] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 255);
    return s;
}

class Record : public ::testing::Test {
protected:
    // Each test runs on a freshly made game, and TearDown frees it again.
    void SetUp() override { game(true); }
    void TearDown() override { freegamestate(); }
};

// Equal in every field a player record holds: all but the matchday's form change and its
// bound, the club and the asking value.
void expectsameplayer(const Tplayer& a, const Tplayer& b) {
    std::vector<std::string> differ;
    // differentfields names the fields in which the two players differ, and the fields records do
    // not hold are filtered out.
    for (const std::string& f : fingerprint::differentfields<Tplayerfields>(a, b))
        if (f != "formchange" && f != "formbound" && f != "team" && f != "value") differ.push_back(f);
    EXPECT_EQ(differ, std::vector<std::string>{}) << a.name;
}

TEST(StreamString, LengthInShiftJisBytesAndShortReadsRefused) {
    TMemoryStream s;
    streamwritestr(s, "山田　太郎");
    streamwritestr(s, "");
    // The length prefix counts Shift JIS bytes: these five characters take 10. The empty string is
    // stored as a zero length alone.
    EXPECT_EQ(s.Bytes(), le32(10) + "\x8e\x52\x93\x63\x81\x40\x91\xbe\x98\x59" + le32(0));

    s.SetPosition(0);
    std::string text = "old";
    streamreadstr(s, text);
    EXPECT_EQ(text, "山田　太郎");
    streamreadstr(s, text);
    EXPECT_EQ(text, "");

    // Two length bytes, a length beyond the data, a negative length, bytes that are no text.
    for (const std::string& bad :
         {std::string("\x01\x00", 2), le32(5) + "abcd", le32(-1) + "abcd", le32(0x7fffffff), le32(2) + "\x81\x20"}) {
        TMemoryStream t(bad);
        text = "old";
        EXPECT_THROW(streamreadstr(t, text), EGameError) << bad.size();
        // A refused read leaves the target string as it was.
        EXPECT_EQ(text, "old");
    }
}

TEST_F(Record, PlayerRecordGoldenBytes) {
    Tplayer p(1, 6, 3);
    p.name = "";
    p.career = "";
    TMemoryStream empty;
    p.streamsave(empty);
    // An empty player record is 164 bytes: two 4-byte length prefixes, eleven 4-byte fields and
    // four arrays of seven 4-byte values.
    EXPECT_EQ(empty.Size(), 164u);

    p.name = "山田　太郎";
    p.career = "/1*3**";
    p.age = 24, p.atktype = 6, p.leg = 1, p.worth = 456, p.games = 7, p.goals = 3, p.asists = 2;
    p.form = -4, p.peakage = 27, p.motivation = 61, p.injury = 0;
    p.ability = {11, 22, 33, 44, 55, 66, 77};
    p.exp = {-5, 1, 2, 3, 4, 5, 1000};
    p.growth = {1, 2, 3, 4, 1, 2, 3};
    p.oldability = {10, 20, 30, 40, 50, 60, 70};
    TMemoryStream s;
    p.streamsave(s);
    std::string want = le32(10) + "\x8e\x52\x93\x63\x81\x40\x91\xbe\x98\x59";
    // The eleven scalar fields follow the name in this order: age, type, foot, worth, games,
    // goals, assists, form, peak age, motivation and injury.
    for (int v : {24, 6, 1, 456, 7, 3, 2, -4, 27, 61, 0}) want += le32(v);
    // The four arrays follow in this order, each written as seven values, and the career string
    // comes last.
    for (const auto* a : {&p.ability, &p.exp, &p.growth, &p.oldability})
        for (int v : *a) want += le32(v);
    want += le32(6) + "/1*3**";
    EXPECT_EQ(s.Bytes(), want);
    // The size grows by the 10 name bytes and the 6 career bytes.
    EXPECT_EQ(s.Size(), 164u + 10 + 6);
}

TEST_F(Record, PlayerReadBackRecomputesTheUnstoredFields) {
    auto p = player(17, 4);
    TMemoryStream s;
    p->streamsave(s);

    // Club 12 plays in division 2: the value is four fifths of division 1's.
    Tplayer q(1, 6, 12);
    // The form change is not part of the record, so it is left out of the comparison below.
    q.formchange = 2;
    s.SetPosition(0);
    q.streamload(s);
    EXPECT_EQ(s.Remaining(), 0u);
    expectsameplayer(*p, q);
    // Loading keeps the target's own club rather than taking it from the record.
    EXPECT_EQ(q.team, 12);
    Tplayer r(1, 6, 0);
    r.worth = q.worth, r.motivation = q.motivation, r.age = q.age;
    r.setmotivation(0);
    // r is on club 0, which counts as division 1, and has the same worth, motivation and age, so
    // its value is the reference for the four-fifths rule.
    EXPECT_EQ(q.value, r.value * 4 / 5);
}

// One stored player field set to a value the model cannot hold: the read is refused and
// the player is unchanged.
TEST_F(Record, PlayerValuesOutOfRangeAreRefused) {
    struct Case {
        const char* what;
        std::function<void(Tplayer&)> spoil;
    };
    const std::vector<Case> cases = {
        {"name with a blank", [](Tplayer& p) { p.name = "山田 太郎"; }},
        {"name with a comma", [](Tplayer& p) { p.name = "山田,太郎"; }},
        {"empty name", [](Tplayer& p) { p.name = ""; }},
        {"age 0", [](Tplayer& p) { p.age = 0; }},
        {"position type 7", [](Tplayer& p) { p.atktype = 7; }},
        {"foot 0", [](Tplayer& p) { p.leg = 0; }},
        {"negative worth", [](Tplayer& p) { p.worth = -1; }},
        {"negative goals", [](Tplayer& p) { p.goals = -1; }},
        {"form 11", [](Tplayer& p) { p.form = 11; }},
        {"peak age 30", [](Tplayer& p) { p.peakage = 30; }},
        {"motivation 101", [](Tplayer& p) { p.motivation = 101; }},
        {"negative injury", [](Tplayer& p) { p.injury = -1; }},
        {"ability 9", [](Tplayer& p) { p.ability[3] = 9; }},
        {"ability 90", [](Tplayer& p) { p.ability[6] = 90; }},
        {"growth 0", [](Tplayer& p) { p.growth[0] = 0; }},
        {"growth 5", [](Tplayer& p) { p.growth[2] = 5; }},
        {"season-start ability 90", [](Tplayer& p) { p.oldability[1] = 90; }},
        {"huge training progress", [](Tplayer& p) { p.exp[5] = 0x7fffffff; }},
    };
    for (const auto& c : cases) {
        auto p = player(5, 2);
        c.spoil(*p);
        TMemoryStream s;
        p->streamsave(s);
        s.SetPosition(0);
        auto q = player(9, 2);
        // before is made with the same arguments as q and serves as the picture of q untouched.
        const auto before = player(9, 2);
        try {
            q->streamload(s);
            ADD_FAILURE() << c.what << " accepted";
        } catch (const EGameError& e) {
            // The player reads why, in Japanese: no English word in it.
            const std::string why = e.what();
            // rfind with position 0 tests that the message starts with the prefix.
            EXPECT_EQ(why.rfind("データを読み込めません（", 0), 0u) << why;
            EXPECT_TRUE(japanese(why, "")) << c.what << ": " << why;
        }
        expectsameplayer(*before, *q);
    }
}

TEST_F(Record, ClubWrittenAndReadIntoAnotherClub) {
    auto a = club(3, 14, 0, 0);
    TMemoryStream s;
    a->streamsave(s);
    // No youth and no injured players: the counts 0 and 0, then the member count.
    const std::size_t emblem = WriteBmp24(a->emblem).size();
    // The three counts come after the emblem bitmap, the length-prefixed name and blocks of 4 + 4
    // + 88 + 112 bytes.
    const std::size_t counts = emblem + 4 + Cp932Length(a->name) + 4 + 4 + 88 + 112;
    EXPECT_EQ(s.Bytes().substr(counts, 12), le32(0) + le32(0) + le32(14));

    // b starts with different sizes, youth and injured players. Loading replaces all of them but
    // keeps b's number 7, which its members take as their club.
    auto b = club(7, 12, 3, 2);
    s.SetPosition(0);
    b->streamload(s);
    EXPECT_EQ(s.Remaining(), 0u);
    EXPECT_EQ(b->teamno, 7);
    EXPECT_EQ(b->name, a->name);
    EXPECT_EQ(b->money, a->money);
    EXPECT_EQ(b->doctor, a->doctor);
    EXPECT_EQ(b->pos, a->pos);
    EXPECT_EQ(b->teach, a->teach);
    EXPECT_EQ(b->coach, a->coach);
    EXPECT_EQ(b->emblem.Pixels(), a->emblem.Pixels());
    EXPECT_EQ(b->emblem.Width(), 12);
    EXPECT_TRUE(b->youth.empty());
    EXPECT_TRUE(b->injured.empty());
    ASSERT_EQ(b->menber.size(), 14u);
    for (std::size_t i = 0; i < 14; ++i) {
        expectsameplayer(*a->menber[i], *b->menber[i]);
        EXPECT_EQ(b->menber[i]->team, 7);
    }

    auto c = club(5, 11, 2, 3);
    TMemoryStream t;
    c->streamsave(t);
    t.SetPosition(0);
    // A second load into the same club replaces its youth and injured lists with the two and three
    // of c.
    b->streamload(t);
    ASSERT_EQ(b->youth.size(), 2u);
    ASSERT_EQ(b->injured.size(), 3u);
    expectsameplayer(*c->youth[1], *b->youth[1]);
    expectsameplayer(*c->injured[2], *b->injured[2]);
}

TEST_F(Record, ClubValuesOutOfRangeAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Tteam&)> spoil;
    };
    const std::vector<Case> cases = {
        {"ten members", [](Tteam& t) { t.menber.pop_back(); }},
        {"club name with a quote", [](Tteam& t) { t.name = "a\"b"; }},
        {"doctor -1", [](Tteam& t) { t.doctor = -1; }},
        {"doctor 100", [](Tteam& t) { t.doctor = 100; }},
        {"formation beyond any marker", [](Tteam& t) { t.pos[4].X = 1006; }},
        {"formation below any marker", [](Tteam& t) { t.pos[9].Y = -94; }},
        {"coach value 9", [](Tteam& t) { t.coach[1][2] = 9; }},
        {"teaching value 90", [](Tteam& t) { t.teach[0] = 90; }},
        {"injured and fit", [](Tteam& t) { t.injured[0]->injury = 0; }},
        {"bad member", [](Tteam& t) { t.menber[10]->growth[0] = 9; }},
    };
    for (const auto& c : cases) {
        auto a = club(2);
        c.spoil(*a);
        TMemoryStream s;
        a->streamsave(s);
        s.SetPosition(0);
        auto b = club(6, 13, 1, 0);
        // The fingerprint taken before the load must equal the one after, so a refused load
        // changes no field of b.
        const fingerprint::Tprint before = fingerprint::club(*b);
        EXPECT_THROW(b->streamload(s), EGameError) << c.what;
        EXPECT_EQ(fingerprint::difference(before, fingerprint::club(*b)), "") << c.what;
    }
}

// A formation file places a marker's corner anywhere its three characters reach
// (-99..999) and nothing clamps it: the centres such a club saves must load again.
TEST_F(Record, FormationFromAFormationFileLoadsBack) {
    auto a = club(4);
    // Marker corners at 999 and −99, each plus 6, give the extreme centres the file can produce.
    a->pos[1] = TPoint{999 + 6, -99 + 6};
    a->pos[10] = TPoint{-99 + 6, 999 + 6};
    a->pos[5] = TPoint{700, 500};
    TMemoryStream s;
    a->streamsave(s);
    s.SetPosition(0);
    auto b = club(8);
    b->streamload(s);
    EXPECT_EQ(b->pos, a->pos);
}

TEST_F(Record, EmblemHeadersAreChecked) {
    auto a = club(1);
    TMemoryStream s;
    a->streamsave(s);
    const std::string good = s.Bytes();
    // Signature, info header size, planes, bit depth, compression, width.
    for (const auto& [offset, value] :
         std::vector<std::pair<std::size_t, char>>{{0, 'X'}, {14, 41}, {26, 2}, {28, 7}, {30, 1}, {21, 0x40}}) {
        std::string bad = good;
        bad[offset] = value;
        TMemoryStream t(bad);
        auto b = club(1);
        EXPECT_THROW(b->streamload(t), EGameError) << offset;
        // After each refusal the emblem pixels of the target are still those it was made with.
        EXPECT_EQ(b->emblem.Pixels(), a->emblem.Pixels());
    }
}

TEST_F(Record, DivisionWrittenAndReadBack) {
    const Tleague& a = *leagues[1];
    TMemoryStream s;
    a.streamsave(s);
    // The target starts with no slots and division 2, which the load is expected to keep.
    auto b = std::make_unique<Tleague>(std::array<std::int32_t, leagueslots>{}, 2);
    s.SetPosition(0);
    b->streamload(s);
    EXPECT_EQ(s.Remaining(), 0u);
    EXPECT_EQ(b->day, a.day);
    EXPECT_EQ(b->teamname, a.teamname);
    EXPECT_EQ(b->table, a.table);
    EXPECT_EQ(b->schedule, a.schedule);
    EXPECT_EQ(b->goalranklist.Lines(), a.goalranklist.Lines());
    EXPECT_EQ(b->asistranklist.Lines(), a.asistranklist.Lines());
    EXPECT_EQ(b->division, 2);

    // Empty rankings: two byte counts of 0 and nothing after them.
    b->goalranklist.Clear();
    b->asistranklist.Clear();
    TMemoryStream t;
    b->streamsave(t);
    // With both rankings empty, the record ends in two zero byte counts.
    EXPECT_EQ(t.Bytes().substr(t.Size() - 8), le32(0) + le32(0));
    // Only the ranking texts account for the size difference between the two records.
    EXPECT_EQ(s.Size() - t.Size(), Cp932Length(a.goalranklist.Text()) + Cp932Length(a.asistranklist.Text()));
}

TEST_F(Record, DivisionValuesOutOfRangeAreRefused) {
    struct Case {
        const char* what;
        std::function<void(Tleague&)> spoil;
    };
    const std::vector<Case> cases = {
        {"day -2", [](Tleague& l) { l.day = -2; }},
        {"day 28", [](Tleague& l) { l.day = 28; }},
        {"club 20", [](Tleague& l) { l.table[3][tcteam] = 20; }},
        {"club twice", [](Tleague& l) { l.table[3][tcteam] = l.table[4][tcteam]; }},
        {"rank 10", [](Tleague& l) { l.table[0][tcrank] = 10; }},
        {"negative points", [](Tleague& l) { l.table[0][tcpoints] = -3; }},
        {"goal difference", [](Tleague& l) { l.table[2][tcdiff] += 1; }},
        {"slot 10", [](Tleague& l) { l.schedule[26][4][1] = 10; }},
        {"slot -1", [](Tleague& l) { l.schedule[0][0][0] = -1; }},
        {"team name", [](Tleague& l) { l.teamname[9] = "a b"; }},
        {"ranking club 20", [](Tleague& l) { l.goalranklist.Add("01,クラブ1,山田,20"); }},
        {"ranking items", [](Tleague& l) { l.asistranklist.Add("01,クラブ1,00"); }},
        {"ranking count", [](Tleague& l) { l.asistranklist.Add("x1,クラブ1,山田,01"); }},
        {"ranking empty line", [](Tleague& l) { l.goalranklist.Insert(0, ""); }},
    };
    for (const auto& c : cases) {
        c.spoil(*leagues[0]);
        TMemoryStream s;
        leagues[0]->streamsave(s);
        s.SetPosition(0);
        const Tleague& b = *leagues[1];
        const auto day = b.day;
        const auto goals = b.goalranklist.Lines();
        EXPECT_THROW(leagues[1]->streamload(s), EGameError) << c.what;
        EXPECT_EQ(b.day, day) << c.what;
        EXPECT_EQ(b.goalranklist.Lines(), goals) << c.what;
        // SetUp rebuilds the game, so the next case spoils a fresh division 1 and loads into a
        // fresh division 2.
        SetUp();
    }
}

TEST_F(Record, ManagerInSeasonCreatesBothDivisions) {
    TMemoryStream s;
    leaguekanri->streamsave(s);
    Tleaguekanri k;
    Tleaguearray loaded;
    s.SetPosition(0);
    k.streamload(s, loaded);
    EXPECT_EQ(s.Remaining(), 0u);
    // The fixture game is in season 4, with the player's club in division 1.
    EXPECT_EQ(k.season, 4);
    EXPECT_EQ(k.mydiv, 1);
    EXPECT_EQ(k.div1list, leaguekanri->div1list);
    EXPECT_EQ(k.div2list, leaguekanri->div2list);
    ASSERT_TRUE(loaded[0] && loaded[1]);
    EXPECT_EQ(loaded[0]->division, 1);
    EXPECT_EQ(loaded[1]->division, 2);
    EXPECT_EQ(loaded[0]->table, leagues[0]->table);
    EXPECT_EQ(loaded[1]->teamname, leagues[1]->teamname);

    // Read through the game state: both divisions are replaced.
    const Tleague* before = leagues[0].get();
    s.SetPosition(0);
    leaguekanri->streamload(s);
    // Loading through the game state installs new division objects in place of the running ones.
    EXPECT_NE(leagues[0].get(), before);
    EXPECT_EQ(leagues[0]->table, loaded[0]->table);
}

TEST_F(Record, ManagerBetweenSeasonsEndsWithTheByteZero) {
    Tleaguearray none;
    TMemoryStream s;
    leaguekanri->streamsave(s, none);
    // The size is an 8-byte head, the two length-prefixed lists and one trailing byte.
    const std::size_t lists = 8 + 4 + Cp932Length(leaguekanri->div1list) + 4 + Cp932Length(leaguekanri->div2list);
    ASSERT_EQ(s.Size(), lists + 1);
    EXPECT_EQ(s.Bytes().back(), '\0');

    // The running divisions are left as they were.
    const Tleague* d1 = leagues[0].get();
    Tleaguekanri k;
    s.SetPosition(0);
    // The trailing zero byte means no divisions follow, so the array passed in is left untouched.
    k.streamload(s, leagues);
    EXPECT_EQ(leagues[0].get(), d1);
    EXPECT_EQ(k.season, 4);
}

TEST_F(Record, ManagerListsAreChecked) {
    struct Case {
        const char* what;
        int mydiv;
        const char* div1;
        const char* div2;
    };
    // Each case breaks one rule of the lists: ten two-digit club numbers below 20, no club twice,
    // division 1 or 2, and the player's division matching the lists.
    const std::vector<Case> cases = {
        {"nine clubs", 1, "00,02,03,04,05,06,07,08,10", "01,09,11,12,13,14,15,16,17,18,19"},
        {"a club twice", 1, "00,02,03,04,05,06,07,08,10,10", "01,09,12,13,14,15,16,17,18,19"},
        {"club 20", 1, "00,02,03,04,05,06,07,08,10,20", "01,09,12,13,14,15,16,17,18,19"},
        {"one digit", 1, "0,02,03,04,05,06,07,08,10,11", "01,09,12,13,14,15,16,17,18,19"},
        {"player's club elsewhere", 2, "00,02,03,04,05,06,07,08,10,11", "01,09,12,13,14,15,16,17,18,19"},
        {"friendly list", 1, "10,11,12,13,14,15,16,17,18,19,", "0,1,1,1,1,1,1,1,1,1"},
        {"division 3", 3, "00,02,03,04,05,06,07,08,10,11", "01,09,12,13,14,15,16,17,18,19"},
    };
    for (const auto& c : cases) {
        Tleaguekanri bad;
        bad.mydiv = c.mydiv;
        bad.div1list = c.div1;
        bad.div2list = c.div2;
        Tleaguearray none;
        TMemoryStream s;
        bad.streamsave(s, none);
        s.SetPosition(0);
        Tleaguekanri k;
        EXPECT_THROW(k.streamload(s, none), EGameError) << c.what;
        EXPECT_EQ(k.div1list, Tleaguekanri().div1list) << c.what;
        // A refused load leaves k with a fresh manager's lists and its division 2.
        EXPECT_EQ(k.mydiv, 2) << c.what;
    }

    // The standings must hold the clubs of the lists in slot order.
    std::swap(leagues[1]->table[2], leagues[1]->table[3]);
    TMemoryStream s;
    leaguekanri->streamsave(s);
    s.SetPosition(0);
    Tleaguekanri k;
    Tleaguearray loaded;
    EXPECT_THROW(k.streamload(s, loaded), EGameError);
    EXPECT_FALSE(loaded[0]);
    EXPECT_EQ(k.season, 1);
}

}  // namespace
