// Booking the goal files of a finished fixture: score, scorer lines, goals and assists.
#include <string>

#include "model/tests/test_league_fixture.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/TStringList.h"

namespace {

// Division 1 on matchday 0, fixture 2 between slots 4 and 7 (clubs 14 and 17).
class GoalTest : public LeagueTest {
protected:
    void SetUp() override {
        makestate(16);
        setday(0);
        div(1).schedule[0][2] = {4, 7};
        // The scorer files are named by division, fixture and side (120, 121). Removing them and
        // both goal files lets each test see what goalload creates and deletes.
        for (const char* f : {"data/tmp/120", "data/tmp/121", "data/tmp/goal0", "data/tmp/goal1"}) DeleteFile(f);
    }
    // Goal files hold CP932 bytes, so the text is converted before the atomic write.
    static void goalfile(int side, const std::string& text) {
        AtomicWriteFile("data/tmp/goal" + IntToStr(side), ToCp932(text));
    }
    // Going through TStringList gives the CP932 lines back as readable text, which the first test
    // compares with its byte check.
    static TStringList lines(const std::string& path) {
        TStringList l;
        l.LoadFromFile(path);
        return l;
    }
};

TEST_F(GoalTest, AssistedGoalWritesTheScorerLineByteForByte) {
    member(14, 4).name = "A．Rossi";
    member(14, 10).name = "K．Moro";
    const int worth4 = member(14, 4).worth, worth10 = member(14, 10).worth;
    // A goal line is the minute, the scorer and an optional assist maker, two digits each: minute
    // 37, member 10, member 4. The scorer line shows each member as index plus one, so 11 and 05.
    goalfile(0, "371004\r\n");
    goalfile(1, "");
    div(1).goalload(2);

    EXPECT_EQ(div(1).score, (std::array<std::int32_t, 2>{1, 0}));
    // 37, minute sign, ideographic space, 05 and member 4, arrow, 11 and member 10 (CP932).
    EXPECT_EQ(ReadWholeFile("data/tmp/120"),
              "37\x95\xAA\x81\x40"
              "05A\x81\x44Rossi\x81\xA8"
              "11K\x81\x44Moro\r\n");
    EXPECT_EQ(lines("data/tmp/120")[0], "37分　05A．Rossi→11K．Moro");
    EXPECT_EQ(ReadWholeFile("data/tmp/121"), "");
    EXPECT_FALSE(FileExists("data/tmp/goal0"));
    EXPECT_FALSE(FileExists("data/tmp/goal1"));

    const Tplayer& scorer = member(14, 10);
    const Tplayer& maker = member(14, 4);
    // A goal and an assist each add 1 to formchange and 5 to worth.
    EXPECT_EQ((std::array<int, 3>{scorer.goals, scorer.asists, scorer.formchange}), (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ((std::array<int, 3>{maker.goals, maker.asists, maker.formchange}), (std::array<int, 3>{0, 1, 1}));
    EXPECT_EQ(scorer.worth, worth10 + 5);
    EXPECT_EQ(maker.worth, worth4 + 5);
    // The first field matches the player's goal count, since the next test's two-goal scorer gets
    // 02. The last field is the club number.
    EXPECT_EQ(div(1).goalranklist.Lines(), (std::vector<std::string>{"01,Club14,K．Moro,14"}));
    EXPECT_EQ(div(1).asistranklist.Lines(), (std::vector<std::string>{"01,Club14,A．Rossi,14"}));
}

TEST_F(GoalTest, OwnGoalAndTwoGoalsByOnePlayer) {
    // Scorer 99 is an own goal. It counts toward this side's score and prints as Own Goal, but it
    // credits no player.
    goalfile(0, "1009\r\n5599\r\n8009\r\n");
    goalfile(1, "4515\r\n");  // the last member of the club
    div(1).goalload(2);

    EXPECT_EQ(div(1).score, (std::array<std::int32_t, 2>{3, 1}));
    EXPECT_EQ(lines("data/tmp/120").Lines(),
              (std::vector<std::string>{"10分　10P14-09", "55分　Own Goal", "80分　10P14-09"}));
    EXPECT_EQ(lines("data/tmp/121").Lines(), (std::vector<std::string>{"45分　16P17-15"}));
    int goals = 0;
    for (const auto& p : teams[14]->menber) goals += p->goals + p->asists;
    EXPECT_EQ(goals, 2);  // the own goal credits nobody
    EXPECT_EQ(member(14, 9).goals, 2);
    EXPECT_EQ(member(14, 9).formchange, 2);
    EXPECT_EQ(div(1).goalranklist.Lines(), (std::vector<std::string>{"01,Club17,P17-15,17", "02,Club14,P14-09,14"}));
    EXPECT_EQ(div(1).asistranklist.Count(), 0);
    EXPECT_FALSE(FileExists("data/tmp/goal0"));
    EXPECT_FALSE(FileExists("data/tmp/goal1"));
}

TEST_F(GoalTest, GoallessMatchGivesEmptyScorerFiles) {
    AtomicWriteFile("data/tmp/120", "stale\r\n");
    // The score is rebuilt from the goal lines rather than added to, so 4:4 becomes 0:0. The stale
    // 120 is overwritten with an empty file.
    div(1).score = {4, 4};
    goalfile(0, "");
    goalfile(1, "");
    div(1).goalload(2);
    EXPECT_EQ(div(1).score, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(ReadWholeFile("data/tmp/120"), "");
    EXPECT_EQ(ReadWholeFile("data/tmp/121"), "");
    EXPECT_EQ(div(1).goalranklist.Count(), 0);
    EXPECT_FALSE(FileExists("data/tmp/goal0"));
}

TEST_F(GoalTest, ScorerFilesAreNamedByDivisionFixtureAndSide) {
    // Division 2, fixture 0 names the files 200 and 201. An empty goal file still produces its
    // scorer file.
    div(2).day = 0;
    div(2).schedule[0][0] = {0, 1};
    DeleteFile("data/tmp/200");
    DeleteFile("data/tmp/201");
    goalfile(0, "0100\r\n");
    goalfile(1, "");
    div(2).goalload(0);
    EXPECT_EQ(lines("data/tmp/200").Lines(), (std::vector<std::string>{"01分　01P00-00"}));
    EXPECT_TRUE(FileExists("data/tmp/201"));
    EXPECT_EQ(member(0, 0).goals, 1);
}

// A goal file that cannot be used throws and books nothing: no score, no credit, no
// scorer file, both goal files left in place.
class BadGoalTest : public GoalTest, public ::testing::WithParamInterface<const char*> {};

// Goal file 0 and the first line of goal file 1 are valid. The unchanged score and credits
// afterwards show that nothing is booked before every line has been read. The error names the file
// and its second line.
TEST_P(BadGoalTest, RefusedWhole) {
    goalfile(0, "1009\r\n");
    goalfile(1, std::string("2002\r\n") + GetParam() + "\r\n3003\r\n");
    div(1).score = {7, 7};
    try {
        div(1).goalload(2);
        ADD_FAILURE() << "accepted \"" << GetParam() << "\"";
    } catch (const EGameError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("data/tmp/goal1 の2行目"), std::string::npos) << what;
    }
    EXPECT_EQ(div(1).score, (std::array<std::int32_t, 2>{7, 7}));
    EXPECT_EQ(member(14, 9).goals, 0);
    EXPECT_EQ(member(14, 9).formchange, 0);
    EXPECT_EQ(div(1).goalranklist.Count(), 0);
    EXPECT_FALSE(FileExists("data/tmp/120"));
    EXPECT_TRUE(FileExists("data/tmp/goal0"));
    EXPECT_TRUE(FileExists("data/tmp/goal1"));
}

// Each value breaks the layout of the accepted lines, four or six ASCII digits, or the member
// range 00 to 15.
INSTANTIATE_TEST_SUITE_P(Lines, BadGoalTest,
                         ::testing::Values("", "12", "123", "12345", "1234567", "1a09", "-109", "10 9",
                                           "1016",      // scorer beyond the 16 members
                                           "101516",    // assist maker beyond them
                                           "101599",    // 99 is an own goal, not an assist maker
                                           "１０09"));  // full-width digits

// SetUp removed goal file 1, so only side 0's file exists. The throw keeps it and writes no scorer
// file.
TEST_F(GoalTest, MissingGoalFileBooksNothing) {
    goalfile(0, "1009\r\n");
    EXPECT_THROW(div(1).goalload(2), EGameError);
    EXPECT_EQ(member(14, 9).goals, 0);
    EXPECT_TRUE(FileExists("data/tmp/goal0"));
    EXPECT_FALSE(FileExists("data/tmp/120"));
}

}  // namespace
