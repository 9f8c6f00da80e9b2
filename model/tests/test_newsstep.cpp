// The news programme's steps without its window: the day advance and the season end with
// its swap offer, the swap itself, the doctors, the transfer news, the youth and the weekly
// injuries. A step that fails leaves the game and data/tmp as they were, and the retry
// gives the game of a step that ran once.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>

#include "model/Uleague.h"
#include "model/Unewsstep.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "testsupport/Fingerprint.h"
#include "testsupport/RecordFixture.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "platform/core/TStringList.h"
#include "testsupport/TempDir.h"

namespace {

using namespace recordfixture;
namespace fs = std::filesystem;

// NewsStep fixture: each test runs in its own temporary folder with data/tmp made, and starts from
// the same last-matchday game through begin().
class NewsStep : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = GetCurrentDir();
        ASSERT_TRUE(SetCurrentDir(folder_.path()));
        ASSERT_TRUE(ForceDirectories("data/tmp"));
        // begin() is also called by tests that need the starting game again, so SetUp holds no
        // setup of its own.
        begin();
    }
    void TearDown() override {
        freegamestate();
        SetCurrentDir(home_);
    }

    // The same game every time: in season, both divisions on their last matchday.
    static void begin(int members = 11) {
        // Deletes every file left in data/tmp, then writes a history file with only its header
        // line, so a season end adds to a known file.
        for (const TSearchRec& f : FindFiles("data/tmp/*")) DeleteFile("data/tmp/" + f.Name);
        TStringList({"季,部,位,勝,分,負,得,失,差,点"}).SaveToFile("data/tmp/history.txt");
        game(true, members);
        leagues[0]->day = leagues[1]->day = leaguedays - 1;
        // The seed is fixed after each begin, so a retry after a failure draws the same numbers as
        // a run that never failed. The fingerprint comparisons rely on this.
        SetRandSeed(4711);
    }


    // Rank 0 is the top, so the slot with the largest rank is last. With >=, a tie goes to the
    // later slot. Returns the club number in that slot, not the slot.
    static std::int32_t lastofdivision2() {
        int slot = 0;
        for (int s = 1; s < leagueslots; ++s)
            if (leagues[1]->table[s][tcrank] >= leagues[1]->table[slot][tcrank]) slot = s;
        return leagues[1]->table[slot][tcteam];
    }

    TempDir folder_;
    std::string home_;
};

TEST_F(NewsStep, AnOrdinaryDayOnlyMovesBothDivisionsOn) {
    // From day 5 both divisions move to day 6. Setting them back to 5 must restore the
    // fingerprint, which proves the day is all that changed.
    leagues[0]->day = leagues[1]->day = 5;
    const fingerprint::Tprint before = fingerprint::take();
    const Tnextday next = newsnextday();
    EXPECT_FALSE(next.seasonended);
    EXPECT_EQ(leagues[0]->day, 6);
    EXPECT_EQ(leagues[1]->day, 6);
    leagues[0]->day = leagues[1]->day = 5;
    EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");

    // Division 2 at INT_MAX cannot move on, and division 1 must not have moved either when the
    // step throws.
    leagues[1]->day = INT_MAX;
    const fingerprint::Tprint overflow = fingerprint::take();
    EXPECT_THROW(newsnextday(), EGameError);
    EXPECT_EQ(fingerprint::difference(overflow, fingerprint::take()), "") << "an overflow moves neither division";
    // With both leagues freed, there is no season to move on, and the step throws.
    for (auto& l : leagues) l.reset();
    EXPECT_THROW(newsnextday(), EGameError);
}

TEST_F(NewsStep, TheLastDayEndsTheSeasonAndOffersTheLastOfDivisionTwo) {
    const std::int32_t last = lastofdivision2();
    // A club number above 0 means the last club is a computer club, so an offer with a backup is
    // expected.
    ASSERT_GT(last, 0);
    const int season = leaguekanri->season;
    // A stray rankfile of an earlier failure loses against the club this season end put last.
    AtomicWriteFile("data/tmp/05.rank", "");
    const Tnextday next = newsnextday();
    EXPECT_TRUE(next.seasonended);
    // After the season end both leagues are freed and the season number goes up by one.
    EXPECT_FALSE(leagues[0] || leagues[1]);
    EXPECT_EQ(leaguekanri->season, season + 1);
    EXPECT_EQ(next.offer.lastteam, last);
    // No rankfile is left, including the stray 05.rank.
    EXPECT_TRUE(FindFiles("data/tmp/*.rank").empty());
    // The offer carries the backup image of the last club, and the same bytes are written to
    // backupfilename.
    EXPECT_EQ(next.offer.backup, backupfileimage(*teams[last]));
    EXPECT_EQ(ReadWholeFile(backupfilename), next.offer.backup);
    TStringList history;
    history.LoadFromFile("data/tmp/history.txt");
    // The history now holds its header plus one added line.
    EXPECT_EQ(history.Count(), 2);
}

TEST_F(NewsStep, TheOwnClubLastOfDivisionTwoIsOfferedNoSwap) {
    game(false);
    // 00.rank names the player's own club. x7.rank has no two-digit club number, but it must be
    // removed as well.
    AtomicWriteFile("data/tmp/00.rank", "");
    AtomicWriteFile("data/tmp/x7.rank", "");
    const Tswapoffer offer = swapoffer();
    // The own club gets no backup and no backup file. A second call, with no rankfile left, gives
    // -1.
    EXPECT_EQ(offer.lastteam, 0);
    EXPECT_TRUE(offer.backup.empty());
    EXPECT_FALSE(FileExists(backupfilename));
    EXPECT_TRUE(FindFiles("data/tmp/*.rank").empty());
    EXPECT_EQ(swapoffer().lastteam, -1) << "no rankfile left";
}

// A season end that fails, at its first file or after the clubs have changed, leaves
// the game and data/tmp as they were; with the cause gone the same step ends the season
// once, as in a game where nothing failed.
TEST_F(NewsStep, AFailedSeasonEndChangesNothingAndTheRetryEndsTheSeasonOnce) {
    // The season end from the untouched game is the reference: each failed case, once retried,
    // must reach this same fingerprint.
    const Tnextday clean = newsnextday();
    const fingerprint::Tprint once = fingerprint::take();
    ASSERT_TRUE(clean.seasonended);

    struct Tcase {
        const char* what;
        std::string path;  // made a folder, which cannot be read or replaced as a file
    };
    for (const Tcase& c :
         {Tcase{"history unreadable", "data/tmp/history.txt"}, Tcase{"backup unwritable", backupfilename}}) {
        SCOPED_TRACE(c.what);
        begin();
        // The file's bytes, and whether it existed at all, are kept so that it can be put back
        // exactly before the retry.
        const std::string bytes = FileExists(c.path) ? ReadWholeFile(c.path) : std::string();
        const bool existed = FileExists(c.path);
        DeleteFile(c.path);
        // A non-empty folder at the path can be neither read nor replaced as a file, so the season
        // end fails at that file.
        fs::create_directories(fs::path(c.path) / "in the way");
        const fingerprint::Tprint before = fingerprint::take();
        EXPECT_THROW(newsnextday(), EGameError);
        EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");
        // The leagues are still there and still on their last day, and the failure leaves no
        // rankfile behind.
        ASSERT_TRUE(leagues[0]);
        EXPECT_EQ(leagues[0]->day, leaguedays - 1);
        EXPECT_EQ(leagues[1]->day, leaguedays - 1);
        EXPECT_TRUE(FindFiles("data/tmp/*.rank").empty());

        // With the folder removed and the file restored, the retry must end the season once,
        // naming the same last club.
        fs::remove_all(c.path);
        if (existed) AtomicWriteFile(c.path, bytes);
        const Tnextday retry = newsnextday();
        EXPECT_TRUE(retry.seasonended);
        EXPECT_EQ(retry.offer.lastteam, clean.offer.lastteam);
        EXPECT_EQ(fingerprint::difference(once, fingerprint::take()), "");
    }
}

TEST_F(NewsStep, TheSwapTakesTheExportedClubWithTheReplacedMoneyAndStayUndoesIt) {
    game(false);
    teams[7]->money = 1234;
    // The rankfile names club 7, so the offer is for club 7, along with its backup taken before
    // the swap.
    const Tswapoffer offer = [] {
        AtomicWriteFile("data/tmp/07.rank", "");
        return swapoffer();
    }();
    ASSERT_EQ(offer.lastteam, 7);
    const std::string replaced = backupfileimage(*teams[7]);

    // The newcomer's money differs from club 7's, and its members have careers, so the test can
    // tell what the swap keeps and what it clears.
    auto newcomer = club(3, 12);
    newcomer->name = "来訪";
    newcomer->money = 99;
    for (auto& p : newcomer->menber) p->career = "1*2*3";
    ForceDirectories("data/vs");
    savevsfile("data/vs/guest.dat", *newcomer, "よろしく");
    AtomicWriteFile("data/vs/broken.dat", "not a club");

    // swapclub returns the message saved in the club file. The name and members come from the
    // file, while the money stays club 7's own 1234.
    EXPECT_EQ(swapclub(7, "data/vs/guest.dat"), "よろしく");
    EXPECT_EQ(teams[7]->name, "来訪");
    EXPECT_EQ(teams[7]->money, 1234);
    EXPECT_EQ(teams[7]->menber.size(), 12u);
    // Each taken member loses its career and is given club number 7.
    for (const auto& p : teams[7]->menber) {
        EXPECT_TRUE(p->career.empty());
        EXPECT_EQ(p->team, 7);
    }
    for (const auto& p : teams[7]->youth) EXPECT_FALSE(p->career.empty()) << "youth keep their careers";

    const std::string swapped = backupfileimage(*teams[7]);
    // A broken file must throw with its path in the message. A missing file throws as well.
    // Neither failure changes club 7.
    try {
        swapclub(7, "data/vs/broken.dat");
        ADD_FAILURE() << "a broken club file was taken";
    } catch (const EGameError& e) {
        EXPECT_NE(std::string(e.what()).find("data/vs/broken.dat"), std::string::npos) << e.what();
    }
    EXPECT_EQ(backupfileimage(*teams[7]), swapped);
    EXPECT_THROW(swapclub(7, "data/vs/none.dat"), EGameError);
    EXPECT_EQ(backupfileimage(*teams[7]), swapped);

    // Staying writes the backup from the offer back, so club 7 returns to its image from before
    // the swap.
    stayclub(7, offer.backup);
    EXPECT_EQ(backupfileimage(*teams[7]), replaced);
}

TEST_F(NewsStep, ComputerClubsHireTheirDoctorsAllOrNone) {
    game(false);
    const std::vector<std::int32_t> prices{100, 300, 600};
    // money -> (level, money after)
    const std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> want{
        {450, {0, 350}}, {700, {1, 400}}, {2500, {2, 1900}}, {50, {0, -50}}, {2000, {2, 1400}}};
    // The map's keys in sorted order are 50, 450, 700, 2000 and 2500, and club c gets given[c %
    // 5], so club 0 gets 50.
    std::vector<std::int32_t> given;
    for (const auto& [m, r] : want) given.push_back(m);
    for (int c = 0; c < teamcount; ++c) teams[c]->money = given[c % given.size()];
    // The player's doctor level of 5 and his 50 must both stay.
    teams[0]->doctor = 5;
    hiredoctors(prices);
    EXPECT_EQ(teams[0]->doctor, 5) << "the player chooses his own";
    EXPECT_EQ(teams[0]->money, given[0]);
    for (int c = 1; c < teamcount; ++c) {
        // 450 takes row 1 at 100 and keeps 350. 50 also takes row 1 and ends at -50. 2500 and 2000
        // pay 600 for level 2.
        const auto [level, money] = want.at(given[c % given.size()]);
        EXPECT_EQ(teams[c]->doctor, level) << c;
        EXPECT_EQ(teams[c]->money, money) << c;
    }

    // A club that cannot pay without overflow: nobody has hired.
    for (int c = 0; c < teamcount; ++c) teams[c]->money = 500;
    // INT_MIN minus any price overflows, so club 15 cannot pay. Every other club's 500 must stay,
    // because no club may have hired.
    teams[15]->money = INT_MIN;
    const fingerprint::Tprint before = fingerprint::take();
    EXPECT_THROW(hiredoctors(prices), EGameError);
    EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");

    // Row 2 at 300 gives the player doctor level 1 and takes his 500 down to 200.
    decidedoctor(0, 2, 300);
    EXPECT_EQ(teams[0]->doctor, 1);
    EXPECT_EQ(teams[0]->money, 200);
    const fingerprint::Tprint hired = fingerprint::take();
    // Row 0, a negative price, computer club 15 and club number 20 are all refused, and none of
    // them changes the game.
    EXPECT_THROW(decidedoctor(0, 0, 10), EGameError);
    EXPECT_THROW(decidedoctor(0, 1, -1), EGameError);
    EXPECT_THROW(decidedoctor(15, 1, 10), EGameError);
    EXPECT_THROW(decidedoctor(20, 1, 10), EGameError);
    EXPECT_EQ(fingerprint::difference(hired, fingerprint::take()), "");
}

TEST_F(NewsStep, TransferNewsSortsByPriceAndKeepsThePlayersOwn) {
    const std::string path = "data/tmp/trade.txt";
    // Columns are the name, the old club, the price, the age, the new club, the old club number
    // and the new club number. Rows for 丙 and 戊 have no new club number.
    TStringList file({"名前,前,値,年,後,前番,後番", "甲,A,300,25,B,3,4", "乙,C,500,22,D,5,0", "丙,E,0,33,引退,0",
                      "丁,F,300,28,G,7,8", "戊,H,0,30,放出,9"});
    file.SaveToFile(path);
    TStringGrid grid;
    // Reading the trade news deletes the file. The rows come out by price from the highest, with 丁
    // before 甲 on 300.
    tradenews(grid, path);
    EXPECT_FALSE(FileExists(path));
    ASSERT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cells(0, 0), "名前");
    std::vector<std::string> order;
    for (int r = 1; r < grid.RowCount(); ++r) order.push_back(grid.Cells(0, r));
    EXPECT_EQ(order, (std::vector<std::string>{"乙", "丁", "甲", "丙", "戊"}));

    // Only 乙, who moves to club 0, and 丙, whose old club number is 0, are kept, and the call
    // returns true.
    EXPECT_TRUE(mytradenews(grid));
    order.clear();
    for (int r = 1; r < grid.RowCount(); ++r) order.push_back(grid.Cells(0, r));
    EXPECT_EQ(order, (std::vector<std::string>{"丙", "乙"}));

    // No trade file: the table stays, and without own moves nothing is left.
    TStringGrid other;
    other.SetRowCount(3);
    other.SetColCount(7);
    other.SetRowCommaText(1, "甲,A,300,25,B,3,4");
    // With the trade file gone the call throws and leaves the table as it was.
    EXPECT_THROW(tradenews(other, path), std::exception);
    EXPECT_EQ(other.RowCount(), 3);
    // The one data row left does not involve club 0, so only the header remains and the call
    // returns false.
    other.SetRowCount(2);
    EXPECT_FALSE(mytradenews(other));
    EXPECT_EQ(other.RowCount(), 1);
}

TEST_F(NewsStep, TheWeeklyInjuriesListTheOwnSquadThenItsReturners) {
    begin(18);  // enough members that nobody is made up from the name lists
    const std::size_t members = teams[0]->menber.size();
    std::size_t back = 0;
    // Injured players on 1 are the ones expected back in the squad this week.
    for (const auto& p : teams[0]->injured) back += p->injury == 1;
    TStringGrid grid;
    injuryweek(grid);
    int returners = 0, listed = 0, hurt = 0;
    for (int r = 1; r < grid.RowCount(); ++r) {
        returners += grid.Cells(12, r) == "復帰";
        listed += grid.Cells(12, r) != "復帰";
        hurt += grid.Cells(12, r) == "怪我";
    }
    // The squad loses each player marked 怪我 and gains each returner.
    EXPECT_EQ(teams[0]->menber.size(), members - hurt + back);
    EXPECT_EQ(returners, static_cast<int>(back));
    EXPECT_GE(listed, 11);
    // The returners are the last rows of the grid and the last members of the squad, in reverse
    // order from the bottom.
    for (int i = 0; i < returners; ++i)
        EXPECT_EQ(grid.Cells(1, grid.RowCount() - 1 - i), teams[0]->menber[teams[0]->lastmenber() - i]->name);

    // A draw that fails after club 19 has lost two players to injury: nobody's week is drawn.
    std::vector<int> draws{0, 0};
    // Two zeros, then draws of 100 up to 30 in all, then one draw that makes the week fail. The
    // fingerprint must show that the injuries drawn before it were undone.
    draws.resize(30, 100);
    draws.push_back(1 << 30);
    SetRandomScript(draws);
    const fingerprint::Tprint before = fingerprint::take();
    EXPECT_THROW(injuryweek(grid), EGameError);
    ClearRandomScript();
    EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");
}

TEST_F(NewsStep, TheComputerClubsPromoteTheirYouth) {
    game(false);
    // Setting every youth's ability to 900 makes each computer club promote all of its youth.
    for (auto& t : teams)
        for (auto& p : t->youth) p->ability.fill(900);
    const std::size_t ownyouth = teams[0]->youth.size();
    ASSERT_GT(ownyouth, 0u);
    const std::size_t members = teams[4]->menber.size(), youth = teams[4]->youth.size();
    youthtotop();
    EXPECT_EQ(teams[0]->youth.size(), ownyouth) << "the player promotes his own";
    for (int c = 1; c < teamcount; ++c) EXPECT_TRUE(teams[c]->youth.empty()) << c;
    // Club 4 gains exactly the youth it had, and the player's youth is left for him to promote.
    EXPECT_EQ(teams[4]->menber.size(), members + youth);
}

}  // namespace
