// The tactics window before a match (positions, markers, formation files, the coach, the
// attack preview) and as the 320-wide panel beside a live match (swaps, the substitution).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/GameFolder.h"
#include "match/Ftactics.h"
#include "match/Umatch.h"
#include "transfer/Fplayer.h"
#include "match/tests/formationcases.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/Random.h"

namespace {

namespace fs = std::filesystem;

// Collects the raw member pointers in list order, so a line-up can be compared before and after
// without taking ownership.
std::vector<Tplayer*> order(const Tteam& club) {
    std::vector<Tplayer*> v;
    for (const auto& p : club.menber) v.push_back(p.get());
    return v;
}

// Binary mode keeps the "\r\n" line end intact. If the file cannot be opened, the stream yields
// nothing and the result is an empty string.
std::string readbytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode writes the bytes unchanged and replaces whatever the file held.
void writebytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Markers sit 6 pixels left of and above their position point, so the corner plus 6 gives back the
// stored point.
TPoint corner(const TLabel* l) { return {l->Left(), l->Top()}; }

// Every test starts from the same two teams, 0 and 1, each built with automenber and
// formationload. Team 0 is the club the window edits; both sides go into the match in
// TacticsInMatch.
class Tactics : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        // Fixing the seed before the teams are built keeps any random choice in them the same from
        // run to run.
        SetRandSeed(1818);
        for (int n : {0, 1}) {
            teams[n] = std::make_unique<Tteam>(5, 1, n);
            teams[n]->automenber();
            teams[n]->formationload();
        }
    }
    void TearDown() override {
        // TearDown drops the match hooks, some of which capture the fixture, so none outlives it.
        resettacticsmatch();
        GameFolderTest::TearDown();
    }

    Tteam& club() { return *teams[0]; }

    // The window over the prepared main screen: no border, back only closes.
    Ttactics* open(bool border = false) {
        // Stored in the form variable; tests read it as null to learn that the window has closed.
        tactics = new Ttactics();
        if (!border) tactics->SetBorderStyle(fbsNone);
        tactics->Show();
        PumpEvents();
        return tactics;
    }

    // The list row that shows p.
    static int rowof(Ttactics* w, const Tplayer* p) {
        // Row 0 is the header. The member's pointer is kept as the object of column 0 in each row.
        for (int r = 1; r < w->menberlist->RowCount(); ++r)
            if (w->menberlist->Objects(0, r) == p) return r;
        // It falls back to row 1 so the test goes on after recording the failure.
        ADD_FAILURE() << "not in the list";
        return 1;
    }

    // Right click on marker k with the row of p selected.
    void assign(Ttactics* w, const Tplayer* p, int k) { assign(w, rowof(w, p), k); }
    // Right click on marker k with list row r selected.
    void assign(Ttactics* w, int row, int k) {
        // The right click gives marker k's position to the member in the selected row.
        w->menberlist->SetRow(row);
        MouseDownAt(w->marker[k], 6, 6, mbRight);
        MouseUpAt(w->marker[k], 6, 6, mbRight);
    }

    // Drags marker k with the mouse to the picture's point (x, y).
    void drag(Ttactics* w, int k, int x, int y) {
        TLabel* m = w->marker[k];
        // The press lands on the marker's centre. The move and the release are given relative to
        // the marker, so subtracting its corner reaches the picture point (x, y).
        MouseDownAt(m, 6, 6);
        MouseMoveAt(m, x - m->Left(), y - m->Top());
        MouseUpAt(m, x - m->Left(), y - m->Top());
    }

    // Only plain message boxes are counted, not dialogs or errors.
    std::vector<std::string> messages() const { return boxes.Texts(bkMessage); }
};

// ---- showing -----------------------------------------------------------------------------

TEST_F(Tactics, ShowsTheMembersWithTheFirstThirteenHoldingTheirPositions) {
    // Form values +3 and -3 make one member's condition positive and another's negative, giving
    // both row colours in the picture.
    club().menber[1]->form = 3;   // in form: magenta
    club().menber[2]->form = -3;  // out of form: teal
    Ttactics* w = open(true);
    // A selected row is set only so that it appears in the rendered picture.
    w->menberlist->SetRow(3);
    ASSERT_TRUE(RenderToPng(w, ScreenPath("tactics_before.png")));
    // Column 12 shows the condition; row 2 holds member 1.
    EXPECT_EQ(w->menberlist->Cells(12, 2), IntToStr(club().menber[1]->condition()));
    EXPECT_GT(club().menber[1]->condition(), 0);
    EXPECT_LT(club().menber[2]->condition(), 0);
    EXPECT_EQ(w->Caption(), "戦術");
    EXPECT_EQ(w->Width(), 660);
    // 19 rows are the header plus 18 members; 340 is the width with a scroll bar.
    EXPECT_EQ(w->menberlist->RowCount(), 19);
    EXPECT_EQ(w->menberlist->ColCount(), 14);
    EXPECT_EQ(w->menberlist->Width(), 340);
    for (int r = 1; r <= 18; ++r) {
        // Column 0 numbers the first 13 members 01..13 and leaves reserves blank. Column 13 keeps
        // each member's 0-based index, "000".."017", which ties a row to its member after sorting.
        EXPECT_EQ(w->menberlist->Cells(0, r), r <= 13 ? Format("%.2d", r) : " ") << r;
        EXPECT_EQ(w->menberlist->Objects(0, r), club().menber[r - 1].get());
        EXPECT_EQ(w->menberlist->Cells(13, r), Format("%.3d", r - 1));
    }
    for (int k = 0; k < 13; ++k) {
        EXPECT_TRUE(w->marker[k]->Visible());
        EXPECT_EQ(w->namelabel[k]->Caption(), club().menber[k]->name);
    }
    for (int i = 1; i <= 10; ++i) {
        // Member 1 at pos (100, 200) would put its marker corner at (94, 194) and its name at (94,
        // 209), 15 below the marker.
        EXPECT_EQ(corner(w->marker[i]), (TPoint{club().pos[i].X - 6, club().pos[i].Y - 6})) << i;
        EXPECT_EQ(corner(w->namelabel[i]), (TPoint{club().pos[i].X - 6, club().pos[i].Y + 9})) << i;
    }
    // The keeper and the two bench markers sit at fixed places, not at club positions.
    EXPECT_EQ(corner(w->marker[0]), (TPoint{10, 236}));
    EXPECT_EQ(corner(w->marker[11]), (TPoint{202, 436}));
    EXPECT_EQ(corner(w->marker[12]), (TPoint{202, 452}));
    // The match window finds the field markers by name.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(w->Find<TLabel>(Format("label%.2d", i + 1)), w->marker[i]);
    EXPECT_FALSE(w->Timer1->Enabled());
    EXPECT_FALSE(w->Imgball->Visible());
}

TEST_F(Tactics, AShortClubHidesTheMarkersItCannotFill) {
    // Without the need of a scroll bar the list is narrower.
    for (auto [members, width] : {std::pair{13, 340}, {12, 340}, {11, 320}}) {
        while (club().lastmenber() >= members) club().delmenber(club().lastmenber());
        Ttactics* w = open();
        EXPECT_EQ(w->menberlist->RowCount(), members + 1);
        // With 11 members the 12 rows fit without a scroll bar, so the width drops to 320.
        EXPECT_EQ(w->menberlist->Width(), width) << members;
        for (int k = 0; k < 13; ++k) {
            EXPECT_EQ(w->marker[k]->Visible(), k < members) << members << " " << k;
            EXPECT_EQ(w->namelabel[k]->Caption(), k < members ? club().menber[k]->name : "");
        }
        // Each window is freed before the next round opens a fresh one for the shorter club.
        w->Free();
    }
}

// ---- positions and storing ---------------------------------------------------------------

TEST_F(Tactics, AssigningMovesThePositionAndOkStoresTheOrderAndTheMarkers) {
    const std::vector<Tplayer*> before = order(club());
    const auto posbefore = club().pos;
    Ttactics* w = open();

    // Row 15 is member 14. Its taking position 01 empties row 1.
    assign(w, 15, 0);  // a reserve becomes keeper: the old keeper holds nothing
    EXPECT_EQ(w->menberlist->Cells(0, 1), " ");
    EXPECT_EQ(w->menberlist->Cells(0, 15), "01");
    EXPECT_EQ(w->namelabel[0]->Caption(), before[14]->name);

    // Row 3 (member 2, which held 03) takes 05. Member 4 in row 5 loses 05, and 03 is left empty.
    assign(w, 3, 4);  // member 2 leaves 03 for 05: 03 is held by nobody
    EXPECT_EQ(w->menberlist->Cells(0, 3), "05");
    EXPECT_EQ(w->menberlist->Cells(0, 5), " ");
    EXPECT_EQ(w->namelabel[2]->Caption(), "");
    EXPECT_EQ(w->namelabel[4]->Caption(), before[2]->name);

    // With 03 unheld, OK shows the message and changes neither order nor positions.
    ClickAt(w->Pok, 40, 15);
    ASSERT_EQ(messages(), std::vector<std::string>{"メンバーが決まっていません"});
    EXPECT_EQ(order(club()), before);
    EXPECT_EQ(club().pos, posbefore);
    PumpEvents();
    // The window stays open after a refused store.
    ASSERT_FALSE(tactics.isNull());

    // The failed store sorted the list by position; the rows keep their members.
    EXPECT_EQ(w->menberlist->Objects(0, 1), before[14]);
    // Filling 03 leaves all 13 positions held, so this OK is accepted.
    assign(w, before[4], 2);  // member 4 takes 03
    drag(w, 6, 200, 300);
    ClickAt(w->Pok, 40, 15);
    EXPECT_EQ(messages().size(), 1u);
    // Slots 0..12 take the holders of 01..13: 14, 1, 4, 3, 2, then 5..12 unchanged. The members
    // who lost their place follow in their old order: 0, 13, 15, 16, 17.
    const std::vector<int> expected{14, 1, 4, 3, 2, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 15, 16, 17};
    std::vector<Tplayer*> want;
    for (int i : expected) want.push_back(before[i]);
    EXPECT_EQ(order(club()), want);
    // The stored point is the marker centre: the drag target (200, 300).
    EXPECT_EQ(club().pos[6], (TPoint{200, 300}));
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(club().pos[i], (TPoint{w->marker[i]->Left() + 6, w->marker[i]->Top() + 6}));
    // The keeper's position is not taken from marker 0.
    EXPECT_EQ(club().pos[0], posbefore[0]);
    PumpEvents();
    EXPECT_TRUE(tactics.isNull());  // stored and gone; borderless, so nothing else opens
}

TEST_F(Tactics, AShortClubMustHoldEveryPositionUpToItsSize) {
    while (club().lastmenber() > 11) club().delmenber(club().lastmenber());
    const std::vector<Tplayer*> before = order(club());
    Ttactics* w = open();
    // Row 12 is member 11; member 4 would be left with no position, so OK is refused.
    assign(w, 12, 4);  // the bench man takes 05, so 05's holder would slip to the bench
    ClickAt(w->Pok, 40, 15);
    EXPECT_EQ(messages(), std::vector<std::string>{"メンバーが決まっていません"});
    EXPECT_EQ(order(club()), before);

    // Member 11 goes back to position 12 and 05 stays empty, so OK is refused a second time.
    assign(w, before[11], 11);  // back on the bench: 05 is empty now
    ClickAt(w->Pok, 40, 15);
    EXPECT_EQ(messages().size(), 2u);
    // With member 4 on 05 again the store succeeds without a third message, and the order is
    // unchanged.
    assign(w, before[4], 4);
    ClickAt(w->Pok, 40, 15);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(order(club()), before);
    PumpEvents();
    EXPECT_TRUE(tactics.isNull());
}

TEST_F(Tactics, BackStoresNothing) {
    const std::vector<Tplayer*> before = order(club());
    const auto posbefore = club().pos;
    Ttactics* w = open();
    // A position change and a drag are made only so that Back has something to discard.
    assign(w, 15, 0);
    drag(w, 3, 100, 100);
    ClickAt(w->Pback, 40, 15);
    PumpEvents();
    EXPECT_TRUE(tactics.isNull());
    EXPECT_EQ(order(club()), before);
    EXPECT_EQ(club().pos, posbefore);
}

TEST_F(Tactics, DraggingKeepsTheMarkerCentreOnThePitch) {
    Ttactics* w = open();
    struct Case {
        int x, y;
        TPoint corner;
    };
    // Corners are held to 74..264 across and 44..424 down, so centres stay in 80..270 and 50..430.
    // For example (150, 240) gives the corner (144, 234), and (0, 479) gives (74, 424).
    for (const Case& c :
         {Case{0, 0, {74, 44}}, Case{659, 479, {264, 424}}, Case{0, 479, {74, 424}}, Case{659, 0, {264, 44}},
          Case{80, 50, {74, 44}}, Case{270, 430, {264, 424}}, Case{150, 240, {144, 234}}}) {
        drag(w, 5, c.x, c.y);
        EXPECT_EQ(corner(w->marker[5]), c.corner) << c.x << "," << c.y;
        EXPECT_EQ(corner(w->namelabel[5]), (TPoint{c.corner.X, c.corner.Y + 15}));
    }
    // Marker 5 is left at the top-left limit so that OK stores its centre (80, 50).
    drag(w, 5, 0, 0);
    // Neither the keeper nor the bench can be dragged.
    drag(w, 0, 200, 200);
    drag(w, 11, 200, 200);
    EXPECT_EQ(corner(w->marker[0]), (TPoint{10, 236}));
    EXPECT_EQ(corner(w->marker[11]), (TPoint{202, 436}));
    ClickAt(w->Pok, 40, 15);
    EXPECT_EQ(club().pos[5], (TPoint{80, 50}));
}

// ---- formation files ---------------------------------------------------------------------

TEST_F(Tactics, SavedFormationLoadsBackByteForByte) {
    Ttactics* w = open();
    drag(w, 1, 0, 0);  // Label02 at Left 74, Top 44
    // (659, 479) clamps to the corner (264, 424).
    drag(w, 10, 659, 479);
    const fs::path file = folder() / "data/formation/mine.frm";
    const std::string here = GetCurrentDir();
    boxes.AnswerFile(file.string());
    ClickAt(w->Ppossave, 40, 15);
    const std::string bytes = readbytes(file);
    // 68 bytes are six leading characters, ten corners of six digits each, and "\r\n": 6 + 60 + 2.
    ASSERT_EQ(bytes.size(), 68u);
    // Bytes 6..11 are marker 1's corner (74, 44) as "074044".
    EXPECT_EQ(bytes.substr(0, 12), "005234074044");
    EXPECT_EQ(bytes.substr(60), "264424\r\n");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(bytes.substr(6 * i, 6), Format("%.3d%.3d", w->marker[i]->Left(), w->marker[i]->Top()));
    const TBoxRequest& dialog = boxes.Shown().back();
    EXPECT_EQ(dialog.kind, bkSave);
    EXPECT_EQ(dialog.filter, "フォーメーション(*.frm)|*.frm|すべてのファイル|*.*");
    // The path keeps its forward slash.
    EXPECT_EQ(dialog.initialDir, "data/formation");  // the layer's own separator
    EXPECT_EQ(dialog.defaultExt, "frm");

    std::vector<TPoint> saved;
    for (int i = 1; i <= 10; ++i) saved.push_back(corner(w->marker[i]));
    // Every marker is moved away so that loading must bring each one back.
    for (int i = 1; i <= 10; ++i) drag(w, i, 150, 150);
    boxes.AnswerFile(file.string());
    ClickAt(w->Pposload, 40, 15);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(corner(w->marker[i]), saved[i - 1]) << i;
        EXPECT_EQ(corner(w->namelabel[i]), (TPoint{saved[i - 1].X, saved[i - 1].Y + 15}));
    }
    EXPECT_EQ(boxes.Shown().back().kind, bkOpen);

    // Saving again onto it: Cancel leaves the file, OK writes the same bytes.
    writebytes(file, "old");
    boxes.AnswerFile(file.string());
    boxes.AnswerButton(mrCancel);
    ClickAt(w->Ppossave, 40, 15);
    // An existing name asks before writing; Cancel leaves "old" in place.
    ASSERT_EQ(boxes.Texts(bkDialog), std::vector<std::string>{"同じ名前のファイルがあります。上書きしますか"});
    EXPECT_EQ(boxes.Shown().back().type, mtWarning);
    EXPECT_EQ(readbytes(file), "old");
    boxes.AnswerFile(file.string());
    boxes.AnswerButton(mrOk);
    ClickAt(w->Ppossave, 40, 15);
    EXPECT_EQ(readbytes(file), bytes);
    // The file dialogs leave the working directory where it was.
    EXPECT_EQ(GetCurrentDir(), here);
    // Every queued file name and button answer has been used.
    EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_F(Tactics, SavingKeepsAStrayMarkerInTheDragRange) {
    Ttactics* w = open();
    // SetPos bypasses the drag clamp, so the corner (2, 470) lies outside the drag range.
    w->marker[3]->SetPos(2, 470);  // a formation point off the drag range
    const fs::path file = folder() / "data/formation/stray.frm";
    boxes.AnswerFile(file.string());
    ClickAt(w->Ppossave, 40, 15);
    // Marker 3's six digits start at byte 18. The corner is clamped when saved: x 2 becomes 74 and
    // y 470 becomes 424.
    EXPECT_EQ(readbytes(file).substr(18, 6), "074424");
    boxes.AnswerFile(file.string());
    ClickAt(w->Pposload, 40, 15);
    EXPECT_EQ(corner(w->marker[3]), (TPoint{74, 424}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(Tactics, ASuppliedFormationLoads) {
    Ttactics* w = open();
    boxes.AnswerFile((folder() / "data/formation/4-4-2.frm").string());
    ClickAt(w->Pposload, 40, 15);
    const std::string line = readbytes(folder() / "data/formation/4-4-2.frm");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(corner(w->marker[i]), (TPoint{StrToInt(line.substr(6 * i, 3)), StrToInt(line.substr(6 * i + 3, 3))}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(Tactics, AFileThatIsNotAFormationChangesNothing) {
    Ttactics* w = open();
    drag(w, 2, 120, 120);
    std::vector<TPoint> before;
    for (int k = 0; k < 13; ++k) before.push_back(corner(w->marker[k]));
    const fs::path file = folder() / "data/formation/bad.frm";
    // Each bad content gets exactly one message and no error box, and leaves all 13 markers where
    // they were.
    for (const std::string& b : badformations()) {
        writebytes(file, b);
        // Clearing the recorded boxes makes each round count only its own message.
        boxes.Clear();
        boxes.AnswerFile(file.string());
        ClickAt(w->Pposload, 40, 15);
        EXPECT_EQ(messages(), std::vector<std::string>{"このファイルは使えません"}) << b;
        EXPECT_TRUE(boxes.Texts(bkError).empty()) << b;
        for (int k = 0; k < 13; ++k) EXPECT_EQ(corner(w->marker[k]), before[k]) << b << " marker " << k;
    }
    boxes.Clear();
    ClickAt(w->Pposload, 40, 15);  // cancelled
    EXPECT_TRUE(messages().empty());
}

// ---- the coach's choice ----------------------------------------------------------------

TEST_F(Tactics, TheCoachChoosesLineUpAndFormationAndTheWindowShowsThem) {
    // A scrambled line-up, and what the coach makes of it.
    std::reverse(club().menber.begin(), club().menber.end());
    const std::vector<Tplayer*> scrambled = order(club());
    // Distinct made-up positions make sure the coach's formation differs from the current one.
    for (int i = 1; i <= 10; ++i) club().pos[i] = {100 + i, 100 + 10 * i};
    const auto scrambledpos = club().pos;
    // The coach runs on the scrambled club first, to record its choice.
    club().automenber();
    club().formationload();
    const std::vector<Tplayer*> chosen = order(club());
    const auto chosenpos = club().pos;
    ASSERT_NE(chosen, scrambled);
    ASSERT_NE(chosenpos, scrambledpos);
    // The scrambled order is then restored by swapping each member into its slot. Slots below i
    // already hold scrambled[0..i-1], so they are never disturbed.
    for (std::size_t i = 0; i < scrambled.size(); ++i)
        for (auto& p : club().menber)
            if (p.get() == scrambled[i]) std::swap(p, club().menber[i]);
    club().pos = scrambledpos;
    ASSERT_EQ(order(club()), scrambled);

    Ttactics* w = open();
    // A pending edit in the window is overridden by the coach's choice.
    assign(w, 15, 0);
    ClickAt(w->Pauto, 40, 15);
    EXPECT_EQ(order(club()), chosen);
    EXPECT_EQ(club().pos, chosenpos);
    for (int r = 1; r <= 18; ++r) {
        EXPECT_EQ(w->menberlist->Cells(0, r), r <= 13 ? Format("%.2d", r) : " ");
        EXPECT_EQ(w->menberlist->Objects(0, r), chosen[r - 1]);
    }
    for (int k = 0; k < 13; ++k) EXPECT_EQ(w->namelabel[k]->Caption(), chosen[k]->name);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(corner(w->marker[i]), (TPoint{chosenpos[i].X - 6, chosenpos[i].Y - 6}));
    // Choosing does not close the window.
    EXPECT_TRUE(w->Visible());
}

// ---- the attack preview ------------------------------------------------------------------

TEST_F(Tactics, ThePreviewRunsTheFormationForwardAndStopsWhereItStarted) {
    Ttactics* w = open();
    assign(w, 15, 0);
    // The old keeper in row 1 goes to bench marker 11. Row 12 (member 11) takes marker 12, which
    // puts member 12 off the line-up.
    assign(w, 1, 11);  // the old keeper to the bench
    assign(w, 12, 12);
    drag(w, 4, 120, 200);
    std::vector<TPoint> start;
    for (int k = 0; k < 13; ++k) start.push_back(corner(w->marker[k]));
    const std::vector<Tplayer*> before = order(club());

    // With every position held, the preview stores the line-up as OK would, without a message,
    // then hides the editing controls and starts the timer.
    ClickAt(w->Pmove, 40, 15);
    EXPECT_TRUE(messages().empty());
    for (TControl* c :
         std::initializer_list<TControl*>{w->menberlist, w->Pok, w->Pback, w->Ppossave, w->Pposload, w->Pauto})
        EXPECT_FALSE(c->Visible());
    EXPECT_TRUE(w->Timer1->Enabled());
    EXPECT_TRUE(w->Imgball->Visible());
    EXPECT_EQ(w->Pmove->Caption(), "戻る");
    // Started like OK: stored, and the list's index column names the new order.
    EXPECT_EQ(club().menber[0].get(), before[14]);
    EXPECT_EQ(club().menber[11].get(), before[0]);
    EXPECT_EQ(club().pos[4], (TPoint{120, 200}));
    for (int r = 1; r <= 18; ++r) {
        EXPECT_EQ(w->menberlist->Objects(0, r), club().menber[r - 1].get());
        EXPECT_EQ(w->menberlist->Cells(13, r), Format("%.3d", r - 1));
    }
    ASSERT_TRUE(RenderToPng(w, ScreenPath("tactics_preview_start.png")));

    // The ball, steered by clicks, runs toward the click and stops on a right click.
    EXPECT_EQ((TPoint{w->Imgball->Left(), w->Imgball->Top()}), (TPoint{315, 235}));
    ClickAt(w->Image1, 315 + 100, 235);
    // After five ticks the ball has covered 50 of the 100 pixels toward the click.
    for (int n = 0; n < 5; ++n) w->Timer1->Tick();
    EXPECT_EQ(w->Imgball->Left(), 365);
    EXPECT_EQ(w->Imgball->Top(), 235);
    bool moved = false;
    for (int k = 1; k <= 10; ++k) moved = moved || corner(w->marker[k]) != start[k];
    EXPECT_TRUE(moved);
    // After the right click, one more tick leaves the ball where it was.
    ClickAt(w->Image1, 10, 10, mbRight);
    w->Timer1->Tick();
    EXPECT_EQ(w->Imgball->Left(), 365);
    // Sent off the picture, it stays at the edge.
    ClickAt(w->Image1, 659, 0);
    for (int n = 0; n < 80; ++n) w->Timer1->Tick();
    // After eighty ticks toward (659, 0) the ball rests at Left 652, Top 0.
    EXPECT_EQ(w->Imgball->Left(), 652);
    EXPECT_EQ(w->Imgball->Top(), 0);
    ASSERT_TRUE(RenderToPng(w, ScreenPath("tactics_preview_running.png")));

    ClickAt(w->Pmove, 40, 15);
    for (TControl* c :
         std::initializer_list<TControl*>{w->menberlist, w->Pok, w->Pback, w->Ppossave, w->Pposload, w->Pauto})
        EXPECT_TRUE(c->Visible());
    EXPECT_FALSE(w->Timer1->Enabled());
    EXPECT_FALSE(w->Imgball->Visible());
    EXPECT_EQ(w->Pmove->Caption(), "動かす");
    // Ending the preview puts markers 1..12 back on their start corners. The keeper marker is
    // placed from the stored pos[0], not from its fixed corner.
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(corner(w->marker[k]), start[k]) << k;
    EXPECT_EQ(corner(w->marker[0]), (TPoint{club().pos[0].X - 6, club().pos[0].Y - 6}));

    // The next preview starts where the ball was left, still at rest on the edge.
    ClickAt(w->Pmove, 40, 15);
    w->Timer1->Tick();
    // The ball does not return to (315, 235) for the next run.
    EXPECT_EQ((TPoint{w->Imgball->Left(), w->Imgball->Top()}), (TPoint{652, 0}));
    ClickAt(w->Pmove, 40, 15);
}

TEST_F(Tactics, AQuickPressOnTheButtonsThePreviewsEndBringsBackDoesNothing) {
    Ttactics* w = open();
    // The preview is started and stopped at once, so Back shows again.
    ClickAt(w->Pmove, 40, 15);
    ClickAt(w->Pmove, 40, 15);
    ASSERT_TRUE(w->Pback->Visible());
    // A quick press on Back straight after the preview ends leaves the window open; a normal click
    // then closes it.
    QuickPressAt(w->Pback, 40, 15);
    PumpEvents();
    EXPECT_FALSE(tactics.isNull()) << "戻る closed the window unseen";
    ClickAt(w->Pback, 40, 15);
    PumpEvents();
    EXPECT_TRUE(tactics.isNull());
}

TEST_F(Tactics, APreviewCountsNoAppearance) {
    std::vector<std::int32_t> games;
    // Appearance counts are recorded before the window opens.
    for (auto& p : club().menber) games.push_back(p->games);
    Ttactics* w = open();
    ClickAt(w->Pmove, 40, 15);
    // One tick makes the preview actually run before it is stopped.
    w->Timer1->Tick();
    ClickAt(w->Pmove, 40, 15);
    for (std::size_t i = 0; i < games.size(); ++i) EXPECT_EQ(club().menber[i]->games, games[i]) << i;
}

TEST_F(Tactics, APreviewWithPositionsMissingRunsTheStoredFormation) {
    const std::vector<Tplayer*> before = order(club());
    Ttactics* w = open();
    // Position 03 is left empty, so the preview cannot store the line-up.
    assign(w, 3, 4);
    drag(w, 7, 200, 100);
    ClickAt(w->Pmove, 40, 15);
    // The message shows and nothing is stored, yet the preview still starts.
    EXPECT_EQ(messages(), std::vector<std::string>{"メンバーが決まっていません"});
    EXPECT_EQ(order(club()), before);
    EXPECT_TRUE(w->Timer1->Enabled());
    ClickAt(w->Pmove, 40, 15);
    // Marker 7's drag is lost: stopping puts it back on the stored pos[7].
    EXPECT_EQ(corner(w->marker[7]), (TPoint{club().pos[7].X - 6, club().pos[7].Y - 6}));
}

// ---- the member list --------------------------------------------------------------------

TEST_F(Tactics, HeaderClicksSortTheListAndThePositionsGoWithTheirRows) {
    Ttactics* w = open();
    // The header cell of column 2 is the click target.
    const TRect age = w->menberlist->CellRect(2, 0);
    // The first click sorts the column in descending order and the second in ascending order.
    ClickAt(w->menberlist, age.Left + 3, age.Top + 3);
    for (int r = 2; r <= 18; ++r)
        EXPECT_GE(StrToInt(w->menberlist->Cells(2, r - 1)), StrToInt(w->menberlist->Cells(2, r)));
    ClickAt(w->menberlist, age.Left + 3, age.Top + 3);
    for (int r = 2; r <= 18; ++r)
        EXPECT_LE(StrToInt(w->menberlist->Cells(2, r - 1)), StrToInt(w->menberlist->Cells(2, r)));
    for (int r = 1; r <= 18; ++r) {
        // Column 13's index still names each row's member after sorting, and column 0's number
        // follows that index.
        const int index = StrToInt(w->menberlist->Cells(13, r));
        EXPECT_EQ(w->menberlist->Objects(0, r), club().menber[index].get());
        EXPECT_EQ(w->menberlist->Cells(0, r), index < 13 ? Format("%.2d", index + 1) : " ");
    }
    // Stored from a sorted list, the line-up keeps the positions' order.
    const std::vector<Tplayer*> before = order(club());
    ClickAt(w->Pok, 40, 15);
    const std::vector<Tplayer*> after = order(club());
    // OK from a sorted list still stores the first 13 in position order.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 13, after.begin()));
}

// ---- the form variable -----------------------------------------------------------------

TEST_F(Tactics, TheFormVariableIsClearedOnlyByItsOwnWindow) {
    Ttactics* first = open();
    // Each open replaces the form variable, which now names the second window.
    Ttactics* second = open();
    ASSERT_EQ(tactics.data(), second);
    // Freeing a window that the variable does not name leaves the variable alone.
    first->Free();
    EXPECT_EQ(tactics.data(), second);
    second->Free();
    EXPECT_TRUE(tactics.isNull());
}

TEST_F(Tactics, APlayerSheetOverTheModalWindowTakesInputAndCloses) {
    // Over a prepared matchday the window is modal; a sheet it opens stands above it, takes
    // the mouse and the keys, and closes each way a player tries; then the window is usable.
    struct Tcase {
        const char* how;
        std::function<void(Tplayerdata*)> close;
    };
    const Tcase cases[] = {
        {"閉じる", [](Tplayerdata* s) { WindowSystemClickAt(s->Pclose, 40, 15); }},
        {"Escape", [](Tplayerdata* s) { WindowSystemKey(s, Qt::Key_Escape); }},
        {"Return", [](Tplayerdata* s) { WindowSystemKey(s, Qt::Key_Return); }},
        {"a close request", [](Tplayerdata* s) { s->close(); }},
    };
    // The window is opened by hand so that it can be made modal before Show.
    tactics = new Ttactics();
    tactics->SetBorderStyle(fbsNone);
    tactics->SetModal(true);
    tactics->Show();
    PumpEvents();
    Ttactics* w = tactics;
    const TRect cell = w->menberlist->CellRect(1, 3);
    for (const Tcase& c : cases) {
        SCOPED_TRACE(c.how);
        // A double click on a member's cell opens that member's sheet.
        DoubleClickAt(w->menberlist, cell.Left + 5, cell.Top + 5);
        ASSERT_TRUE(playerdata);
        Tplayerdata* sheet = playerdata;
        EXPECT_TRUE(sheet->Modal());
        c.close(sheet);
        PumpEvents();
        EXPECT_TRUE(playerdata.isNull()) << "the sheet is still open";
        // A sheet left open is freed so that the next case starts without one.
        if (!playerdata.isNull()) playerdata->Free();
    }
    EXPECT_TRUE(boxes.Shown().empty());
    // The click goes through the window system, so it reaches the window only if no sheet still
    // holds input.
    WindowSystemClickAt(w->Pback, 40, 15);  // the window itself takes the mouse again
    PumpEvents();
    EXPECT_TRUE(tactics.isNull());
}

// ---- the in-match panel ------------------------------------------------------------------

class TacticsInMatch : public Tactics {
protected:
    void SetUp() override {
        Tactics::SetUp();
        // The match takes sides 0 and 1. The hooks let the panel see the current game, read the
        // fixture's row rather than the list's, and ask for a substitution on side 0.
        game = std::make_unique<Tgame>(std::array<std::int32_t, 2>{0, 1}, 18);
        tacticsmatch.game = [this]() -> const Tgame* { return game.get(); };
        tacticsmatch.selectedrow = [this] { return row; };
        tacticsmatch.menberchange = [this](std::int32_t slot, std::int32_t index) {
            // Each request is counted, whether or not the match accepts it.
            ++requests;
            game->manchange(0, slot, index);
        };
    }

    // As the step machine opens it beside the match.
    Ttactics* panel() {
        // The panel keeps its border and is given the 320 width that makes it the in-match layout.
        tactics = new Ttactics();
        tactics->SetLeft(0);
        tactics->SetWidth(320);
        tactics->SetTop(10);
        tactics->Show();
        PumpEvents();
        return tactics;
    }

    void rightclick(Ttactics* w, int selected, int k) {
        // The selected row comes from the hook, so the member list itself is not changed.
        row = selected;
        MouseDownAt(w->marker[k], 6, 6, mbRight);
        MouseUpAt(w->marker[k], 6, 6, mbRight);
    }

    // What the match window takes from the panel every frame: side 0's home points from
    // the field markers it finds by name.
    void takehomepoints(Ttactics* w) {
        for (int i = 1; i <= 10; ++i) {
            const TLabel* l = w->Find<TLabel>(Format("label%.2d", i + 1));
            ASSERT_NE(l, nullptr);
            // The home point is the marker centre, its corner plus 6.
            game->man[0][i].homex = l->Left() + 6;
            game->man[0][i].homey = l->Top() + 6;
        }
    }

    std::unique_ptr<Tgame> game;
    std::int32_t row = -1;
    int requests = 0;
};

TEST_F(TacticsInMatch, ARightClickSwapsTwoMenAndTheMatchTakesTheirPlaces) {
    Ttactics* w = panel();
    ASSERT_TRUE(w->inmatch());
    const TPoint p5 = corner(w->marker[4]), p8 = corner(w->marker[7]);
    const TPoint n5 = corner(w->namelabel[4]), n8 = corner(w->namelabel[7]);
    // Row 5 holds the player at marker 4, so right-clicking marker 7 swaps markers 4 and 7, names
    // included.
    rightclick(w, 5, 7);
    EXPECT_EQ(corner(w->marker[4]), p8);
    EXPECT_EQ(corner(w->marker[7]), p5);
    EXPECT_EQ(corner(w->namelabel[4]), n8);
    EXPECT_EQ(corner(w->namelabel[7]), n5);
    takehomepoints(w);
    EXPECT_EQ(game->man[0][4].homex, p8.X + 6);
    EXPECT_EQ(game->man[0][7].homey, p5.Y + 6);
    // A few match steps run on the swapped home points.
    for (int n = 0; n < 3; ++n) game->play(4 * n);

    // Rows outside 2..11 swap nothing, and the keeper's marker is no field place.
    std::vector<TPoint> now;
    for (int k = 0; k < 13; ++k) now.push_back(corner(w->marker[k]));
    // Rows 1, 0, -1 and 14 on a field marker, and row 5 on the keeper or on a bench marker, all
    // leave every marker in place.
    for (auto [r, k] : {std::pair{1, 7}, {0, 7}, {-1, 7}, {14, 7}, {5, 0}, {5, 11}}) {
        rightclick(w, r, k);
        for (int j = 0; j < 13; ++j) EXPECT_EQ(corner(w->marker[j]), now[j]) << r << " on " << k;
    }
    EXPECT_EQ(requests, 0);
    // No substitution was asked for or recorded.
    EXPECT_EQ(game->change[0], Tchange{});

    // The markers stay draggable beside the match.
    drag(w, 3, 0, 0);
    EXPECT_EQ(corner(w->marker[3]), (TPoint{74, 44}));
}

TEST_F(TacticsInMatch, TheOneSubstitutionGoesThroughTheMatch) {
    Ttactics* w = panel();
    Tplayer* sub = club().getmenber(11);
    // Row 12 is member 11 on the bench. Right-clicking marker 3 sends one request and records the
    // change {3, 11}.
    rightclick(w, 12, 3);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(game->change[0], (Tchange{3, 11}));
    EXPECT_EQ(game->man[0][3].name.str(), sub->name);
    // The marker shows the substitute's 1-based number: index 11 shows as "12".
    EXPECT_EQ(w->marker[3]->Caption(), "12");
    EXPECT_EQ(w->namelabel[3]->Caption(), sub->name);
    // Once the substitution is used, both bench markers and their names are hidden.
    for (int b = 11; b <= 12; ++b) {
        EXPECT_FALSE(w->marker[b]->Visible());
        EXPECT_FALSE(w->namelabel[b]->Visible());
    }
    ASSERT_TRUE(RenderToPng(w, ScreenPath("tactics_inmatch.png")));

    // Only one per match.
    rightclick(w, 13, 6);
    rightclick(w, 12, 0);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(game->change[0], (Tchange{3, 11}));
    EXPECT_EQ(w->marker[6]->Caption(), "07");
    EXPECT_EQ(w->marker[0]->Caption(), "01");
}

TEST_F(TacticsInMatch, TheKeeperCanBeReplacedButTheBenchCannotBeClicked) {
    Ttactics* w = panel();
    // Clicks on the bench markers themselves send no request.
    rightclick(w, 12, 11);
    rightclick(w, 13, 12);
    EXPECT_EQ(requests, 0);
    // Row 13 (member 12) can take the keeper's marker.
    rightclick(w, 13, 0);
    EXPECT_EQ(game->change[0], (Tchange{0, 12}));
    EXPECT_EQ(w->marker[0]->Caption(), "13");
}

TEST_F(TacticsInMatch, ASubstitutionTheMatchRefusesLeavesThePanelAsItWas) {
    while (club().lastmenber() > 11) club().delmenber(club().lastmenber());
    game = std::make_unique<Tgame>(std::array<std::int32_t, 2>{0, 1}, 18);
    Ttactics* w = panel();
    // The request goes out, but the match records no change. The caption stays "06" and the bench
    // stays visible.
    rightclick(w, 13, 5);  // the club has no member 12
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(game->change[0], Tchange{});
    EXPECT_EQ(w->marker[5]->Caption(), "06");
    EXPECT_TRUE(w->marker[11]->Visible());
    // A substitute the club has is accepted: {5, 11} is recorded and the caption becomes "12".
    rightclick(w, 12, 5);
    EXPECT_EQ(game->change[0], (Tchange{5, 11}));
    EXPECT_EQ(w->marker[5]->Caption(), "12");
}

TEST_F(TacticsInMatch, AfterTheFinalWhistleClicksDoNothing) {
    Ttactics* w = panel();
    std::vector<TPoint> now;
    for (int k = 0; k < 13; ++k) now.push_back(corner(w->marker[k]));
    ForceDirectories("data/tmp");
    // After finish, right clicks and drags change neither the markers nor the requests.
    game->finish();
    rightclick(w, 12, 3);
    rightclick(w, 5, 7);
    drag(w, 3, 0, 0);
    // With the game gone the hook returns null, and clicks are still ignored.
    game.reset();  // and once the match is freed
    rightclick(w, 12, 3);
    rightclick(w, 5, 7);
    drag(w, 3, 0, 0);
    EXPECT_EQ(requests, 0);
    for (int k = 0; k < 13; ++k) EXPECT_EQ(corner(w->marker[k]), now[k]) << k;
    EXPECT_EQ(w->marker[3]->Caption(), "04");
}

TEST_F(TacticsInMatch, UnconnectedThePanelTakesNoClicks) {
    // With the hooks reset the panel has no match, and both right clicks and drags are ignored.
    resettacticsmatch();
    Ttactics* w = panel();
    const TPoint p = corner(w->marker[7]);
    rightclick(w, 5, 7);
    drag(w, 7, 0, 0);
    EXPECT_EQ(corner(w->marker[7]), p);
}

}  // namespace
