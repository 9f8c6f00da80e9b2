/*
 * Lists the .dat files of one folder in a modal window and acts on the chosen row by mode: saving
 * or loading a game, exporting the club for friendlies, or picking two exported clubs and starting
 * a friendly. savever shows the window, fills the list, stores the mode in P0's Tag and shapes the
 * grid for that mode. The save button, a double-click and the new-file button all reach act, which
 * dispatches on the mode. In the friendly mode a click in a side column loads that club into
 * teams[0] or teams[1], and vsstart needs both sides before it opens the match window.
 */
#include "game/Fsave.h"

#include <array>
#include <exception>

#include "game/Fmain.h"
#include "game/Ftitle.h"
#include "game/Fwindows.h"
#include "match/Fmatch.h"
#include "match/Umatchday.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Urecord.h"
#include "model/Ufunction.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"

TFormRef<Tsave> save;

namespace {

// A squad beside the save list: names, age, position, abilities and foot.
constexpr std::array<int, 4> squaddrop{mbasists, mbgoals, mbvalue, mbobject};
// Given to both savegame and loadgame alongside the chosen save file.
const char* const historypath = "data/tmp/history.txt";
// Marks the chosen file in column 0 (side 0) or column 2 (side 1) of the friendly grid.
const char* const sidemark = "○";

// A squad grid stays hidden until vsload fills it for its side, and vsstart reads that visibility
// as "this side is chosen".
TStringGridView* makesquadgrid(TForm* form, int left, int top) {
    auto* g = new TStringGridView(form);
    g->SetBounds(left, top, 305, 223);
    g->SetColor(clCream);
    g->SetDefaultColWidth(18);
    g->SetDefaultRowHeight(17);
    g->SetFixedCols(0);
    g->RowSelect = true;
    g->SetScrollBars(ssVertical);
    g->Hide();
    return g;
}

// Shows a loaded club's name and export comment; hidden until that side is loaded.
TMemo* makememo(TForm* form, int left, int top) {
    auto* m = new TMemo(form);
    m->SetBounds(left, top, 185, 89);
    m->SetReadOnly(true);
    m->Hide();
    return m;
}

}  // namespace

// Covers the two folders this window writes into: savedata for saved games and vs for exported
// clubs.
void removesaveleftovers() {
    RemoveWriteLeftovers("data/savedata");
    RemoveWriteLeftovers("data/vs");
}

Tsave::Tsave(TForm* owner) : TForm(owner) {
    SetBounds(190, 120, 700, 520);
    SetBorderStyle(fbsNone);
    SetColor(clBtnShadow);
    Font().Name = "ＭＳ Ｐゴシック";
    // It covers the title window or the main screen, which wait until it is gone.
    SetModal(true);

    Image1 = new TImage(this);
    Image1->SetBounds(0, 0, 700, 520);
    Image1->SetStretch(true);

    grid = new TStringGridView(this);
    grid->SetBounds(239, 48, 230, 201);
    grid->SetColor(clCream);
    grid->SetColCount(2);
    grid->SetRowCount(1);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetDefaultColWidth(130);
    grid->SetDefaultRowHeight(20);
    grid->RowSelect = true;
    grid->SetScrollBars(ssVertical);
    grid->OnDblClick = [this](TObject* s) { gridDblClick(s); };
    grid->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        gridMouseDown(s, b, sh, x, y);
    };

    lbsave = new TLabel(this);
    lbsave->SetBounds(224, 264, 257, 21);
    lbsave->SetAlignment(taCenter);
    lbsave->SetTransparent(true);
    lbsave->Font().Color = clWhite;
    lbsave->Font().Height = 21;

    P0 = makepanelbutton(this, 310, 376, 80, "保存", {.fontheight = 15});
    P0->OnClick = [this](TObject* s) { P0Click(s); };
    Pnewfile = makepanelbutton(this, 310, 312, 80, "新規保存", {.fontheight = 15});
    Pnewfile->Hide();
    Pnewfile->OnClick = [this](TObject* s) { PnewfileClick(s); };
    Pcancel = makepanelbutton(this, 310, 440, 80, "Cancel", {.fontheight = 15});
    Pcancel->OnClick = [this](TObject* s) { PcancelClick(s); };

    img0 = new TImage(this);
    img0->SetBounds(56, 56, 105, 105);
    img0->SetStretch(true);
    img1 = new TImage(this);
    img1->SetBounds(544, 56, 105, 105);
    img1->SetStretch(true);

    memo0 = makememo(this, 24, 192);
    Memo1 = makememo(this, 504, 192);

    grid0 = makesquadgrid(this, 0, 298);
    grid1 = makesquadgrid(this, 392, 297);
    // Both squad grids share one draw handler, which finds its grid through Sender.
    for (TStringGridView* g : {grid0, grid1})
        g->OnDrawCell = [this](TObject* s, int c, int r, TRect rect, TGridDrawState st) {
            grid0DrawCell(s, c, r, rect, st);
        };
}

// Export and friendly both work on the vs folder.
std::string Tsave::folder() const { return savemode() == svsave || savemode() == svload ? "savedata" : "vs"; }

// Appends one row per file below the existing row 0, which serves as the header, dropping the
// four-character extension ("club.dat" becomes "club"); only saved games get a time column.
void Tsave::dataload(const std::string& folder) {
    for (const TSearchRec& f : FindFiles("data/" + folder + "/*.dat")) {
        const int row = grid->RowCount();
        grid->SetRowCount(row + 1);
        grid->Cells(0, row) = f.Name.substr(0, f.Name.size() - 4);
        grid->Cells(1, row) = folder == "savedata" ? FileTimeText(f.Time) : "";
    }
    loadskin(Image1, "data/skin/save.jpg", Color());
}

void Tsave::savever(int mode) {
    Show();
    P0->SetTag(mode);
    // The list comes before the picture, so a missing picture leaves a working window.
    std::string pictureerror;
    try {
        dataload(folder());
    } catch (const EGameError& e) {
        pictureerror = e.what();
    }
    // True when at least one file row sits below the header.
    const bool any = grid->RowCount() > 1;
    if (mode == svsave || mode == svload) {
        // With nothing to load, the window releases itself at once instead of showing an empty
        // list.
        if (mode == svload && !any) {
            Release();
            return;
        }
        if (any) grid->SetFixedRows(1);
        grid->SetColWidths(0, 100);
        grid->SetRowCommaText(0, "data,保存日時");
        // Sorts the saved games by their date column.
        if (any) colsort(*grid, 1, false);
    } else if (mode == svexport) {
        if (any) grid->SetFixedRows(1);
        grid->SetColCount(1);
    } else if (mode == svfriendly) {
        if (!any) {
            Release();
            return;
        }
        grid->SetFixedRows(1);
        grid->SetColCount(3);
        grid->SetColWidths(0, 35);
        grid->SetColWidths(2, 35);
        grid->SetGridLineWidth(1);
        grid->RowSelect = false;
        lbsave->Hide();
        // Moves each name to the middle column and blanks the two side columns with " ", which
        // currentname treats as no selection.
        for (int r = 1; r < grid->RowCount(); ++r) {
            const std::string name = grid->Cells(0, r);
            grid->Cells(0, r) = " ";
            grid->Cells(1, r) = name;
            grid->Cells(2, r) = " ";
        }
        grid->SetRowCommaText(0, "←,VSdata,→");
        P0->SetCaption("対戦");
    }
    if (mode == svload) P0->SetCaption("Load");
    if (mode == svsave || mode == svexport) Pnewfile->Show();
    if (!pictureerror.empty()) ShowErrorBox(pictureerror);
}

// Gives the name in the selected row, or "" for the header, an out-of-range row or a blank cell.
std::string Tsave::currentname() const {
    const int row = grid->Row();
    // Row 0 is the header, fixed or not.
    if (row < 1 || row >= grid->RowCount()) return "";
    const std::string& name = grid->Cells(savemode() == svfriendly ? 1 : 0, row);
    return name == " " ? "" : name;
}

void Tsave::act() {
    switch (savemode()) {
        case svsave: save(); break;
        case svload: load(); break;
        case svexport: vssave(); break;
        case svfriendly: vsstart(); break;
        default: break;
    }
}

// The friendly mode always goes on, so vsstart itself can report a side that is not chosen.
void Tsave::P0Click(TObject*) {
    if (savemode() == svfriendly || !currentname().empty()) act();
}

// downrow comes from the last mouse-down, so a double-click on the header does nothing; the
// friendly mode is left out because its mouse-down already loads a club.
void Tsave::gridDblClick(TObject*) {
    if (savemode() != svfriendly && downrow >= 1 && !currentname().empty()) act();
}

void Tsave::PcancelClick(TObject*) { Release(); }

// Only a successful save releases the window; after an error the list stays open for another try.
void Tsave::save() {
    const std::string name = currentname();
    if (name.empty()) return;
    try {
        savegame("data/savedata/" + name + ".dat", historypath);
    } catch (const std::exception& e) {
        ShowMessage(std::string("保存できませんでした。\n") + e.what());
        return;
    }
    Release();
}

// On success the main window replaces the title window, then this one goes.
void Tsave::load() {
    const std::string name = currentname();
    if (name.empty()) return;
    try {
        loadgame("data/savedata/" + name + ".dat", historypath);
    } catch (const std::exception& e) {
        ShowMessage(name + ".dat を読み込めませんでした。\n" + e.what());
        return;
    }
    mainform = new Tmain();
    mainform->Show();
    if (title) title->Free();
    Release();
}

// Writes teams[0] with a comment from the input box, whose default text is "なし".
void Tsave::vssave() {
    const std::string name = currentname();
    if (name.empty()) return;
    const std::string comment = InputBox("コメント追加", "コメントを入力できます", "なし");
    try {
        savevsfile("data/vs/" + name + ".dat", *teams[0], comment);
    } catch (const std::exception& e) {
        ShowMessage(std::string("保存できませんでした。\n") + e.what());
        return;
    }
    Release();
}

void Tsave::PnewfileClick(TObject*) {
    std::string name;
    if (!InputQuery("新規ファイル名", "ファイル名を入力してください", name) || name.empty()) return;
    if (!IsPlainFileName(name, ".dat")) {
        ShowMessage("このファイル名は使えません");
        return;
    }
    // An existing name is confirmed and then overwritten through its own row instead of getting a
    // second row.
    for (int r = 1; r < grid->RowCount(); ++r) {
        if (grid->Cells(0, r) != name) continue;
        if (MessageDlg("ファイル名" + name + "は既に存在しています。上書きしますか", mtWarning, mbYesNo) == mrNo)
            return;
        grid->SetRow(r);
        act();
        return;
    }
    const int row = grid->RowCount();
    grid->SetRowCount(row + 1);
    grid->Cells(0, row) = name;
    // Only the save mode has a date column; export has a single column.
    if (grid->ColCount() > 1) grid->Cells(1, row) = "";
    grid->SetRow(row);
    act();
    // A refused save leaves no row for a file that was never written.
    if (!Released() && !FileExists("data/" + folder() + "/" + name + ".dat")) {
        grid->SetRowCount(row);
    }
}

// Records the row under the cursor for gridDblClick; outside the friendly mode it only shows the
// selected name in lbsave.
void Tsave::gridMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    int col = -1, row = -1;
    grid->MouseToCell(X, Y, col, row);
    downrow = row;
    if (savemode() != svfriendly) {
        if (grid->Row() >= 0 && grid->Row() < grid->RowCount()) lbsave->SetCaption(grid->Cells(0, grid->Row()));
        return;
    }
    // Only the two side columns of file rows choose a club.
    if (row < 1 || (col != 0 && col != 2)) return;
    // Clears the earlier mark in this column, so each side holds one mark.
    for (int r = 1; r < grid->RowCount(); ++r)
        if (grid->Cells(col, r) == sidemark) grid->Cells(col, r) = " ";
    grid->Cells(col, row) = sidemark;
    grid->SetCol(col);
    grid->SetRow(row);
    vsload();
}

void Tsave::vsload() {
    // Column 0 gives side 0 and column 2 gives side 1.
    const int side = grid->Col() / 2;
    const std::string name = currentname();
    if (name.empty()) return;
    Tvsclub club;
    try {
        club = loadvsfile("data/vs/" + name + ".dat", side);
    } catch (const std::exception& e) {
        // Removes the mark of a file that could not be read, so the grid shows no side that was
        // never loaded.
        grid->Cells(grid->Col(), grid->Row()) = " ";
        ShowMessage(name + ".dat を読み込めませんでした。\n" + e.what());
        return;
    }
    teams[side] = std::move(club.team);
    Tteam& team = *teams[side];

    TStringGridView* squad = side == 0 ? grid0 : grid1;
    squad->Show();
    // Fills the side's squad grid, leaving out the squaddrop columns.
    team.menbergrid(*squad, {squaddrop.begin(), squaddrop.end()});
    squad->SetColWidths(0, 85);
    squad->SetColWidths(2, 25);
    postostr(*squad, 2);
    legtostr(*squad, 10);

    TMemo* memo = side == 0 ? memo0 : Memo1;
    memo->Show();
    memo->Lines().Assign(std::vector<std::string>{team.name, club.comment});

    TImage* img = side == 0 ? img0 : img1;
    img->Picture()->Assign(team.emblem);
}

// Both squad grids are visible only after a club has loaded into each side.
void Tsave::vsstart() {
    if (!grid0->Visible() || !grid1->Visible()) {
        ShowMessage("チームが選択されていません");
        return;
    }
    // A match window that cannot open leaves no season behind: the set-up can be done again.
    const std::string list = leaguekanri->div2list;
    friendlysetup();
    TMATCH* match = nullptr;
    try {
        match = new TMATCH(Tmatchkind::friendly);
        MATCH = match;
        match->Show();
    } catch (...) {
        // A match window that was created but not released is freed.
        if (match && !match->Released()) match->Free();
        for (auto& l : leagues) l.reset();
        leaguekanri->div2list = list;
        throw;
    }
    if (title) title->Free();
    Release();
}

// Draws the two squad grids: a data row's font colour comes from its condition column, found
// through menbercolumn with the same squaddrop list, where a non-numeric value counts as 0.
void Tsave::grid0DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State) {
    auto* g = dynamic_cast<TStringGridView*>(Sender);
    if (!g) return;
    TCanvas* cv = g->Canvas();
    cv->FillRect(Rect);
    cv->Pen.Color = clRed;
    if (ARow >= 1) {
        const std::int32_t c = TryStrToInt(g->Cells(menbercolumn(mbcondition, squaddrop), ARow)).value_or(0);
        const bool selected = State & gdSelected;
        cv->Font.Color = conditioncolor(c, selected, cv->Font.Color);
        // Rows 1 to 11, the first eleven players, get a red diagonal line.
        if (ARow <= 11) {
            cv->MoveTo(Rect.Left, Rect.Top);
            cv->LineTo(Rect.Right, Rect.Bottom);
        }
    }
    // The text is centred and drawn 2 pixels below the cell top.
    cv->DrawText(g->Cells(ACol, ARow), ::Rect(Rect.Left, Rect.Top + 2, Rect.Right, Rect.Bottom), DT_CENTER);
}
