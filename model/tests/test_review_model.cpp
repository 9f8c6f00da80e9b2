/*
 * Works out the automatic line-up a second way, as a chain of sorts over the club's member table,
 * and checks that the club's own automenber puts the same players in the same order. Tablelineup
 * fills four score columns from the abilities, then hands out slot numbers pick by pick. A row
 * still holding " " in column 0 is unplaced.
 */
#include <algorithm>

#include "model/Ufunction.h"
#include "testsupport/PlayerFixture.h"
#include "platform/core/Numeric.h"

using Review = Tgamefolder;

namespace {

// The automatic line-up worked out on a member table with the table sorts, pick by pick.
class Tablelineup {
public:
    explicit Tablelineup(Tteam& club) : club_(club) {}

    std::vector<Tplayer*> run() {
        club_.menbergrid(g_, {2, 1});
        for (int r = 1; r < g_.RowCount(); ++r) {
            for (int c = 9; c <= 12; ++c) g_.Cells(c, r) = "0";
            // Only the sign of column 13 counts: for example 2 adds 5 to each of the seven
            // abilities, so abilities of 30 become 35, column 9 sums to 105 and column 10 to 175.
            const int cond = StrToInt(g_.Cells(13, r));
            const int adj = cond > 0 ? 5 : (cond < 0 ? -5 : 0);
            int a[7];
            for (int k = 0; k < 7; ++k) {
                a[k] = StrToInt(g_.Cells(2 + k, r)) + adj;
                g_.Cells(2 + k, r) = IntToStr(a[k]);
            }
            g_.Cells(9, r) = IntToStr(a[0] + a[1] + a[5]);
            g_.Cells(10, r) = IntToStr(a[0] + a[1] + a[2] + a[3] + a[4]);
            g_.Cells(11, r) = IntToStr(a[0] + a[2]);
            g_.Cells(12, r) = IntToStr(a[4] + a[6]);
        }
        colsort(g_, 10, true);
        pick(11, 0, false, true);
        pick(9, 4, true, true);
        colsort(g_, 1, true);
        colsort(g_, 0, false);
        pick(3, 3, true, true);
        colsort(g_, 3, false);
        colsortover(g_, 1, 1, true);
        colsort(g_, 0, false);
        // This slot is written onto the first row the last sort left, with no pick sorts of its
        // own.
        g_.Cells(0, 1) = "5";
        pick(5, 8, false, false);
        pick(10, 9, true, false);
        pick(2, 2, true, true);
        pick(9, 1, true, true);
        pick(2, 10, true, false);
        pick(12, 6, true, false);
        colsort(g_, 10, false);
        colsort(g_, 0, false);
        g_.Cells(0, 1) = "7";
        // These last two slots are given only while some row is still unplaced.
        if (unplacedleft()) pick(10, 11, true, false);
        if (unplacedleft()) pick(9, 12, true, true);
        colsort(g_, 0, true);
        std::vector<Tplayer*> out;
        // The final sort on column 0 leaves the rows in line-up order.
        for (int r = 1; r < g_.RowCount(); ++r) out.push_back(static_cast<Tplayer*>(g_.Objects(0, r)));
        return out;
    }

private:
    // Sorts by the key, then by column 1, or by column 3 over column 1 when grouped, then by
    // column 0; whichever row ends up first takes the slot number.
    void pick(int key, int slot, bool grouped, bool ascending) {
        colsort(g_, key, false);
        if (grouped)
            colsortover(g_, 3, 1, ascending);
        else
            colsort(g_, 1, ascending);
        colsort(g_, 0, false);
        g_.Cells(0, 1) = IntToStr(slot);
    }
    bool unplacedleft() {
        for (int r = 1; r < g_.RowCount(); ++r)
            if (g_.Cells(0, r) == " ") return true;
        return false;
    }

    Tteam& club_;
    TStringGrid g_;
};

}  // namespace

TEST_F(Review, AutomaticLineupMatchesTheTableSorts) {
    for (int n = 0; n < 300; ++n) {
        Tteam club(15 + n % 31, n % 3 == 0 ? 1 : 2, 4);
        // Squads of 11..18 with mixed form and motivation, so every adjustment and tie shows.
        while (static_cast<int>(club.menber.size()) > 11 + n % 8) club.delmenber(club.lastmenber());
        for (auto& p : club.menber) {
            p->form = Random(7) - 3;
            p->setmotivation(Random(5) * 10 - 20);
            if (n % 5 == 0) p->ability.fill(20 + Random(3));
        }
        std::vector<Tplayer*> expected = Tablelineup(club).run();
        club.automenber();
        std::vector<Tplayer*> got;
        for (const auto& p : club.menber) got.push_back(p.get());
        ASSERT_EQ(got, expected) << "club " << n;
    }
}
