/*
 * Builds and drives the player data sheet. pload fills the three grids, the painted figure and the
 * emblem from one player. offerready or tradeinfo may then switch the sheet to offer or answer
 * mode, recording the market serial and week so its buttons act only while that market step lasts.
 * Every button ends in closesheet, which releases the sheet and tells the transfer window to
 * refill its offer list. All live sheets sit in one shared list, and a game-state hook hides and
 * releases them together.
 */
#include "transfer/Fplayer.h"

#include <algorithm>
#include <vector>

#include "game/Fwindows.h"
#include "model/Ufunction.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Numeric.h"
#include "platform/ui/Dialogs.h"
#include "transfer/Ftrade.h"
#include "transfer/Utrade.h"

// Each opener assigns its new sheet here; sheets opened earlier stay open and are still tracked by
// opensheets.
TFormRef<Tplayerdata> playerdata;

namespace {

// Every open sheet: they all close when the game state they show is freed.
std::vector<Tplayerdata*>& opensheets() {
    static std::vector<Tplayerdata*> list;
    return list;
}

void closeallsheets() {
    // Loops over a copy, so sheets leaving the list while this runs cannot disturb the loop; the
    // Released check skips sheets already released.
    for (Tplayerdata* sheet : std::vector<Tplayerdata*>(opensheets()))
        if (!sheet->Released()) {
            sheet->Hide();
            sheet->Release();
        }
}

const char* const abilitylabels[abilitycount] = {"Speed",  "Strength", "ballContorol", "Shoot",
                                                 "Drible", "Pass",     "Cross"};
const char* const detaillabels[9] = {"Team", "Name", "Age", "Value", "Atktype", "Position", "Games", "Goal", "Asist"};
const char* const atktypenames[7] = {"GK", "CB", "DM", "OVER", "AM", "SHADOW", "FW"};

// Turns a member index into a lineup slot: 0..10 are the starters, shown as 01..11; 11 and 12 are
// the bench; anything above is out of the squad. For example, 4 gives "05", 12 gives ベンチ and 15
// gives ベンチ外.
std::string linupplace(std::int32_t i) {
    if (i <= 10) return Format("%.2d", i + 1);
    return i <= 12 ? "ベンチ" : "ベンチ外";
}

// A career piece's club: the present name of a club 0..19, otherwise the text as it stands.
std::string careerclub(const std::string& text) {
    // For example, "3" with teams[3] present gives that club's present name, while "25" or "Real"
    // come back unchanged.
    const auto c = TryStrToInt(text);
    if (!c || *c < 0 || *c >= teamcount || !teams[*c]) return text;
    return teams[*c]->name;
}

}  // namespace

Tplayerdata::Tplayerdata(TForm* owner) : TForm(owner) {
    SetBorderStyle(fbsNone);
    SetBounds(200, 130, 680, 510);
    SetColor(clBlack);
    SetCaption("playerdata");
    Font().Name = "ＭＳ Ｐゴシック";
    Font().Height = 12;

    Image1 = new TImage(this);
    Image1->SetBounds(50, 150, 100, 100);
    Image1->SetStretch(true);

    // Every grid paints through gridDrawCell, which draws the ability bars on grid and plain
    // centered text on the others.
    auto makegrid = [this](int left, int top, int width, int height, int cols, int rows) {
        auto* g = new TStringGridView(this);
        g->SetColCount(cols);
        g->SetRowCount(rows);
        g->SetBounds(left, top, width, height);
        g->SetColor(clCream);
        g->SetDefaultRowHeight(20);
        g->OnDrawCell = [this](TObject* s, int c, int r, TRect rect, TGridDrawState st) {
            gridDrawCell(s, c, r, rect, st);
        };
        return g;
    };
    // In grid, column 0 names the ability, column 1 holds its value and column 2 the season-start
    // value; from column 2 on, the two-pixel columns are the bar cells that gridDrawCell colors.
    grid = makegrid(24, 297, 369, 155, 91, 7);
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetScrollBars(ssNone);
    grid->SetEnabled(false);
    // In grid2, column 0 holds the labels, column 1 the values and column 2 the club and index
    // that sheetkey reads.
    grid2 = makegrid(200, 70, 175, 192, 3, 9);
    grid2->SetFixedRows(0);
    grid2->SetFixedCols(1);
    grid2->SetScrollBars(ssNone);
    grid2->SetEnabled(false);
    grid3 = makegrid(416, 89, 250, 152, 6, 2);
    grid3->SetFixedRows(1);
    grid3->SetFixedCols(0);
    grid3->SetScrollBars(ssVertical);

    // Holds the offer notice for answer mode; tradeinfo shows it and adds a third line with the
    // player's money.
    Memo1 = new TMemo(this);
    Memo1->SetBounds(416, 344, 225, 89);
    Memo1->SetReadOnly(true);
    Memo1->Font().Height = 16;
    Memo1->Lines().Add("この選手にオファーが来ました。");
    Memo1->Lines().Add("どうしますか？");
    Memo1->Hide();

    Pclose = makepanelbutton(this, 560, 456, 80, "閉じる");
    Pclose->OnClick = [this](TObject* s) { PcloseClick(s); };
    Poffer = makepanelbutton(this, 416, 456, 100, "オファーをする");
    Poffer->OnClick = [this](TObject* s) { PofferClick(s); };
    Poffer->Hide();
    ptraden = makepanelbutton(this, 560, 454, 80, "移籍拒否");
    ptraden->OnClick = [this](TObject* s) { ptradenClick(s); };
    ptraden->Hide();
    // Accepting needs no call, because only a refusal changes the trade, so 移籍承諾 closes exactly
    // like 閉じる.
    ptradey = makepanelbutton(this, 428, 454, 80, "移籍承諾");
    ptradey->OnClick = [this](TObject* s) { PcloseClick(s); };
    ptradey->Hide();

    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    // Return, Escape and the window system's close do what 閉じる (or 移籍承諾) does: they
    // change nothing, so no key refuses an offer unseen.
    OnKeyDown = [this](TObject* s, int& key, TShiftState) {
        if (key != VK_RETURN && key != VK_ESCAPE) return;
        key = 0;
        PcloseClick(s);
    };
    OnCloseQuery = [this](TObject* s, bool& canClose) {
        canClose = false;  // 閉じる releases the sheet itself
        PcloseClick(s);
    };

    // Joins the shared list that the destructor leaves again; closeallsheets is hooked so the game
    // state's end closes every sheet.
    opensheets().push_back(this);
    addgamestatehook(closeallsheets);
    FormCreate();
}

Tplayerdata::~Tplayerdata() {
    auto& list = opensheets();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Tplayerdata::FormCreate() {
    headcolor = RGBColor(255, 251, 240);
    rfootcolor = lfootcolor = RGBColor(128, 128, 128);
    for (TStringGridView* g : {grid, grid2, grid3}) g->ClearSelection();

    grid->SetDefaultColWidth(2);
    grid->SetColWidths(0, 70);
    grid->SetColWidths(1, 20);
    for (int r = 0; r < abilitycount; ++r) grid->Cells(0, r) = abilitylabels[r];

    grid2->SetColWidths(0, 50);
    grid2->SetColWidths(1, 120);
    grid2->SetColWidths(2, 50);
    for (int r = 0; r < 9; ++r) grid2->Cells(0, r) = detaillabels[r];

    grid3->SetDefaultColWidth(25);
    grid3->SetColWidths(1, 100);
    grid3->SetRowCommaText(0, "Year,Team,Trade,Game,Gol,Asi");
}

void Tplayerdata::pload(std::int32_t club, std::int32_t index) {
    try {
        const Tplayer* p;
        // The free-agent pool exists only while a market is open; its sheet draws 無 where an
        // emblem would go.
        if (club == freeagentclub) {
            if (!trade) throw EGameError("選手データ: 移籍期間ではありません");
            p = trade->freeget(index);
            grid2->Cells(1, 0) = freeagentname;
            TCanvas* c = Image1->Canvas();
            c->Font.SetSize(50);
            c->TextOut(18, 18, "無");
        } else {
            if (club < 0 || club >= teamcount || !teams[club])
                throw EGameError("選手データ: クラブ " + IntToStr(club) + " はありません");
            const Tteam& t = *teams[club];
            p = t.getmenber(index);
            Image1->Picture()->Assign(t.emblem);
            grid2->Cells(1, 0) = t.name;
        }
        // Kept for renaming: FormMouseDown checks that this club and index still lead to the very
        // player object shown.
        team_ = club;
        index_ = index;
        shown_ = p;

        for (int a = 0; a < abilitycount; ++a) {
            grid->Cells(1, a) = IntToStr(p->getability(a));
            grid->Cells(2, a) = IntToStr(p->oldability[a]);
        }

        // A leg of -1 reddens the rfootcolor foot and any other value reddens the lfootcolor foot;
        // both start grey from FormCreate.
        if (p->leg == -1)
            rfootcolor = clRed;
        else
            lfootcolor = clRed;
        const std::int32_t cond = p->condition();
        headcolor = conditioncolor(cond, false, headcolor);

        grid2->Cells(1, 1) = p->name;
        grid2->Cells(1, 2) = IntToStr(p->age);
        grid2->Cells(1, 3) = IntToStr(p->value);
        // Attack types 0..6 show as names, so 3 shows as OVER; any other value shows as its
        // number.
        grid2->Cells(1, 4) = p->atktype >= 0 && p->atktype <= 6 ? atktypenames[p->atktype] : IntToStr(p->atktype);
        grid2->Cells(1, 5) = club == freeagentclub ? "" : linupplace(index);
        grid2->Cells(1, 6) = IntToStr(p->games);
        grid2->Cells(1, 7) = IntToStr(p->goals);
        grid2->Cells(1, 8) = IntToStr(p->asists);
        // Zero-padded club and member index: club 3, member 7 give "03" and "007", so sheetkey
        // reads "03,007".
        grid2->Cells(2, 1) = Format("%.2d", club);
        grid2->Cells(2, 2) = Format("%.3d", index);

        // Career: the piece before the first "/" is empty; one row per piece after it.
        if (p->career.empty()) {
            grid3->Hide();
        } else {
            const std::vector<Tcareerentry> entries = careerentries(p->career);
            // One header row plus one row per entry; the header is made fixed only when at least
            // one data row follows.
            grid3->SetRowCount(static_cast<int>(entries.size()) + 1);
            if (grid3->RowCount() > 1) grid3->SetFixedRows(1);
            for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
                const Tcareerentry& e = entries[i];
                const std::string items[] = {e.season, careerclub(e.club), e.trade, e.games, e.goals, e.asists};
                for (int c = 0; c < grid3->ColCount(); ++c) {
                    // Cells past the six career items are blanked and every cell's object is
                    // cleared, so nothing from an earlier fill lingers.
                    grid3->Cells(c, i + 1) = c < 6 ? items[c] : "";
                    grid3->Objects(c, i + 1) = nullptr;
                }
            }
            colsort(*grid3, 0, false);
            grid3->Show();
        }
        Show();
    } catch (...) {
        Hide();
        Release();
        throw;
    }
}

std::string Tplayerdata::sheetkey() const { return grid2->Cells(2, 1) + "," + grid2->Cells(2, 2); }

bool Tplayerdata::inmarket(bool answer) const {
    if (Released() || !trade || trade->serial != market_ || trade->week != week_) return false;
    return answer ? trade->offerall != nullptr : trade->tlist != nullptr;
}

// Records the market and week this offer belongs to. The caption later decides whether PofferClick
// adds or withdraws, so it reads オファーをやめる only when the key is already in the player's own list,
// offerlist[0].
void Tplayerdata::offerready() {
    if (trade) {
        market_ = trade->serial;
        week_ = trade->week;
    }
    Poffer->Show();
    if (trade && trade->offerlist[0].IndexOf(sheetkey()) >= 0) Poffer->SetCaption("オファーをやめる");
}

void Tplayerdata::tradeinfo(std::int32_t no) {
    offerno = no;
    if (trade) {
        market_ = trade->serial;
        week_ = trade->week;
    }
    Pclose->Hide();
    ptradey->Show();
    // A player whose value cell reads "0" cannot be refused: the refuse button shows only for
    // other values.
    ptraden->SetVisible(grid2->Cells(1, 3) != "0");
    const std::int32_t money = teams[0] ? teams[0]->money : 0;
    // Drops an earlier money line, so the memo keeps its two fixed lines plus one current one.
    if (Memo1->Lines().Count() > 2) Memo1->Lines().Delete(2);
    Memo1->Lines().Add("現在の所持金は" + IntToStr(money) + "です");
    Memo1->Show();
}

void Tplayerdata::closesheet() {
    Hide();
    Release();
    // Lets the transfer window refill its offer list and price marks at once.
    if (tradetop && !tradetop->Released()) tradetop->sheetclosed();
}

void Tplayerdata::PcloseClick(TObject*) {
    // Keys and close queries can still arrive after release; this check makes them do nothing.
    if (Released()) return;
    closesheet();
}

void Tplayerdata::ptradenClick(TObject*) {
    if (Released()) return;
    if (!inmarket(true)) {
        ShowMessage(notnow);
        return;
    }
    // refuse gets the offer entry and the week recorded when the sheet opened, not the current
    // ones.
    trade->refuse(offerno, week_);
    closesheet();
}

void Tplayerdata::PofferClick(TObject*) {
    if (Released()) return;
    if (!inmarket(false)) {
        ShowMessage(notnow);
        return;
    }
    if (Poffer->Caption() == "オファーをやめる")
        trade->offerdel(sheetkey());
    else
        trade->offeradd(sheetkey());
    closesheet();
}

// Draws the head circle in headcolor, the two foot ellipses, and the white body square behind the
// emblem image.
void Tplayerdata::FormPaint(TObject*) {
    TCanvas* c = Canvas();
    c->Brush.Color = headcolor;
    c->Ellipse(50, 50, 150, 150);
    c->Brush.Color = rfootcolor;
    c->Ellipse(30, 250, 80, 270);
    c->Brush.Color = lfootcolor;
    c->Ellipse(130, 250, 180, 270);
    c->Brush.Color = clWhite;
    c->Rectangle(48, 148, 152, 252);
}

void Tplayerdata::gridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState) {
    auto* g = dynamic_cast<TStringGridView*>(Sender);
    if (!g) return;
    TCanvas* c = g->Canvas();
    c->FillRect(Rect);
    if (g == grid) {
        if (const auto a = TryStrToInt(g->Cells(1, ARow))) {
            const TBrush keep = c->Brush;
            // A value a colors columns 2..a+2 red, so a speed of 40 fills 41 two-pixel cells; the
            // season-start value b then paints blue over the lower part of columns 2..b+2,
            // starting 12 pixels down.
            if (ACol >= 2 && ACol <= *a + 2) {
                c->Brush.Color = clRed;
                c->FillRect(Rect);
            }
            const auto b = TryStrToInt(g->Cells(2, ARow));
            if (b && ACol >= 2 && ACol <= *b + 2) {
                c->Brush.Color = clBlue;
                c->FillRect(TRect{Rect.Left, Rect.Top + 12, Rect.Right, Rect.Bottom});
            }
            // Restoring the saved brush lets the text and the next cell start from the grid's own
            // brush.
            c->Brush = keep;
        }
    }
    // Text is drawn last, with a clear brush and two pixels down, so it sits over the bars without
    // erasing them.
    const TRect text{Rect.Left, Rect.Top + 2, Rect.Right, Rect.Bottom};
    c->Brush.Style = bsClear;
    c->DrawText(g->Cells(ACol, ARow), text, DT_CENTER | DT_SINGLELINE);
    c->Brush.Style = bsSolid;
}

void Tplayerdata::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    // Renaming is open only outside a season and a transfer window, and never for the free-agent
    // pool.
    if (Released() || leagues[0] || trade || team_ == freeagentclub) return;
    // The hit box is grid2's name row: the grid starts at x 200, y 70 and has 20-pixel rows, so
    // row 1 spans y 90 to 110.
    if (X < 200 || X > 355 || Y < 90 || Y > 110) return;
    // The club or its members may have changed since pload; unless the same index still gives the
    // very player shown, nothing is renamed.
    if (team_ < 0 || team_ >= teamcount || !teams[team_] || index_ > teams[team_]->lastmenber() ||
        teams[team_]->getmenber(index_) != shown_) {
        ShowMessage(notnow);
        return;
    }
    Tplayer& p = *teams[team_]->getmenber(index_);
    const std::string answer = InputBox("選手名変更", "選手名を入力してください", p.name);
    if (!IsValidName(answer)) {
        ShowMessage("使用できない文字を含んでいます");
        return;
    }
    // Names of 12 characters or more are refused, so at most 11 characters are kept.
    if (CharCount(answer) >= 12) {
        ShowMessage("名前が長すぎます");
        return;
    }
    p.name = answer;
    grid2->Cells(1, 1) = answer;
    grid2->Invalidate();
}
