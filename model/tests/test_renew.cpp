// The yearly squad renewal: retirements, releases, leaving youth, new youth, the refill.
#include <algorithm>
#include <filesystem>

#include "testsupport/Fingerprint.h"
#include "testsupport/PlayerFixture.h"
#include "platform/core/Error.h"
#include "platform/core/TStringList.h"

namespace {

const char* const kTradeHeader = "移籍元,選手,金額,→,移籍先,元,先";

class Renew : public Tgamefolder {
protected:
    void SetUp() override {
        Tgamefolder::SetUp();
        writelines(folder_ / "data/tmp/trade.txt", {kTradeHeader});
    }

    // A club of `members` fit players of ability 30 (sum 210), aged at their peak, with
    // teaching values 0.
    static std::unique_ptr<Tteam> club(int teamno, int members) {
        auto c = std::make_unique<Tteam>(teamno);
        c->name = "Club" + std::to_string(teamno);
        for (int i = 0; i < members; ++i) {
            auto p = makeplain(i % 7, 30, teamno);
            p->name = "M" + std::to_string(i);
            p->age = 25;
            p->peakage = 25;
            c->menber.push_back(std::move(p));
        }
        return c;
    }

    static std::vector<std::string> tradelines() {
        TStringList l;
        l.LoadFromFile("data/tmp/trade.txt");
        return l.Lines();
    }

    static bool has(const Tteam& c, const Tplayer* p) {
        return std::any_of(c.menber.begin(), c.menber.end(), [&](const auto& m) { return m.get() == p; });
    }
};

// Sets the abilities so that they sum to `sum` (each within 10..89).
void setsum(Tplayer& p, int sum) {
    p.ability.fill(10);
    int rest = sum - 70;
    for (auto& a : p.ability) {
        const int add = std::min(rest, 79);
        a += add;
        rest -= add;
    }
    p.worthchange(0);
}

}  // namespace

// Retirement: more than four years past the peak and an ability sum below
// max(teach sum div 2, 100).
TEST_F(Renew, RetirementRule) {
    struct Case {
        int pastpeak, sum, teachsum;
        bool retires;
    } const cases[] = {
        {4, 70, 0, false},                          // exactly four years past: never
        {5, 99, 0, true},                           // threshold 100
        {5, 100, 0, false},   {5, 99, 150, true},   // half of 150 is 75: still 100
        {5, 100, 150, false}, {5, 119, 240, true},  // threshold 120
        {5, 120, 240, false}, {9, 300, 0, false},   // strong veterans stay
    };
    for (const Case& c : cases) {
        auto t = club(3, 12);
        t->teach.fill(c.teachsum / 7);
        t->teach[6] += c.teachsum % 7;
        Tplayer& vet = *t->menber[11];
        vet.age = 30 + c.pastpeak;
        vet.peakage = 30;
        setsum(vet, c.sum);
        const Tplayer* veteran = &vet;
        Tplayerlist pool;
        writelines(folder_ / "data/tmp/trade.txt", {kTradeHeader});
        t->teamrenew(pool);
        const bool expect = c.retires;
        EXPECT_EQ(!has(*t, veteran), expect) << c.pastpeak << " " << c.sum << " " << c.teachsum;
        EXPECT_TRUE(pool.empty());
        std::vector<std::string> want{kTradeHeader};
        if (expect) want.push_back("Club3,M11,0,－>,引退,3");
        EXPECT_EQ(tradelines(), want);
        EXPECT_GE(t->menber.size(), 11u);
    }
}

// Lines go high index first; a retiring player who also wants to leave only retires;
// released players join the pool with club number 99; stayers are revalued.
TEST_F(Renew, ReleasesRetirementsAndLines) {
    auto t = club(7, 14);
    t->menber[3]->setmotivation(-40);   // motivation 10: value 0, released
    t->menber[12]->age = 40;            // retires
    t->menber[12]->setmotivation(-45);  // and wants to leave: only the retirement
    setsum(*t->menber[12], 80);
    t->menber[13]->setmotivation(-45);  // released
    const Tplayer* r3 = t->menber[3].get();
    const Tplayer* r13 = t->menber[13].get();
    Tplayer& stay = *t->menber[5];
    stay.worth = 1001;

    Tplayerlist pool;
    pool.push_back(makeplain(0, 40, 99));  // the pool already holds players
    t->teamrenew(pool);

    EXPECT_EQ(tradelines(), (std::vector<std::string>{kTradeHeader, "Club7,M13,0,→,退団,7", "Club7,M12,0,－>,引退,7",
                                                      "Club7,M3,0,→,退団,7"}));
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_EQ(pool[1].get(), r13);
    EXPECT_EQ(pool[2].get(), r3);
    for (const auto& p : pool) EXPECT_EQ(p->team, 99);
    EXPECT_EQ(stay.worth, 90 + 3 * 45 + 500);  // revalued from abilities 30
    EXPECT_EQ(t->menber.size(), 11u);
    for (const auto& m : t->menber) EXPECT_EQ(m->team, 7);
}

// Youth players of 21 or more leave for the pool (motivation 0, club 99, no line); 20 stays.
TEST_F(Renew, OverAgeYouthLeave) {
    auto t = club(4, 11);
    for (int age : {21, 20, 23, 19}) {
        auto y = makeplain(1, 10, 4);
        y->age = age;
        y->name = "Y" + std::to_string(age);
        t->youth.push_back(std::move(y));
    }
    Tplayerlist pool;
    t->teamrenew(pool);
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool[0]->name, "Y23");  // walked from the last index down
    EXPECT_EQ(pool[1]->name, "Y21");
    for (const auto& p : pool) {
        EXPECT_EQ(p->motivation, 0);
        EXPECT_EQ(p->value, 0);
        EXPECT_EQ(p->team, 99);
    }
    // Y19 moved into the first gap, Y20 stays, two new youth players follow.
    ASSERT_EQ(t->youth.size(), 4u);
    EXPECT_EQ(t->youth[0]->name, "Y19");
    EXPECT_EQ(t->youth[1]->name, "Y20");
    for (const auto& y : t->youth) EXPECT_EQ(y->team, 4);
    EXPECT_EQ(tradelines(), std::vector<std::string>{kTradeHeader});
}

// The refill promotes the best youth by ability sum after the two new ones are made;
// ties go to the youth player earlier in the list. With teaching values 0 every new
// youth player has every ability 10 (sum 70).
TEST_F(Renew, RefillPromotesTheBestYouth) {
    struct Case {
        int first, second;  // sums of the two youth players already there
        const char* promoted;
    } const cases[] = {{70, 70, "A"}, {70, 80, "B"}, {90, 80, "A"}};
    for (const Case& c : cases) {
        auto t = club(2, 11);
        t->menber[0]->age = 40;  // retires: ten members left
        setsum(*t->menber[0], 70);
        for (auto [n, s] : {std::pair{"A", c.first}, std::pair{"B", c.second}}) {
            auto y = makeplain(2, 10, 2);
            y->name = n;
            y->age = 17;
            setsum(*y, s);
            t->youth.push_back(std::move(y));
        }
        Tplayerlist pool;
        t->teamrenew(pool);
        ASSERT_EQ(t->menber.size(), 11u);
        EXPECT_EQ(t->menber.back()->name, c.promoted);
        EXPECT_EQ(t->youth.size(), 3u);
        for (const auto& y : t->youth) EXPECT_NE(y->name, c.promoted);
    }
    // Many retirements: the youth list is refilled one at a time and never left empty.
    auto t = club(2, 11);
    for (int i = 0; i < 5; ++i) {
        t->menber[i]->age = 40;
        setsum(*t->menber[i], 70);
    }
    Tplayerlist pool;
    t->teamrenew(pool);
    EXPECT_EQ(t->menber.size(), 11u);
    EXPECT_EQ(t->youth.size(), 1u);
    for (const auto& m : t->menber) EXPECT_EQ(m->team, 2);
}

// Without a trade file nothing is renewed: not the club, not the pool, and with the
// whole-league renewal not one club.
TEST_F(Renew, MissingTradeFileChangesNothing) {
    std::filesystem::remove(folder_ / "data/tmp/trade.txt");
    for (int c = 0; c < teamcount; ++c) teams[c] = club(c, 12);
    // Club 5 has one to retire, one to release and a youth who leaves.
    Tteam& t = *teams[5];
    t.menber[11]->age = 40;
    setsum(*t.menber[11], 70);
    t.menber[3]->setmotivation(-45);
    t.youth.push_back(makeplain(0, 10, 5));
    t.youth.back()->age = 22;
    Tplayerlist pool;
    const fingerprint::Tprint before = fingerprint::take();
    EXPECT_THROW(t.teamrenew(pool), EGameError);
    EXPECT_EQ(fingerprint::difference(before, fingerprint::take()), "");
    EXPECT_TRUE(pool.empty());

    teams[5] = club(5, 12);
    teams[0]->menber[11]->age = 40;
    setsum(*teams[0]->menber[11], 70);
    const fingerprint::Tprint all = fingerprint::take();
    EXPECT_THROW(teamrenewall(pool), EGameError);
    EXPECT_EQ(fingerprint::difference(all, fingerprint::take()), "");
    EXPECT_TRUE(pool.empty());

    // With the file in place every club is renewed once, in club order.
    writelines(folder_ / "data/tmp/trade.txt", {kTradeHeader});
    teams[19]->menber[0]->age = 40;
    setsum(*teams[19]->menber[0], 70);
    teamrenewall(pool);
    EXPECT_EQ(tradelines(),
              (std::vector<std::string>{kTradeHeader, "Club0,M11,0,－>,引退,0", "Club19,M0,0,－>,引退,19"}));
    for (int c = 0; c < teamcount; ++c) {
        EXPECT_GE(teams[c]->menber.size(), 11u);
        EXPECT_EQ(teams[c]->youth.size(), 2u);
    }
}
