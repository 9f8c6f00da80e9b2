// The game's one fingerprint (testsupport/Fingerprint.h) sees a change of any field of the
// season manager, a club, each list of players, a division and the open market, of the
// generator and of any working file, and says which item changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"
#include "platform/core/Random.h"
#include "testsupport/Fields.h"
#include "testsupport/MarketPrint.h"
#include "testsupport/RecordFixture.h"
#include "testsupport/SeasonRun.h"

namespace {

namespace fs = std::filesystem;

// Whether a difference names the item `key` (its value or its player's name follows).
bool names(const std::string& difference, const std::string& key) {
    // Requires a ':' or ' ' right after the key, so the key "teams[3].m" never matches
    // "teams[3].money". Both "trade.week: 1 -> 2" and "teams[2].menber[1].age (name): …" do match
    // their keys.
    return difference.starts_with(key) && difference.size() > key.size() &&
           (difference[key.size()] == ':' || difference[key.size()] == ' ');
}

class Fingerprint : public ::testing::Test {
protected:
    // Each test runs in its own game folder named by the process id, and the current directory is
    // kept so TearDown can return to it before removing the folder.
    void SetUp() override {
        previous_ = GetCurrentDir();
        folder_ = seasonrun::gamefolder("soccer-fingerprint-" + std::to_string(getpid()));
        recordfixture::game(true);
        // Writes a history file into data/tmp so the working-file cases have a file to change.
        TStringList(recordfixture::history()).SaveToFile("data/tmp/history.txt");
        // A fixed seed makes the generator's draws, and so the prints, repeat from run to run.
        SetRandSeed(31);
    }
    void TearDown() override {
        // The game state is freed before the folder it was loaded from is removed.
        freegamestate();
        SetCurrentDir(previous_);
        fs::remove_all(folder_);
    }

    // Changes each field of `f` in turn: the print must change at that field's item and
    // come back when the field does. Gives the names of the fields walked.
    template <class Fields>
    static std::vector<std::string> everyfield(Fields& f, const std::string& prefix) {
        std::vector<std::string> walked;
        fields::each(f, [&](std::string_view name, auto& v) {
            const std::string key = prefix + "." + std::string(name);
            // A fresh print is taken for each field, so a field altered earlier but already put
            // back does not show in the difference.
            const fingerprint::Tprint before = fingerprint::take();
            const auto kept = v;
            fields::alter(v);
            const std::string changed = fingerprint::difference(before, fingerprint::take());
            EXPECT_TRUE(names(changed, key)) << key << ": " << changed;
            v = kept;
            EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "") << key;
            walked.emplace_back(name);
        });
        return walked;
    }

    fs::path folder_;
    std::string previous_;
};

bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST_F(Fingerprint, EveryFieldOfTheManagerTheClubsTheirPlayersTheDivisionsAndTheMarketIsSeen) {
    // The cast to the fields base limits the walk to the manager's plain fields. The checks on the
    // returned names confirm that the walk reached fields such as season and div1list.
    const auto manager = everyfield(static_cast<Tleaguekanrifields&>(*leaguekanri), "leaguekanri");
    EXPECT_TRUE(has(manager, "season") && has(manager, "div1list")) << "the manager's fields are walked";

    const auto club = everyfield(static_cast<Tteamfields&>(*teams[3]), "teams[3]");
    EXPECT_TRUE(has(club, "money") && has(club, "emblem") && has(club, "coach")) << "the club's fields are walked";

    const struct {
        Tplayerlist* list;
        std::size_t at;
        const char* prefix;
    } players[] = {{&teams[3]->menber, 2, "teams[3].menber[2]"},
                   {&teams[3]->youth, 1, "teams[3].youth[1]"},
                   {&teams[3]->injured, 0, "teams[3].injured[0]"}};
    for (const auto& [list, at, prefix] : players) {
        SCOPED_TRACE(prefix);
        // ASSERT rather than EXPECT, because indexing `at` in a shorter list would be out of
        // range.
        ASSERT_GT(list->size(), at);
        const auto player = everyfield(static_cast<Tplayerfields&>(*(*list)[at]), prefix);
        for (const char* f : {"age", "career", "ability", "exp", "growth", "formchange", "formbound"})
            EXPECT_TRUE(has(player, f)) << f << " is walked";
    }

    const auto division = everyfield(static_cast<Tleaguefields&>(*leagues[1]), "leagues[1]");
    EXPECT_TRUE(has(division, "schedule") && has(division, "goalranklist")) << "the division's fields are walked";

    // The market is made directly, without tradeopen, just so its fields appear in the print and
    // can be walked.
    trade = owntrade(new Ttrade());
    const auto market = everyfield(static_cast<Ttradefields&>(*trade), "trade");
    EXPECT_TRUE(has(market, "week") && has(market, "offerlist") && has(market, "bestplayer"))
        << "the market's fields are walked";
}

TEST_F(Fingerprint, ThePlayerListsTheMarketTheGeneratorAndTheWorkingFilesAreSeen) {
    // Changes are never undone between cases; each difference is taken against a print made just
    // before that case, so earlier changes do not show.
    trade = owntrade(new Ttrade());
    const struct {
        const char* what;
        std::function<void()> change;
        const char* item;  // the item the difference names
    } cases[] = {
        {"a member leaves", [] { teams[5]->menber.pop_back(); }, "teams[5].menber.size"},
        {"two members change places", [] { std::swap(teams[5]->menber[0], teams[5]->menber[1]); }, "teams[5].menber[0].name"},
        {"a division ends", [] { leagues[0].reset(); }, "leagues[0].table"},
        {"the market's week", [] { ++trade->week; }, "trade.week"},
        {"a free agent ages", [] { ++trade->freeplayer[4]->age; }, "trade.freeplayer[4].age"},
        {"a club's offer", [] { trade->offerlist[7].Add("03,004"); }, "trade.offerlist"},
        {"the market's table", [] { trade->tlist = std::make_unique<TStringGrid>(); }, "trade.tlist"},
        {"the market closes", [] { trade.reset(); }, "trade.nowteam"},
        {"a draw of the generator", [] { Random(10); }, "RandSeed"},
        {"a working file changes", [] { AtomicWriteFile("data/tmp/history.txt", "季\r\n"); }, "data/tmp/history.txt"},
        {"a working file is made", [] { AtomicWriteFile("data/tmp/goal0", ""); }, "files"},
        {"a folder of kept names stays", [] { ForceDirectories("data/.tmpkeepAb12Cd"); }, "files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fingerprint::Tprint before = fingerprint::take();
        c.change();
        const std::string changed = fingerprint::difference(before, fingerprint::take());
        EXPECT_TRUE(names(changed, c.item)) << changed;
        // The "market closes" case resets `trade`, so a fresh market is made for the cases after
        // it.
        if (!trade) trade = owntrade(new Ttrade());
    }
}

// The first difference says what changed, in a form a failing test can be read by.
TEST_F(Fingerprint, TheDifferenceNamesThePlayerAndShowsALongValueWhereItParts) {
    // `before` is reused after the age is put back, so the emblem's pixel is the only difference
    // left.
    fingerprint::Tprint before = fingerprint::take();
    teams[2]->menber[1]->age += 1;
    const std::string name = teams[2]->menber[1]->name;
    const std::string age = std::to_string(teams[2]->menber[1]->age);
    EXPECT_EQ(fingerprint::difference(before, fingerprint::take()),
              "teams[2].menber[1].age (" + name + "): " + std::to_string(teams[2]->menber[1]->age - 1) + " -> " + age);

    teams[2]->menber[1]->age -= 1;
    // The pixel set to RGBColor(1, 2, 3) must show as the bytes 010203 in the shortened value.
    teams[2]->emblem.SetPixel(11, 11, RGBColor(1, 2, 3));
    const std::string changed = fingerprint::difference(before, fingerprint::take());
    EXPECT_TRUE(changed.starts_with("teams[2].emblem (クラブ2) from byte ")) << changed;
    // A long value is cut to the part around the changed byte, keeping the whole difference under
    // 200 characters.
    EXPECT_LT(changed.size(), 200u) << "only the part around the change is shown";
    EXPECT_NE(changed.find("010203"), std::string::npos) << changed;
}

}  // namespace
