// The transfer window's steps without a display: each step that fails leaves the game, the
// market and data/tmp as they were, and the same step done again gives the game in which
// it ran once; the market list's filters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Error.h"
#include "platform/core/Numeric.h"
#include "transfer/Utradeweek.h"
#include "testsupport/Fields.h"
#include "testsupport/SeasonRun.h"
#include "transfer/tests/tradestate.h"

namespace {

namespace fs = std::filesystem;

enum Tstepat { atopen, atweekstart, atoffers, atjudge, atmoves, atclose };

// A cause of failure at one step of the first week: made before it, taken away after.
struct Tfailure {
    const char* name;
    Tstepat at;
    std::function<void()> make, mend;
};

bool sheetfails = false;

void hide(const char* path) { fs::rename(path, std::string(path) + ".away"); }
void unhide(const char* path) { fs::rename(std::string(path) + ".away", path); }

class Tradeweek : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = GetCurrentDir();
        folder_ = seasonrun::gamefolder("soccer-tradeweek-" + std::to_string(getpid()));
    }
    void TearDown() override {
        freegamestate();
        SetCurrentDir(previous_);
        fs::remove_all(folder_);
    }

    // A seeded new game whose player's club has a member every computer club wants, so
    // that his answer sheets open; then the whole window. The game after every step, and
    // the views the steps filled, in order.
    std::vector<fingerprint::Tprint> playwindow(const std::vector<Tfailure>& failures = {}) {
        SetRandSeed(20261216);
        seasonrun::newgame();
        Tplayer& star = *teams[0]->getmenber(5);
        star.ability.fill(89);
        star.atktype = 6;
        star.age = 20;
        star.peakage = 27;
        star.value = 10;
        sheetfails = false;
        int answered = 0;

        std::vector<fingerprint::Tprint> after;
        TStringGrid view, recommended;
        auto step = [&](Tstepat at, const std::function<void()>& run) {
            for (const Tfailure& f : failures)
                if (f.at == at && (at == atopen || at == atclose || trade->week == 1)) {
                    f.make();
                    const fingerprint::Tprint before = gamenow();
                    EXPECT_THROW(run(), std::exception) << f.name;
                    EXPECT_EQ(fingerprint::difference(before, gamenow()), "") << f.name;
                    f.mend();
                }
            run();
            after.push_back(gamenow({&view, &recommended}));
        };
        step(atopen, [] { tradeopen(); });
        trade->answersheet = [&](std::int32_t, std::int32_t) {
            if (sheetfails) throw EGameError("the answer sheet cannot be opened");
            ++answered;
        };
        Ttradestep reached = tsweekready;
        while (reached != tslastmoved) {
            step(atweekstart, [&] { tradeweekstart(recommended); });
            step(atoffers, [&] { tradeoffers(view); });
            step(atjudge, [&] { tradejudge(); });
            step(atmoves, [&] { reached = trademoves(view); });
        }
        step(atclose, [] { tradeclose(); });
        EXPECT_GT(answered, 0);
        return after;
    }

    std::string previous_;
    fs::path folder_;
};

TEST_F(Tradeweek, AFailedStepChangesNothingAndTheRetryDoesItOnce) {
    const std::vector<fingerprint::Tprint> once = playwindow();
    ASSERT_EQ(once.size(), 14u);  // open, 3 x 4 steps, close
    // Each at its own step, so one window meets them all.
    const std::vector<Tfailure> failures = {
        {"the trade header is missing", atopen, [] { hide("data/trade.txt"); }, [] { unhide("data/trade.txt"); }},
        {"an answer sheet cannot open", atjudge, [] { sheetfails = true; }, [] { sheetfails = false; }},
        {"the trade file is missing at the moves", atmoves, [] { hide(tradefilename); }, [] { unhide(tradefilename); }},
        {"the formations are missing", atclose, [] { hide("data/formation.txt"); },
         [] { unhide("data/formation.txt"); }},
    };
    const std::vector<fingerprint::Tprint> retried = playwindow(failures);
    ASSERT_EQ(retried.size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i) EXPECT_EQ(fingerprint::difference(once[i], retried[i]), "") << "after step " << i;
}

// A step that changes any one part of the market and fails leaves it as it was. The plain
// fields are walked, so a field added later and missed by the window's snapshot fails
// here by name; the tables and the pool the market owns are changed one by one.
TEST_F(Tradeweek, AFailedStepThatChangedAnyPartOfTheMarketIsPutBack) {
    SetRandSeed(5);
    seasonrun::newgame();
    tradeopen();
    TStringGrid recommended;
    tradeweekstart(recommended);
    ASSERT_TRUE(trade->tlist && trade->tlist->RowCount() > 1);
    const fingerprint::Tprint before = gamenow();
    const auto failed = [&](const std::string& what, const std::function<void()>& change) {
        EXPECT_THROW(tradeallornothing([&] {
                         change();
                         throw EGameError("data/tmp/trade.txt に書き込めません");
                     }),
                     EGameError)
            << what;
        EXPECT_EQ(fingerprint::difference(before, gamenow()), "") << what;
    };
    fields::each(static_cast<Ttradefields&>(*trade),
                 [&](std::string_view name, auto& v) { failed(std::string(name), [&] { fields::alter(v); }); });
    failed("a cell of the week's market", [] { trade->tlist->Cells(mcname, 1) += "x"; });
    failed("a free agent", [] { ++trade->freeplayer[3]->age; });
    failed("one more free agent", [] { trade->freeadd(std::make_unique<Tplayer>(1, 6, freeagentclub)); });
    failed("the offer table", [] { trade->offerall = std::make_unique<TStringList>(); });
    failed("the moves", [] { trade->movelist = std::make_unique<TStringList>(); });
    failed("the candidates", [] { trade->buylist = std::make_unique<TStringGrid>(); });
}

TEST_F(Tradeweek, StepsNeedTheirMarket) {
    SetRandSeed(1);
    seasonrun::newgame();
    TStringGrid g;
    EXPECT_THROW(tradeweekstart(g), EGameError);
    EXPECT_THROW(trademoves(g), EGameError);
    EXPECT_THROW(tradeclose(), EGameError);
    tradeopen();
    EXPECT_THROW(tradeopen(), EGameError);  // one market at a time
}

// ---- the market list ---------------------------------------------------------------------

TEST_F(Tradeweek, TheFiltersCutTheListToWhatTheyAskAndNoMore) {
    SetRandSeed(7);
    seasonrun::newgame();
    tradeopen();
    TStringGrid recommended;
    tradeweekstart(recommended);
    TStringGrid all;
    marketlist(all);
    ASSERT_GT(all.RowCount(), 20);
    EXPECT_EQ(all.FixedRows(), 1);
    for (int r = 1; r < all.RowCount(); ++r) {
        EXPECT_NE(all.Cells(mcclub, r), "00");  // never his own players
        EXPECT_LE(StrToInt(all.Cells(mcvalue, r)), teams[0]->money);
    }

    struct Tcase {
        const char* name;
        Tmarketfilter filter;
        std::function<bool(const TStringGrid&, int)> keeps;
    };
    Tmarketfilter fw, left, young, fast, all4;
    fw.atktype = "FW";
    left.leg = "L";
    young.maxage = 24;
    fast.minability[0] = 60;
    all4.atktype = "CB";
    all4.leg = "R";
    all4.maxage = 30;
    all4.minability[1] = 40;
    const Tcase cases[] = {
        {"nothing", Tmarketfilter{}, [](const TStringGrid&, int) { return true; }},
        {"forwards", fw, [](const TStringGrid& g, int r) { return g.Cells(3, r) == "FW"; }},
        {"left foot", left, [](const TStringGrid& g, int r) { return g.Cells(11, r) == "L"; }},
        {"24 or younger", young, [](const TStringGrid& g, int r) { return StrToInt(g.Cells(2, r)) <= 24; }},
        {"speed 60 or more", fast, [](const TStringGrid& g, int r) { return StrToInt(g.Cells(4, r)) >= 60; }},
        {"all at once", all4,
         [](const TStringGrid& g, int r) {
             return g.Cells(3, r) == "CB" && g.Cells(11, r) == "R" && StrToInt(g.Cells(2, r)) <= 30 &&
                    StrToInt(g.Cells(5, r)) >= 40;
         }},
    };
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.name);
        std::multiset<std::string> want, got;
        for (int r = 1; r < all.RowCount(); ++r)
            if (c.keeps(all, r)) want.insert(all.RowCommaText(r));
        TStringGrid cut;
        marketfilter(cut, c.filter);
        for (int r = 1; r < cut.RowCount(); ++r) got.insert(cut.RowCommaText(r));
        EXPECT_EQ(got, want);
        // Row 0 stays the one fixed row over what is left.
        EXPECT_EQ(cut.FixedRows(), cut.RowCount() > 1 ? 1 : 0);
    }
    // A cut by age comes youngest first, the ability cuts strongest first.
    TStringGrid cut;
    marketfilter(cut, young);
    for (int r = 2; r < cut.RowCount(); ++r) EXPECT_LE(StrToInt(cut.Cells(2, r - 1)), StrToInt(cut.Cells(2, r)));
    marketfilter(cut, fast);
    for (int r = 2; r < cut.RowCount(); ++r) EXPECT_GE(StrToInt(cut.Cells(4, r - 1)), StrToInt(cut.Cells(4, r)));
}

}  // namespace
