// The player's own offer list as the sheets and the window change it, the market's
// number, and the hooks that run before the game state is freed.
#include "transfer/tests/tradefixture.h"

#include "platform/core/Error.h"

using OwnOffers = Ttradefolder;

TEST_F(OwnOffers, AFourthOfferReplacesThePriorityThreeOneAndNoPlayerIsListedTwice) {
    TStringList& own = engine->offerlist[0];
    EXPECT_TRUE(engine->offeradd("03,005"));
    EXPECT_TRUE(engine->offeradd("99,001"));
    EXPECT_TRUE(engine->offeradd("07,010"));
    EXPECT_FALSE(engine->offeradd("99,001"));  // a second sheet of the same player
    EXPECT_EQ(own.Lines(), (std::vector<std::string>{"03,005", "99,001", "07,010"}));
    EXPECT_TRUE(engine->offeradd("12,000"));
    EXPECT_EQ(own.Lines(), (std::vector<std::string>{"03,005", "99,001", "12,000"}));
    EXPECT_FALSE(engine->offeradd("03,005"));  // full list, already listed: nothing dropped
    EXPECT_EQ(own.Count(), 3);

    EXPECT_TRUE(engine->offerdel("03,005"));  // withdrawing priority 1 moves the others up
    EXPECT_EQ(own.Lines(), (std::vector<std::string>{"99,001", "12,000"}));
    EXPECT_FALSE(engine->offerdel("03,005"));
    EXPECT_THROW(engine->offeradd("3,5"), EGameError);
    EXPECT_EQ(own.Count(), 2);
}

TEST_F(OwnOffers, SwappingTwoOffersExchangesTheirPriorities) {
    for (const char* k : {"01,000", "02,000", "03,000"}) engine->offeradd(k);
    engine->offerswap(2, 0);
    EXPECT_EQ(engine->offerlist[0].Lines(), (std::vector<std::string>{"03,000", "02,000", "01,000"}));
    EXPECT_THROW(engine->offerswap(0, 3), EGameError);
    EXPECT_THROW(engine->offerswap(-1, 0), EGameError);
    EXPECT_EQ(engine->offerlist[0].Lines(), (std::vector<std::string>{"03,000", "02,000", "01,000"}));
}

TEST_F(OwnOffers, EveryMarketHasANumberOfItsOwn) {
    Ttrade second;
    EXPECT_NE(second.serial, engine->serial);
    EXPECT_GT(second.serial, engine->serial);
}

namespace {
int hookruns = 0;
bool clubsstillthere = false;
void counthook() {
    ++hookruns;
    clubsstillthere = teams[0] != nullptr;
}
}  // namespace

TEST_F(OwnOffers, StateHooksRunOnceEachBeforeAnythingIsFreed) {
    addgamestatehook(counthook);
    addgamestatehook(counthook);
    hookruns = 0;
    freegamestate();
    EXPECT_EQ(hookruns, 1);
    EXPECT_TRUE(clubsstillthere);
    EXPECT_EQ(teams[0], nullptr);
}
