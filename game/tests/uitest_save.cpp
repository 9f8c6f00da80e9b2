// The save-slot window: saving, loading, exporting the player's club and the friendly
// between two exported clubs, with the refusals that keep the game and the files as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "MainScreen.h"
#include "game/Fsave.h"
#include "match/Fmatch.h"
#include "model/Urecord.h"
#include "platform/core/Files.h"
#include "platform/core/TStringList.h"
#include "testsupport/Fingerprint.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the save-slot window on top of the main screen. The tests open it in four modes: 0
// saves, 1 loads, 2 exports the player's club to data/vs and 3 picks two exported clubs for a
// friendly. Answers to its dialogs are queued on `boxes` before the click that asks for them, and
// the window's life is read through the shared `save` handle.
class SaveWindow : public MainScreenTest {
protected:
    Tsave* open(int mode) {
        // Assigned to `save` before `savever` runs, so a window that closes itself inside
        // `savever` (load or friendly with nothing to list) shows up as `save.isNull()` right
        // after `open`.
        save = new Tsave();
        save->savever(mode);
        // Lets the window lay out, so the grid's cell rectangles are real when a test clicks them.
        PumpEvents();
        return save;
    }

    // A click in the middle of a cell of the slot list.
    void clickcell(Tsave* s, int col, int row) {
        const TRect r = s->grid->CellRect(col, row);
        // A zero-width rectangle means the cell is not laid out, and a click there would miss it.
        // The ASSERT only leaves this helper, so callers still go on.
        ASSERT_GT(r.Width(), 0) << col << "," << row;
        // The click lands in the cell's centre: a cell from x 0 to 100 is clicked at x 50.
        ClickAt(s->grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        PumpEvents();
    }

    // Names of the list's rows from row 1 on.
    static std::vector<std::string> names(Tsave* s, int col = 0) {
        std::vector<std::string> out;
        for (int r = 1; r < s->grid->RowCount(); ++r) out.push_back(s->grid->Cells(col, r));
        return out;
    }

    // The game as a save slot would hold it now.
    static std::string image() {
        TStringList history;
        // The history comes from the working copy in data/tmp, the one a save writes out. That
        // lets `image()` be compared byte for byte with a slot file.
        history.LoadFromFile("data/tmp/history.txt");
        return savefileimage(teams, *leaguekanri, leagues, history.Lines());
    }

    // Back to a fresh title window, as every road to the title goes.
    void totitle() {
        // The main window goes before the game state is freed, so no window is left pointing at
        // freed clubs or leagues.
        if (mainform) mainform->Free();
        freegamestate();
        title = new Ttitle();
        title->Show();
        PumpEvents();
    }

    void savenew(const std::string& name) {
        // The name is queued before the click because the new-slot button asks for it at once.
        // Queued answers are used in order; the export tests queue the club name and then the
        // comment.
        boxes.AnswerText(name);
        Tsave* s = open(0);
        ClickAt(s->Pnewfile, 10, 10);
        PumpEvents();
    }

    // Messages and error boxes shown so far.
    std::vector<std::string> problems() const {
        // Messages come first, then errors, so callers can only rely on the list being empty or
        // not.
        std::vector<std::string> out = boxes.Texts(bkMessage);
        for (const auto& t : boxes.Texts(bkError)) out.push_back(t);
        return out;
    }

    // Every box shown so far, for failure messages.
    std::string shown() const {
        std::string out;
        for (const auto& b : boxes.Shown()) out += "[" + b.caption + "] " + b.text + "\n";
        return out;
    }

    static void writefile(const std::string& path, const std::string& bytes) {
        // Binary mode writes the bytes unchanged. The temporary stream flushes and closes at the
        // end of the statement, before the next line reads the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

TEST_F(SaveWindow, SaveModeWithoutSlotsShowsTheHeaderAndMakesANewSlot) {
    // With no slot file the list has only its header row, which is also why it has no fixed rows.
    newgame();
    Tsave* s = open(0);
    EXPECT_EQ(s->grid->RowCount(), 1);
    EXPECT_EQ(s->grid->FixedRows(), 0);
    EXPECT_EQ(s->grid->Cells(0, 0), "data");
    EXPECT_EQ(s->grid->Cells(1, 0), "保存日時");
    EXPECT_TRUE(s->Pnewfile->Visible());
    EXPECT_EQ(s->P0->Caption(), "保存");
    RenderToPng(s, ScreenPath("save_empty.png"));
    // The header row is no slot: the button and a double click do nothing there.
    ClickAt(s->P0, 10, 10);
    DoubleClickAt(s->grid, 20, 10);
    PumpEvents();
    // Neither the button nor the double click on the header may write a slot or close the window.
    EXPECT_TRUE(FindFiles("data/savedata/*").empty());
    EXPECT_FALSE(save.isNull());

    // The answer becomes the file name with ".dat". A successful save closes the window and leaves
    // the main screen open.
    boxes.AnswerText("第1節");
    ClickAt(s->Pnewfile, 10, 10);
    PumpEvents();
    EXPECT_TRUE(save.isNull());
    ASSERT_TRUE(FileExists("data/savedata/第1節.dat"));
    EXPECT_EQ(ReadWholeFile("data/savedata/第1節.dat"), image());
    EXPECT_FALSE(mainform.isNull());
}

TEST_F(SaveWindow, SlotsAreListedNewestFirstWithYearFirstDates) {
    newgame();
    savenew("old");
    savenew("new");
    // Setting the older slot 400 days back makes the newest-first order certain, even when both
    // saves fall in the same second.
    fs::last_write_time("data/savedata/old.dat", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    // A folder with a slot-like name and a file without the .dat suffix must both stay off the
    // list.
    fs::create_directories("data/savedata/folder.dat");  // not a file: not listed
    writefile("data/savedata/note.txt", "x");            // not a slot
    Tsave* s = open(0);
    EXPECT_EQ(s->grid->FixedRows(), 1);
    EXPECT_EQ(names(s), (std::vector<std::string>{"new", "old"}));
    for (int r = 1; r <= 2; ++r) {
        const std::string& d = s->grid->Cells(1, r);
        // A year-first date and time: 19 characters, '/' after the four-digit year and ':' after
        // the hours at index 13.
        ASSERT_EQ(d.size(), 19u) << d;
        EXPECT_EQ(d[4], '/');
        EXPECT_EQ(d[13], ':');
    }
    // Fixed-width, year-first texts sort like the times they stand for, so comparing them as
    // strings checks newest first.
    EXPECT_GT(s->grid->Cells(1, 1), s->grid->Cells(1, 2));
    // A click shows the slot's name; the button saves into it without asking.
    clickcell(s, 0, 2);
    EXPECT_EQ(s->lbsave->Caption(), "old");
    RenderToPng(s, ScreenPath("save_list.png"));
    // Changing the money makes the new image differ from the old slot, so equal bytes afterwards
    // prove the button really wrote.
    teams[0]->money = 4321;
    ClickAt(s->P0, 10, 10);
    PumpEvents();
    EXPECT_TRUE(problems().empty()) << shown();
    EXPECT_EQ(ReadWholeFile("data/savedata/old.dat"), image());
}

TEST_F(SaveWindow, ListsOpenOnTheNewestSlotAndTheirHeaderIsNoSlot) {
    newgame();
    savenew("old");
    savenew("new");
    fs::last_write_time("data/savedata/old.dat", fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    // Two answers for the export that follows: the club's file name, then its comment.
    boxes.AnswerText("vsclub");
    boxes.AnswerText("なし");
    Tsave* s = open(2);
    ClickAt(s->Pnewfile, 10, 10);
    PumpEvents();
    ASSERT_TRUE(FileExists("data/vs/vsclub.dat"));
    // What every slot holds now; a save from here would write something else.
    auto files = [] {
        std::vector<std::string> out;
        for (const char* f : {"data/savedata/old.dat", "data/savedata/new.dat", "data/vs/vsclub.dat"})
            out.push_back(ReadWholeFile(f));
        return out;
    };
    // After this change, any save from here would differ from the snapshot `files()` takes in each
    // case.
    teams[0]->money += 1000;

    const struct {
        int mode;
        const char* newest;
        const char* shot;
    } cases[] = {{2, "vsclub", nullptr}, {0, "new", "save_opening.png"}, {1, "new", nullptr}};
    for (const auto& k : cases) {
        SCOPED_TRACE("mode " + std::to_string(k.mode));
        if (k.mode == 1) totitle();
        boxes.Clear();
        const std::vector<std::string> before = files();
        s = open(k.mode);
        EXPECT_EQ(s->grid->FixedRows(), 1);
        // Each list opens with the newest slot, row 1, already chosen.
        EXPECT_EQ(s->grid->Row(), 1);
        EXPECT_EQ(s->grid->Cells(0, 1), k.newest);
        if (k.shot) RenderToPng(s, ScreenPath(k.shot));
        // A click on the header keeps the slot; a double click there acts on nothing.
        clickcell(s, 0, 0);
        EXPECT_EQ(s->grid->Row(), 1);
        EXPECT_EQ(s->lbsave->Caption(), k.newest);
        const TRect h = s->grid->CellRect(0, 0);
        DoubleClickAt(s->grid, h.Left + 5, h.Top + 5);
        PumpEvents();
        EXPECT_FALSE(save.isNull());
        EXPECT_TRUE(boxes.Shown().empty()) << shown();
        EXPECT_EQ(files(), before);
        // The export case is only cancelled, so the vsclub file keeps the bytes compared in
        // `before`.
        if (k.mode == 2) {
            ClickAt(s->Pcancel, 10, 10);
            PumpEvents();
            continue;
        }
        // The button acts at once on the newest slot.
        const std::string now = image();
        ClickAt(s->P0, 10, 10);
        PumpEvents();
        EXPECT_TRUE(save.isNull());
        EXPECT_TRUE(problems().empty()) << shown();
        if (k.mode == 0) {
            EXPECT_EQ(ReadWholeFile("data/savedata/new.dat"), now);
        }
        if (k.mode == 1) {
            EXPECT_FALSE(mainform.isNull());
        }
    }
}

TEST_F(SaveWindow, TypingAnExistingNameAsksBeforeOverwriting) {
    newgame();
    savenew("slot");
    const std::string before = ReadWholeFile("data/savedata/slot.dat");
    teams[0]->money = 777;
    // A "no" to the overwrite warning keeps the old bytes and leaves the window open, so it is
    // freed here before the next try.
    boxes.AnswerButton(mrNo);
    savenew("slot");
    ASSERT_EQ(boxes.Texts(bkDialog).size(), 1u);
    EXPECT_EQ(boxes.Texts(bkDialog)[0], "ファイル名slotは既に存在しています。上書きしますか");
    EXPECT_EQ(boxes.Shown().back().type, mtWarning);
    EXPECT_EQ(ReadWholeFile("data/savedata/slot.dat"), before);
    EXPECT_FALSE(save.isNull());
    save->Free();
    // A "yes" overwrites the slot with the game as it is now, including the changed money.
    boxes.AnswerButton(mrYes);
    savenew("slot");
    EXPECT_EQ(ReadWholeFile("data/savedata/slot.dat"), image());
    EXPECT_TRUE(save.isNull());
}

TEST_F(SaveWindow, NamesThatAreNotPlainFileNamesAreRefused) {
    newgame();
    // Names with path separators, dot names, a drive-like colon or a control character each get
    // the same single refusal, and the window stays open.
    for (const char* name : {"../up", "a/b", "a\\b", ".", "..", "c:x", "tab\tname"}) {
        boxes.Clear();
        savenew(name);
        EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{"このファイル名は使えません"}) << name;
        ASSERT_FALSE(save.isNull());
        save->Free();
    }
    // Cancelled or empty: nothing at all.
    boxes.Clear();
    // A cancelled name box and an empty answer both return quietly: no message and no file.
    boxes.AnswerText(std::nullopt);
    Tsave* s = open(0);
    ClickAt(s->Pnewfile, 10, 10);
    boxes.AnswerText("");
    ClickAt(s->Pnewfile, 10, 10);
    EXPECT_TRUE(boxes.Texts(bkMessage).empty());
    EXPECT_TRUE(FindFiles("data/savedata/*").empty());
    EXPECT_TRUE(FindFiles("data/*.dat").size() == 0 || !FileExists("data/up.dat"));
    EXPECT_FALSE(FileExists("data/up.dat"));
}

// A slot saved in a season and one saved between seasons load as they were saved.
TEST_F(SaveWindow, LoadedGamesEqualTheSavedOnes) {
    for (bool inseason : {true, false}) {
        totitle();
        title->Pnew->OnClick(title->Pnew);
        PumpEvents();
        ASSERT_FALSE(mainform.isNull());
        // One pass saves inside a running season, the other between seasons. `leagues[0]` and
        // `nextstep` must come back as they were in each.
        if (inseason) startseason();
        TStringList history;
        history.LoadFromFile("data/tmp/history.txt");
        // The extra line makes the saved history differ from the fresh copy a new title makes, so
        // the check below can only pass if the load restored it.
        history.Add("1,2,3,10,8,9,30,28,2,38");
        history.SaveToFile("data/tmp/history.txt");
        savenew("game");
        const std::string saved = ReadWholeFile("data/savedata/game.dat");

        totitle();
        // After `totitle` the game is a fresh one, so equal images afterwards can only come from
        // the load.
        EXPECT_NE(image(), saved);
        Tsave* s = open(1);
        EXPECT_EQ(s->P0->Caption(), "Load");
        EXPECT_FALSE(s->Pnewfile->Visible());
        RenderToPng(s, ScreenPath("save_load.png"));
        clickcell(s, 0, 1);
        ClickAt(s->P0, 10, 10);
        PumpEvents();
        EXPECT_TRUE(problems().empty()) << shown();
        EXPECT_TRUE(save.isNull());
        EXPECT_TRUE(title.isNull());
        ASSERT_FALSE(mainform.isNull());
        EXPECT_EQ(leagues[0] != nullptr, inseason);
        EXPECT_EQ(image(), saved) << inseason;
        EXPECT_EQ(mainform->nextstep(), inseason ? 1 : 0);
    }
}

TEST_F(SaveWindow, LoadWithoutSlotsClosesAtOnce) {
    totitle();
    // With no slot to load, the load window closes inside `open` and the title stays.
    open(1);
    EXPECT_TRUE(save.isNull());
    EXPECT_FALSE(title.isNull());
}

// Truncated, previous-layout or corrupt files are refused whole, naming the file.
TEST_F(SaveWindow, ARefusedSlotChangesNeitherTheGameNorTheHistory) {
    newgame();
    startseason();
    savenew("good");
    const std::string good = ReadWholeFile("data/savedata/good.dat");
    // Three refused kinds: the good slot cut to half its length, a text line in place of the slot
    // layout, and one changed byte.
    writefile("data/savedata/cut.dat", good.substr(0, good.size() / 2));
    writefile("data/savedata/old.dat", "version 28 text layout\r\n");
    std::string corrupt = good;
    corrupt[4] = 'X';  // the first club's emblem is no picture any more
    writefile("data/savedata/bad.dat", corrupt);

    totitle();
    // Taken at the title; every refused load must leave the game state and the working history
    // exactly as in this print.
    const fingerprint::Tprint state = fingerprint::take();
    for (const char* name : {"cut", "old", "bad"}) {
        boxes.Clear();
        Tsave* s = open(1);
        int row = -1;
        for (int r = 1; r < s->grid->RowCount(); ++r)
            if (s->grid->Cells(0, r) == name) row = r;
        ASSERT_GT(row, 0) << name;
        clickcell(s, 0, row);
        ClickAt(s->P0, 10, 10);
        PumpEvents();
        ASSERT_EQ(boxes.Texts(bkMessage).size(), 1u) << name;
        // `rfind(..., 0) == 0` tests that the message begins with the file's name and the refusal
        // text.
        EXPECT_EQ(boxes.Texts(bkMessage)[0].rfind(std::string(name) + ".dat を読み込めませんでした。", 0), 0u)
            << boxes.Texts(bkMessage)[0];
        EXPECT_EQ(fingerprint::difference(state, fingerprint::take()), "") << name;
        EXPECT_TRUE(leagues[0] == nullptr);
        EXPECT_FALSE(title.isNull());
        EXPECT_TRUE(mainform.isNull());
        // A refused load keeps the window open, so it is freed before the next file is tried.
        save->Free();
    }
}

TEST_F(SaveWindow, ExportWritesTheClubWithItsComment) {
    newgame();
    boxes.AnswerText("vsclub");
    boxes.AnswerText("強いチーム");
    Tsave* s = open(2);
    // Export lists only names, in a single column.
    EXPECT_EQ(s->grid->ColCount(), 1);
    EXPECT_TRUE(s->Pnewfile->Visible());
    RenderToPng(s, ScreenPath("save_export.png"));
    ClickAt(s->Pnewfile, 10, 10);
    PumpEvents();
    EXPECT_TRUE(save.isNull());
    // Exactly two boxes were shown: the name prompt, then the comment prompt with its default
    // text.
    ASSERT_EQ(boxes.Shown().size(), 2u) << shown();
    EXPECT_EQ(boxes.Shown()[1].caption, "コメント追加");
    EXPECT_EQ(boxes.Shown()[1].defaultText, "なし");
    const Tvsclub club = loadvsfile("data/vs/vsclub.dat", 0);
    EXPECT_EQ(club.comment, "強いチーム");
    // The file must match `vsfileimage` byte for byte, not only as far as `loadvsfile` reads it.
    EXPECT_EQ(ReadWholeFile("data/vs/vsclub.dat"), vsfileimage(*teams[0], "強いチーム"));
    // Cancelling the comment keeps the default.
    boxes.Clear();
    s = open(2);
    EXPECT_EQ(s->grid->FixedRows(), 1);
    // Choosing the existing club and pressing the button exports into it. No answer is queued
    // after `Clear`, so the comment box gets none.
    clickcell(s, 0, 1);
    ClickAt(s->P0, 10, 10);
    PumpEvents();
    EXPECT_EQ(loadvsfile("data/vs/vsclub.dat", 0).comment, "なし");
}

TEST_F(SaveWindow, ADoubleClickOnSaveShowsTheCommentBoxAndWaitsForItsAnswer) {
    // The box opens under the pointer while the double click goes on: its second press must
    // not answer the box; the player reads it and answers.
    newgame();
    // The first export only makes a slot that the second window can list.
    boxes.AnswerText("vsclub");
    ClickAt(open(2)->Pnewfile, 10, 10);
    PumpEvents();
    ASSERT_TRUE(save.isNull()) << shown();
    Tsave* s = open(2);
    clickcell(s, 0, 1);
    // Without a provider, the real Qt input dialog is shown; `boxes` is put back after the double
    // click returns.
    SetBoxProvider(nullptr);
    bool seen = false, stood = false;
    // A zero-delay timer runs inside the modal dialog's own event loop, which the double click on
    // the button starts.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = box->windowTitle() == QString::fromUtf8("コメント追加");
        QPushButton* ok = nullptr;
        for (auto* b : box->findChildren<QPushButton*>())
            if (b->text() == "OK") ok = b;
        ASSERT_NE(ok, nullptr);
        // The window system sends the second press to the new window as a plain press.
        const QPoint mid = MoveUnderPointer(ok, s->P0, 10, 10);
        ThirdPressOnWidget(ok, mid.x(), mid.y());
        QCoreApplication::processEvents();
        // If the extra press had answered the box, it would already be hidden here.
        stood = box->isVisible();
        box->setTextValue(QString::fromUtf8("見てから"));
        // Only this full click answers the box, with the text typed just before it.
        ClickWidget(ok, mid.x(), mid.y());
    });
    DoubleClickAt(s->P0, 10, 10);
    SetBoxProvider(&boxes);
    PumpEvents();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(stood) << "the second press answered the box";
    EXPECT_TRUE(save.isNull());
    EXPECT_EQ(loadvsfile("data/vs/vsclub.dat", 0).comment, "見てから");
}

TEST_F(SaveWindow, FriendlyBetweenTwoExportedClubs) {
    totitle();
    open(3);
    EXPECT_TRUE(save.isNull()) << "no exported club: the window closes at once";

    // A new game gives a club to export. Two files with different names and money are written
    // straight through `savevsfile`.
    title->Pnew->OnClick(title->Pnew);
    PumpEvents();
    teams[0]->name = "赤組";
    savevsfile("data/vs/red.dat", *teams[0], "赤のチーム");
    teams[0]->name = "白組";
    teams[0]->money = 1;
    savevsfile("data/vs/white.dat", *teams[0], "白のチーム");
    totitle();

    Tsave* s = open(3);
    ASSERT_FALSE(save.isNull());
    // Three columns: the left-side mark, the club name and the right-side mark.
    EXPECT_EQ(s->grid->ColCount(), 3);
    EXPECT_EQ(s->grid->Cells(0, 0), "←");
    EXPECT_EQ(s->grid->Cells(1, 0), "VSdata");
    EXPECT_EQ(s->grid->Cells(2, 0), "→");
    EXPECT_EQ(names(s, 1), (std::vector<std::string>{"red", "white"}));
    EXPECT_EQ(s->P0->Caption(), "対戦");
    EXPECT_FALSE(s->lbsave->Visible());
    // The header row, the name column and one side alone start nothing.
    clickcell(s, 0, 0);
    clickcell(s, 1, 1);
    EXPECT_FALSE(s->grid0->Visible());
    // A click in the left column marks the row, loads that club into `teams[0]` and fills its
    // member grid.
    clickcell(s, 0, 1);
    ASSERT_TRUE(s->grid0->Visible());
    EXPECT_EQ(s->grid->Cells(0, 1), "○");
    EXPECT_EQ(teams[0]->name, "赤組");
    EXPECT_EQ(s->memo0->Lines().Lines(), (std::vector<std::string>{"赤組", "赤のチーム"}));
    EXPECT_EQ(s->grid0->ColCount(), 13);
    EXPECT_NE(std::string("GK,CB,DM,OV,AM,SH,FW").find(s->grid0->Cells(2, 1)), std::string::npos);
    EXPECT_EQ(s->grid0->Cells(2, 1).size(), 2u);
    EXPECT_TRUE(s->grid0->Cells(10, 1) == "R" || s->grid0->Cells(10, 1) == "L");
    // With only the left side chosen, the button refuses with one message and starts no league.
    ClickAt(s->P0, 10, 10);
    PumpEvents();
    EXPECT_EQ(boxes.Texts(bkMessage), std::vector<std::string>{"チームが選択されていません"});
    EXPECT_TRUE(leagues[0] == nullptr);
    // Marking the left side again moves the mark and loads the other club there.
    clickcell(s, 0, 2);
    EXPECT_EQ(s->grid->Cells(0, 1), " ");
    EXPECT_EQ(teams[0]->name, "白組");
    // The right column loads the club into `teams[1]` and renumbers both the team and its members
    // to 1.
    clickcell(s, 2, 1);
    ASSERT_TRUE(s->grid1->Visible());
    EXPECT_EQ(teams[1]->name, "赤組");
    EXPECT_EQ(teams[1]->teamno, 1);
    EXPECT_EQ(teams[1]->menber[0]->team, 1);
    RenderToPng(s, ScreenPath("save_friendly.png"));

    boxes.Clear();
    ClickAt(s->P0, 10, 10);
    PumpEvents();
    ASSERT_TRUE(leagues[0] && leagues[1]);
    // The friendly builds both leagues at day 18, with the first fixture pairing team 0 against
    // team 1, and opens the match window.
    EXPECT_EQ(leagues[0]->day, 18);
    EXPECT_EQ(leagues[1]->day, 18);
    EXPECT_EQ(leaguekanri->div2list, "0,1,1,1,1,1,1,1,1,1");
    EXPECT_EQ(leagues[1]->table[leagues[1]->fixture(0)[0]][tcteam], 0);
    EXPECT_EQ(leagues[1]->table[leagues[1]->fixture(0)[1]][tcteam], 1);
    EXPECT_FALSE(MATCH.isNull());
    EXPECT_TRUE(save.isNull());
    EXPECT_TRUE(title.isNull());
}

TEST_F(SaveWindow, LeftoversOfCutShortSavesGoAtStart) {
    fs::create_directories("data/savedata");
    // Hidden files of the form ".name.tmpXXXX", in savedata and in vs alike, are left by cut-short
    // writes. `keep.dat` shows that real slots stay.
    writefile("data/savedata/.slot.dat.tmpQx81Lp", std::string(4096, 'x'));
    writefile("data/vs/.club.dat.tmp000aaa", "x");
    writefile("data/savedata/keep.dat", "x");
    removesaveleftovers();
    EXPECT_FALSE(FileExists("data/savedata/.slot.dat.tmpQx81Lp"));
    EXPECT_FALSE(FileExists("data/vs/.club.dat.tmp000aaa"));
    EXPECT_TRUE(FileExists("data/savedata/keep.dat"));
}

}  // namespace
