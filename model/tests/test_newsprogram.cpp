// What the pages of the news programme change: the ranking trim with the title prizes,
// the re-ranking, the season start, the player's youth promotion, the doctors and the end
// of the programme. A step that fails leaves the game and data/tmp as they were, and the
// retry gives the game of a step that ran once.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include "model/Uleague.h"
#include "model/Unewsprogram.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "platform/core/Error.h"
#include "platform/core/FaultPlan.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/RecordFixture.h"
#include "testsupport/TempDir.h"

namespace {

using namespace recordfixture;
namespace fs = std::filesystem;

class NewsProgram : public ::testing::Test {
protected:
    // SetUp changes into the test's own temporary folder before anything else, so that every
    // relative path used below, such as data/tmp and data/doctor.txt, lands inside it. It then
    // builds a game with a season running and fixes the random seed.
    void SetUp() override {
        home_ = GetCurrentDir();
        ASSERT_TRUE(SetCurrentDir(folder_.path()));
        ASSERT_TRUE(ForceDirectories("data/tmp"));
        game(true);
        SetRandSeed(4711);
    }
    // The game state is freed before the working folder is restored, so no test leaves clubs or
    // leagues behind for the next one.
    void TearDown() override {
        freegamestate();
        SetCurrentDir(home_);
    }


    // Division d's scorer list: `top` players of club slot 1 level on 9 goals, then twelve
    // players of slot 2 with 8, 7, 6, 5, 4, 3, 2, 2, 1, 1, 1, 1.
    static void scorers(int d, int top) {
        // The list is cleared first, so calling this again replaces a division's scorers instead
        // of adding to them.
        Tleague& l = *leagues[d - 1];
        l.goalranklist.Clear();
        // Both club numbers are written as two digits, the form the last field of a ranking line
        // takes.
        const std::string a = Format("%.2d", l.table[1][tcteam]), b = Format("%.2d", l.table[2][tcteam]);
        for (int i = 0; i < top; ++i) l.goalranklist.Add("09," + l.teamname[1] + ",上" + IntToStr(i) + "," + a);
        // For i below 7 the count is 8 - i, that is 8 down to 2; i = 7 gives a second 2, and i
        // from 8 to 11 gives 1. With top = 2 the places are 1, 1, 3 .. 9, 9, and the four players
        // on 1 come 11th.
        for (int i = 0; i < 12; ++i)
            l.goalranklist.Add(Format("%.2d", i < 7 ? 8 - i : i < 8 ? 2 : 1) + "," + l.teamname[2] + ",下" + IntToStr(i) + "," + b);
        // Zero-padded counts sort as numbers, so after Sort the list is in the league's order with
        // the leader last.
        l.goalranklist.Sort();
    }

    // Takes a snapshot of every club's money, indexed by club number, so that a test can compare
    // it before and after a page.
    static std::array<std::int32_t, teamcount> money() {
        std::array<std::int32_t, teamcount> m{};
        for (int c = 0; c < teamcount; ++c) m[c] = teams[c]->money;
        return m;
    }

    // The member is built with the fixture, so its folder already exists when SetUp changes into
    // it.
    TempDir folder_;
    std::string home_;
};

TEST_F(NewsProgram, TheRankingTrimsToTheTopTenAndPaysTitlesOnlyInTheLastDaysProgramme) {
    struct Tcase {
        const char* what;
        int day;
        bool programme;
        int paid;  // to the leaders' club (division 2: 100 each)
    };
    // The prize comes only on the last day, and only when the page is shown in the programme. Two
    // level leaders of a division 2 club at 100 each give 200.
    for (const Tcase& c : {Tcase{"ordinary day", 10, true, 0}, Tcase{"last day, club site", leaguedays - 1, false, 0},
                           Tcase{"last day, programme", leaguedays - 1, true, 200}}) {
        SCOPED_TRACE(c.what);
        // The game is rebuilt for each case, so money and ranking lists do not carry over from the
        // case before.
        game(true);
        leagues[0]->day = leagues[1]->day = c.day;
        scorers(2, 2);
        // scorers() gave the 9-goal players to the club in slot 1, so that club is the one that
        // may be paid.
        const std::int32_t leaders = leagues[1]->table[1][tcteam];
        const auto before = money();
        const Tranking page = newsranking(2, true, c.programme);
        const TStringGrid& grid = page.table;
        // The leaders play for slot 1 of division 2, while the player's club is slot 0 of division
        // 1.
        EXPECT_TRUE(page.titles.empty()) << "no leader plays for the player's club";
        // Places 1, 1, 3 .. 9, 9: the four players on 1 are 11th and go.
        EXPECT_EQ(leagues[1]->goalranklist.Count(), 10);
        EXPECT_EQ(grid.RowCount(), 11);
        EXPECT_EQ(grid.Cells(0, 1), "1");
        EXPECT_EQ(grid.Cells(0, 2), "1");
        EXPECT_EQ(grid.Cells(0, 3), "3");
        EXPECT_EQ(grid.Cells(0, 10), "9");
        // The tenth row is the second player on 2 goals. The tie at place 9 is kept whole.
        EXPECT_EQ(grid.Cells(1, 10), "2");
        // Only the leaders' club may change, and only by the case's prize. A second payment or a
        // payment to another club shows up here.
        for (int k = 0; k < teamcount; ++k)
            EXPECT_EQ(teams[k]->money, before[k] + (k == leaders ? c.paid : 0)) << teams[k]->name;
        // The assists are a list of their own.
        EXPECT_EQ(leagues[1]->asistranklist.Count(), 1);
    }
}

// One assist leader of the player's own club on the last day gives a title line that names that
// player, and the 200 a leader earns in division 1.
TEST_F(NewsProgram, ATitleOfThePlayersOwnLeaderIsAnnounced) {
    leagues[0]->day = leagues[1]->day = leaguedays - 1;
    Tleague& l = *leagues[0];  // the player's club is slot 0 of division 1
    l.asistranklist.Clear();
    l.asistranklist.Add("07," + l.teamname[0] + "," + teams[0]->menber[3]->name + ",00");
    const std::int32_t had = teams[0]->money;
    // The title and the prize come here even though newsranking is given false as its second
    // argument.
    const auto titles = newsranking(1, false, true).titles;
    EXPECT_EQ(titles, std::vector<std::string>{teams[0]->menber[3]->name + "がアシスト王になりました"});
    EXPECT_EQ(teams[0]->money, had + 200);
}

TEST_F(NewsProgram, APrizeThatCannotBePaidChangesNothingAndTheRetryPaysOnce) {
    leagues[0]->day = leagues[1]->day = leaguedays - 1;
    scorers(1, 2);
    const std::int32_t leaders = leagues[0]->table[1][tcteam];
    // The first 200 takes the money to INT_MAX - 100, and the second 200 would pass INT_MAX, so
    // paying the second title must fail.
    teams[leaders]->money = INT_MAX - 300;  // the first title is paid, the second overflows
    const fingerprint::Tprint before = fingerprint::take();
    EXPECT_THROW(newsranking(1, true, true), EGameError);
    // The throw must undo the first payment too. The list stays untrimmed at 2 + 12 = 14 lines.
    EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "") << "neither paid nor trimmed";
    EXPECT_EQ(leagues[0]->goalranklist.Count(), 14);

    // With money that can take both titles, the retry pays 2 × 200 once, 1000 to 1400, and trims
    // to the top ten.
    teams[leaders]->money = 1000;
    newsranking(1, true, true);
    EXPECT_EQ(teams[leaders]->money, 1400);
    EXPECT_EQ(leagues[0]->goalranklist.Count(), 10);
}

// Division 2 with three leaders has places 1, 1, 1, then 4 .. 9 for counts 8 to 3, and 10, 10 for
// the two 2s: 11 rows are kept. On the last day nothing is trimmed, so the lists keep 2 + 12 and 3
// + 12 lines.
TEST_F(NewsProgram, TheOpeningTrimsEveryListButOnTheLastDay) {
    for (const int day : {3, leaguedays - 1}) {
        SCOPED_TRACE(day);
        game(true);
        leagues[0]->day = leagues[1]->day = day;
        scorers(1, 2);  // places 1, 1, 3 .. 9, 9, then four 11th
        scorers(2, 3);  // places 1, 1, 1, 4 .. 10, 10, then four 12th
        const auto before = money();
        newsopening();
        const bool trimmed = day != leaguedays - 1;
        EXPECT_EQ(leagues[0]->goalranklist.Count(), trimmed ? 10 : 14);
        EXPECT_EQ(leagues[1]->goalranklist.Count(), trimmed ? 11 : 15);
        EXPECT_EQ(money(), before) << "the opening pays nothing";
    }
}

TEST_F(NewsProgram, TheResultsPageRanksItsDivision) {
    // The fixture's ranks are the reverse of the table's order by points.
    for (const int d : {1, 2}) {
        Tleague& l = *leagues[d - 1];
        // A copy of the table taken before the page, so the test can check that the page rewrote
        // it.
        const auto stale = l.table;
        newsresults(d);
        // The strict comparison keeps the first slot of a tie for the most points. That slot must
        // get rank 0, the top rank.
        int leader = 0;
        for (int s = 1; s < leagueslots; ++s)
            if (l.table[s][tcpoints] > l.table[leader][tcpoints]) leader = s;
        EXPECT_EQ(l.table[leader][tcrank], 0) << "division " << d;
        EXPECT_NE(l.table, stale);
    }
    // With a game between seasons, showing the results of division 1 throws.
    freegamestate();
    game(false);
    EXPECT_THROW(newsresults(1), EGameError);
}

// While a season is running, the start throws and changes nothing. Between seasons it makes both
// divisions, sets them to day -1 and sets the members' counts to 0.
TEST_F(NewsProgram, TheSeasonStartsOnlyBetweenSeasons) {
    const fingerprint::Tprint running = fingerprint::take();
    EXPECT_THROW(newsseasonstart(), EGameError) << "a season is running";
    EXPECT_EQ(fingerprint::difference(running, fingerprint::take()), "");
    game(false);
    newsseasonstart();
    ASSERT_TRUE(leagues[0] && leagues[1]);
    EXPECT_EQ(leagues[0]->day, -1);
    EXPECT_EQ(leagues[1]->day, -1);
    EXPECT_EQ(teams[0]->menber[0]->goals, 0) << "the season's counts start at 0";
}

TEST_F(NewsProgram, ThePlayerPromotesTheYouthHeChose) {
    game(false);
    Tteam& mine = *teams[0];
    ASSERT_EQ(mine.youth.size(), 2u);
    const std::string chosen = mine.youth[0]->name, other = mine.youth[1]->name;
    const std::size_t members = mine.menber.size();
    // -1 and 2 lie just outside the two youth players. Each must throw and leave the game
    // unchanged.
    for (const int bad : {-1, 2}) {
        const fingerprint::Tprint before = fingerprint::take();
        EXPECT_THROW(youthpromote(bad), EGameError) << bad;
        EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");
    }
    // The chosen youth moves to the end of the member list, and the other youth stays as the only
    // one left.
    youthpromote(0);
    ASSERT_EQ(teams[0]->menber.size(), members + 1);
    EXPECT_EQ(teams[0]->menber.back()->name, chosen);
    ASSERT_EQ(teams[0]->youth.size(), 1u);
    EXPECT_EQ(teams[0]->youth[0]->name, other);
}

TEST_F(NewsProgram, TheDoctorPageHiresTheComputerClubsAndOffersWhatThePlayerCanPay) {
    game(false);
    TStringList({"名前,年俸,説明", "A,100,x", "B,300,y", "C,600,z"}).SaveToFile("data/doctor.txt");
    for (int c = 0; c < teamcount; ++c) teams[c]->money = 700;
    teams[0]->money = 450;
    teams[0]->doctor = 2;
    // Each computer club has 700, so it takes row 2 at 300: doctor level 1, money left 400. The
    // player's 450 covers rows 1 and 2, so two rows are offered. The page holds the header line
    // plus the three doctors.
    const Tdoctorpage page = newsdoctors();
    EXPECT_EQ(page.lines.size(), 4u);
    EXPECT_EQ(page.prices, (std::vector<std::int32_t>{100, 300, 600}));
    EXPECT_EQ(page.offered, 2);
    EXPECT_EQ(teams[0]->money, 450) << "the player's choice waits for the end";
    EXPECT_EQ(teams[0]->doctor, 2);
    for (int c = 1; c < teamcount; ++c) {
        EXPECT_EQ(teams[c]->doctor, 1);
        EXPECT_EQ(teams[c]->money, 400);
    }

    // Without the doctor file the page throws. The fingerprint shows that no computer club hired a
    // doctor before the failure.
    DeleteFile("data/doctor.txt");
    const fingerprint::Tprint before = fingerprint::take();
    EXPECT_THROW(newsdoctors(), EGameError);
    EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");
}

TEST_F(NewsProgram, TheEndTakesTheScorerListsAwayAndHiresThePlayersDoctorAllOrNothing) {
    const std::vector<std::string> lists{"data/tmp/100", "data/tmp/141", "data/tmp/200", "data/tmp/241"};
    // Puts back the four scorer lists and a history file with only its header before each case,
    // since the end removes the lists.
    auto lay = [&] {
        for (const std::string& p : lists) AtomicWriteFile(p, "12分　01誰か\r\n");
        AtomicWriteFile("data/tmp/history.txt", "header\r\n");
    };
    struct Tcase {
        const char* what;
        std::optional<Tdoctorhire> doctor;
        std::string obstacle;  // a folder where a list would be put aside
        bool fails;
    };
    // Tdoctorhire{2, 300} is row 2 at 300, so the player's money goes from 1000 to 700 and his
    // doctor level becomes 1. Row 0 is refused. A non-empty folder at data/tmp/200~ blocks the
    // aside name of data/tmp/200.
    for (const Tcase& c : {Tcase{"matchday", std::nullopt, "", false},
                           Tcase{"season end with a doctor", Tdoctorhire{2, 300}, "", false},
                           Tcase{"a doctor without a row", Tdoctorhire{0, 300}, "", true},
                           Tcase{"a list that cannot go", Tdoctorhire{2, 300}, "data/tmp/200~", true}}) {
        SCOPED_TRACE(c.what);
        game(false);
        lay();
        teams[0]->money = 1000;
        teams[0]->doctor = 0;
        if (!c.obstacle.empty()) fs::create_directories(fs::path(c.obstacle) / "in the way");
        const fingerprint::Tprint before = fingerprint::take();
        if (c.fails) {
            EXPECT_THROW(newsend(c.doctor), EGameError);
            EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");
            // A refused doctor row has no cause that can be removed, so that case does not retry.
            if (c.obstacle.empty()) continue;
            fs::remove_all(c.obstacle);
            newsend(c.doctor);  // the retry
        } else {
            newsend(c.doctor);
        }
        // Only history.txt may be left, with its bytes intact: every scorer list is gone and no
        // aside name remains.
        std::map<std::string, std::string> left;
        for (const TSearchRec& f : FindFiles("data/tmp/*")) left[f.Name] = ReadWholeFile("data/tmp/" + f.Name);
        EXPECT_EQ(left, (std::map<std::string, std::string>{{"history.txt", "header\r\n"}}));
        EXPECT_EQ(teams[0]->money, c.doctor ? 700 : 1000);
        EXPECT_EQ(teams[0]->doctor, c.doctor ? 1 : 0);
    }
}

// A delete that fails at the end of the programme leaves a list's aside name and the end
// still goes through; the start's sweep removes exactly the names the end makes, and no
// file of a name like them.
TEST_F(NewsProgram, TheStartRemovesTheAsideNamesTheEndLeavesAndNothingElse) {
    game(false);
    AtomicWriteFile("data/tmp/history.txt", "header\r\n");
    std::set<std::string> left;
    // Loops over the twenty list names 100 .. 141 and 200 .. 241, ending the programme once for
    // each of them.
    for (const char d : {'1', '2'})
        for (const char i : {'0', '1', '2', '3', '4'})
            for (const char j : {'0', '1'}) {
                const std::string list = std::string("data/tmp/") + d + i + j;
                SCOPED_TRACE(list);
                AtomicWriteFile(list, "12分　01誰か\r\n");
                std::set<std::string> before;
                // Names present before the end, so that after it the new names, the aside names
                // left by the failed delete, can be picked out.
                for (const TSearchRec& f : FindFiles("data/tmp/*")) before.insert(f.Name);
                SetFaultPlan({.failat = 2});  // the rename aside goes, its delete fails
                // The end must still go through, and its list must be gone from its own name.
                newsend();
                ClearFaultPlan();
                EXPECT_FALSE(FileExists(list));
                for (const TSearchRec& f : FindFiles("data/tmp/*"))
                    if (!before.contains(f.Name)) left.insert(f.Name);
            }
    // Each of the twenty lists leaves exactly one aside name.
    EXPECT_EQ(left.size(), 20u);
    // Each of these names is a near miss of an aside name, with an extra or missing character, a
    // digit outside the lists' range, or another suffix. All of them must survive the sweep.
    const std::vector<std::string> players{"110~x", "abc~", "150~", "310~", "11~", "1100~", "~", "110.tmp", ".110~"};
    for (const std::string& n : players) AtomicWriteFile("data/tmp/" + n, "the player's");
    // A folder under an aside name is no list put aside: it stays too.
    ASSERT_TRUE(left.contains("120~"));
    // The file under the aside name 120~ is replaced by a non-empty folder of the same name.
    fs::remove("data/tmp/120~");
    ASSERT_TRUE(ForceDirectories("data/tmp/120~/in it"));
    // 19 are removed: the twenty aside names minus the folder at 120~. A second sweep finds
    // nothing.
    EXPECT_EQ(RemoveNewsLeftovers(), 19);
    std::set<std::string> now;
    for (const TSearchRec& f : FindFiles("data/tmp/*")) now.insert(f.Name);
    std::set<std::string> expected(players.begin(), players.end());
    expected.insert("history.txt");
    EXPECT_EQ(now, expected);
    EXPECT_TRUE(DirectoryExists("data/tmp/120~"));
    EXPECT_EQ(RemoveNewsLeftovers(), 0);
}

}  // namespace
