/*
 * Runs the transfer window one market step per click on the NEXT panel. PnextClick reads the step
 * the trade has reached, runs the handler for the following step, and puts the button back if that
 * handler throws. The window keeps the market serial it opened on and ignores input once trade is
 * gone, has been replaced, or the window is released. Four grids share one draw handler: grid1
 * holds the market list and later the offers and judgments, grid2 the recommended players, grid3
 * the player's own offers and grid4 his squad with youth. Double-clicking a market row opens a
 * player sheet in offer mode, and closing that sheet refreshes the offer list here.
 */
#include "transfer/Ftrade.h"

#include <string>
#include <vector>

#include "game/Fnews.h"
#include "game/Ftitle.h"
#include "game/Fwindows.h"
#include "match/Ftactics.h"
#include "model/Ufunction.h"
#include "model/Uplayer.h"
#include "model/Usnapshot.h"
#include "model/Ustate.h"
#include "platform/core/CommaText.h"
#include "platform/core/Numeric.h"
#include "platform/ui/Dialogs.h"
#include "transfer/Fplayer.h"
#include "transfer/Utrade.h"
#include "transfer/Utradeweek.h"

TFormRef<Ttradetop> tradetop;

namespace {

// The shared header of the player columns; grid3 gets one more leading column for its offer
// numbers.
const char* const gridheader = "Team,Player,Age,AT,Spe,Str,Ctl,Sho,Dri,Pas,Cro,Leg,Value,Gol,Asi";

}  // namespace

TLabel* Ttradetop::label(int left, int top, const std::string& caption, TColor color, int height) {
    auto* l = new TLabel(this);
    l->Font().Color = color;
    l->Font().Height = height;
    l->SetTransparent(true);
    l->SetCaption(caption);
    l->SetPos(left, top);
    return l;
}

// Grids start hidden and select whole rows; each step shows the grids it uses.
TStringGridView* Ttradetop::makegrid(int left, int top, int width, int height, int cols, int rows) {
    auto* g = new TStringGridView(this);
    g->SetColCount(cols);
    g->SetRowCount(rows);
    g->SetBounds(left, top, width, height);
    g->SetColor(clCream);
    g->RowSelect = true;
    g->SetDefaultColWidth(20);
    g->SetDefaultRowHeight(20);
    g->OnDrawCell = [this](TObject* s, int c, int r, TRect rect, TGridDrawState st) {
        grid1DrawCell(s, c, r, rect, st);
    };
    g->Hide();
    return g;
}

Ttradetop::Ttradetop(TForm* owner) : TForm(owner) {
    // The serial of the market this window belongs to; marketok compares it, so a window that
    // outlives its market stays inert.
    if (trade) market_ = trade->serial;
    // Where the main screen it replaces stands.
    SetBounds(200, 130, 660, 461);
    SetCaption("移籍");
    Font().Name = "ＭＳ Ｐゴシック";
    Font().Height = 12;

    MainMenu1 = new TMainMenu(this);
    TMenuItem* game = MainMenu1->Add("ゲーム終了");
    tomenu = game->Add("タイトル画面へ", [this](TObject* s) { tomenuClick(s); });
    game->AddSeparator();
    gameclose = game->Add("終了", [this](TObject* s) { gamecloseClick(s); });

    Image1 = new TImage(this);
    Image1->SetBounds(0, 0, 660, 461);
    Image1->SetStretch(true);

    Bevel1 = new TBevel(this);
    Bevel1->SetBounds(6, 232, 198, 186);
    Bevel2 = new TBevel(this);
    Bevel2->SetBounds(10, 240, 190, 56);
    Bevel3 = new TBevel(this);
    Bevel3->SetBounds(10, 300, 190, 114);

    lbmoney = label(46, 165, "", clWhite, 21);
    lbmoney->Font().Style = fsBold;
    lbmoney->Refresh();
    lbrecom = label(210, 0, "おすすめ選手", clBlue, 16);
    lballt = label(210, 208, "獲得可能選手", clYellow, 16);

    grid1 = makegrid(210, 225, 353, 192, 12, 23);
    grid1->SetFixedCols(0);
    grid1->SetScrollBars(ssVertical);
    grid2 = makegrid(210, 18, 433, 175, 18, 1);
    grid2->SetFixedCols(0);
    grid2->SetScrollBars(ssNone);
    grid3 = makegrid(210, 18, 448, 95, 19, 4);
    grid3->SetFixedCols(1);
    grid3->SetFixedRows(1);
    grid3->SetScrollBars(ssNone);
    grid4 = makegrid(210, 17, 375, 176, 12, 23);
    grid4->SetFixedCols(0);
    grid4->SetScrollBars(ssVertical);
    // grid1 and grid4 sort on a header click, grid1 to grid3 open a player sheet on a double
    // click, and grid3 reorders offers on a right click.
    for (TStringGridView* g : {grid1, grid4})
        g->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            grid1MouseDown(s, b, sh, x, y);
        };
    for (TStringGridView* g : {grid1, grid2, grid3}) g->OnDblClick = [this](TObject* s) { grid1DblClick(s); };
    grid3->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        grid3MouseDown(s, b, sh, x, y);
    };

    const TColor filtercolor = clBlack;  // on the light filter panel of the picture
    lbfil[0] = label(56, 216, "リスト絞込み", clNavy, 12);
    lbfil[0]->Font().Style = fsBold;
    lbfil[0]->SetCaption("リスト絞込み");
    lbfil[1] = label(40, 252, "攻撃スタイル", filtercolor, 12);
    lbfil[2] = label(70, 276, "利き足", filtercolor, 12);
    Combo1 = new TComboBox(this);
    Combo1->SetBounds(112, 248, 81, 20);
    Combo1->Items().Assign(std::vector<std::string>{"ALL", "GK", "CB", "DM", "OV", "AM", "SH", "FW"});
    Combo1->SetItemIndex(0);
    Combo2 = new TComboBox(this);
    Combo2->SetBounds(112, 272, 81, 20);
    Combo2->Items().Assign(std::vector<std::string>{"ALL", "R", "L"});
    Combo2->SetItemIndex(0);

    // Age limit, then the seven ability minimums (left column Spe, Str, Ctl; right Sho..Cro).
    const int spinx[8] = {56, 56, 56, 56, 156, 156, 156, 156};
    const int spiny[8] = {304, 328, 352, 376, 304, 328, 352, 376};
    // sta[0] is the age ceiling, 18..39 in steps of 3; sta[1..7] are ability minimums, 0..85 in
    // steps of 5, and feed minability[0..6] in PfilterClick.
    for (int i = 0; i < 8; ++i) {
        sta[i] = new TSpinEdit(this);
        sta[i]->SetBounds(spinx[i], spiny[i], 34, 22);
        if (i == 0) {
            sta[i]->SetMinValue(18);
            sta[i]->SetMaxValue(39);
            sta[i]->SetIncrement(3);
            sta[i]->SetValue(39);
        } else {
            sta[i]->SetMinValue(0);
            sta[i]->SetMaxValue(85);
            sta[i]->SetIncrement(5);
            sta[i]->SetValue(0);
        }
        // ↓ marks the age spin as a ceiling; ↑ marks the others as floors.
        lbup[i] = label(spinx[i] + 35, spiny[i] + 4, i == 0 ? "↓" : "↑", filtercolor, 12);
    }
    lbfil[3] = label(28, 308, "年齢", filtercolor, 12);
    lbfil[4] = label(12, 332, "スピード", filtercolor, 12);
    lbfil[6] = label(28, 356, "強さ", filtercolor, 12);
    lbfil[8] = label(20, 380, "ボール", filtercolor, 12);
    lbfil[9] = label(16, 399, "コントロール", filtercolor, 10);
    lbfil[11] = label(106, 308, "シュート", filtercolor, 12);
    lbfil[5] = label(106, 332, "ドリブル", filtercolor, 12);
    lbfil[7] = label(128, 356, "パス", filtercolor, 12);
    lbfil[10] = label(116, 380, "クロス", filtercolor, 12);

    Pnext = makepanelbutton(this, 568, 423, 80, "移籍開始");
    Pnext->OnClick = [this](TObject* s) { PnextClick(s); };
    Ptact = makepanelbutton(this, 232, 424, 80, "戦術");
    Ptact->OnClick = [this](TObject* s) { PtactClick(s); };
    Pfilter = makepanelbutton(this, 16, 423, 80, "絞込み");
    Pfilter->OnClick = [this](TObject* s) { PfilterClick(s); };
    Pformat = makepanelbutton(this, 112, 423, 80, "初期化");
    Pformat->OnClick = [this](TObject* s) { PformatClick(s); };
    Ptrade1 = makepanelbutton(this, 80, 15, 90, "おすすめ選手");
    Ptrade2 = makepanelbutton(this, 80, 63, 90, "オファー表示");
    Ptrade3 = makepanelbutton(this, 80, 111, 90, "自チーム選手");
    // The three view buttons share one handler, which tells them apart by Sender.
    for (TPanel* p : {Ptrade1, Ptrade2, Ptrade3}) p->OnClick = [this](TObject* s) { Ptrade1Click(s); };

    OnActivate = [this](TObject* s) { FormActivate(s); };
    FormCreate();
}

Ttradetop* opentradewindow() {
    Ttradetop* window = nullptr;
    try {
        // The market, the window and its first step succeed or fail together; tradetop is set
        // before that step, so sheets closed during it can reach the window.
        allornothing([&] {
            tradeopen();
            window = new Ttradetop();
            tradetop = window;
            window->PnextClick(nullptr);
        });
    } catch (...) {
        // No window half open, and none without its market.
        if (window && !window->Released()) window->Free();
        throw;
    }
    return window;
}

void Ttradetop::FormCreate() {
    loadskin(Image1, "data/skin/trade.jpg", Color());
    Image1->SendToBack();
}

// False once trade is gone, belongs to another serial, or this window is released.
bool Ttradetop::marketok() const { return trade && trade->serial == market_ && !Released(); }

void Ttradetop::sethooks() {
    // Installed again before every step, so an answer sheet or message the step asks for comes
    // through here; an answer sheet shows own-club member index in answer mode for that offer
    // entry.
    trade->answersheet = [](std::int32_t index, std::int32_t entry) {
        playerdata = new Tplayerdata();
        playerdata->pload(0, index);
        playerdata->tradeinfo(entry);
    };
    trade->showmessage = [](const std::string& text) { ShowMessage(text); };
}

void Ttradetop::PnextClick(TObject*) {
    if (!marketok()) return;
    MarkPageTurn();
    sethooks();
    // tradestep gives the step already done; the switch runs the handler for the step that follows
    // it.
    const int done = tradestep();
    const std::string caption = Pnext->Caption();
    // Hidden while the step runs, so it cannot be clicked again mid-step.
    Pnext->Hide();
    // The step's own handlers (sheets, filters, the price marks) read the step being made.
    Pnext->SetTag(done + 1);
    try {
        switch (done + 1) {
            case tsmarket: tradestart(); break;
            case tsoffers: offerdecide(); break;
            case tsjudged: movedecide(); break;
            case tslastmoved: playermove(); break;
            case tsclosed: tradeend(); break;
            default: break;
        }
    } catch (...) {
        // The step left the game as it was: NEXT stands where it stood, to do it again.
        if (!Released()) {
            Pnext->SetTag(done);
            Pnext->SetCaption(caption);
            Pnext->Show();
        }
        throw;
    }
    Pnext->Show();
}

void Ttradetop::tradestart() {
    tradeweekstart(*grid2);
    Hide();
    Show();
    SetCaption("移籍期間　" + IntToStr(trade->week) + "週");
    Ptact->Hide();
    lbmoney->SetCaption("所持金：" + IntToStr(teams[0]->money));

    // The squad, each row led by "トップ", then the youth players led by "ユース".
    Tteam& own = *teams[0];
    // Each squad row gets a leading トップ cell that lines up with the header's Team column; youth
    // rows are copied from a scratch grid with ユース in front and two empty cells at the end.
    own.menbergrid(*grid4, {0});
    for (int r = 1; r < grid4->RowCount(); ++r) grid4->SetRowCommaText(r, "トップ," + grid4->RowCommaText(r));
    if (!own.youth.empty()) {
        TStringGrid scratch;
        own.youthgrid(scratch);
        for (int r = 1; r < scratch.RowCount(); ++r) {
            grid4->SetRowCount(grid4->RowCount() + 1);
            grid4->SetRowCommaText(grid4->RowCount() - 1, "ユース," + scratch.RowCommaText(r) + ",,");
        }
    }

    filtervisible(true);
    // Shows the recommended grid first; PformatClick then loads the full market list and resets
    // every filter.
    Ptrade1Click(Ptrade1);
    PformatClick(nullptr);
    Pnext->SetCaption("オファー決定");

    for (TStringGridView* g : {grid1, grid2, grid3, grid4}) {
        if (g->RowCount() > 1) g->SetFixedRows(1);
        g->SetRowCommaText(0, g == grid3 ? std::string(",") + gridheader : std::string(gridheader));
        if (g == grid1) {
            // Puts grid1 back at the market-list place and height that offerdecide changes.
            g->SetBounds(210, 225, g->Width(), 192);
            g->SetDefaultColWidth(20);
            g->Show();
        }
        // grid3 keeps only its header until filloffers fills it.
        if (g == grid3) g->SetRowCount(1);
        // Column indexes are offset by the fixed columns, so grid3's number column shifts each of
        // them by one.
        const int f = g->FixedCols();
        g->SetColWidths(f + mcteam, 70);
        g->SetColWidths(f + mcname, 70);
        g->SetColWidths(f + mcat, 25);
        g->SetColWidths(f + mcvalue, 25);
        postostr(*g, f + mcat);
        legtostr(*g, f + mcleg);
    }
}

void Ttradetop::offerdecide() {
    // From here the filter and its grids are hidden, and grid1, moved up and made taller, shows
    // the offers.
    tradeoffers(*grid1);
    Pnext->SetCaption("移籍可否");
    lbrecom->SetCaption("");
    filtervisible(false);
    grid1->SetBounds(210, 100, grid1->Width(), 300);
}

void Ttradetop::movedecide() {
    Pnext->SetCaption("選手移籍");
    tradejudge();
    // When the window is not active, FormActivate marks the price changes once it is activated.
    if (Active()) offerdelgrid();
}

void Ttradetop::playermove() {
    // trademoves returns the step reached: tslastmoved means the next click closes the window; any
    // other result starts a new week, with tactics open and the tag set to tsweekready.
    if (trademoves(*grid1) == tslastmoved) {
        Pnext->SetCaption("移籍終了");
    } else {
        Pnext->SetCaption("移籍開始");
        Ptact->Show();
        Pnext->SetTag(tsweekready);
    }
}

void Ttradetop::tradeend() {
    // The news window is made before tradeclose, so a failure here leaves the market open, and a
    // failing tradeclose frees it again; only when both succeed does news take it and this window
    // go.
    auto* next = new Tnews();
    try {
        tradeclose();
    } catch (...) {
        next->Free();
        throw;
    }
    news = next;
    news->newsversion(newsaftertrade);
    Release();
}

void Ttradetop::FormActivate(TObject*) {
    if (!marketok()) return;
    // At the judged step the price marks are redone whenever the window comes back to the front.
    if (tradestep() == tsjudged) offerdelgrid();
    filloffers();
}

void Ttradetop::sheetclosed() {
    FormActivate(this);
    Invalidate();
}

void Ttradetop::filloffers() {
    const TStringList& own = trade->offerlist[0];
    grid3->SetRowCount(own.Count() + 1);
    if (own.Count() == 0) return;
    grid3->SetFixedRows(1);
    // Each own offer key becomes one row: its number, the club name, the player's data text split
    // into cells and padded to 17, then club and index in columns 17 and 18.
    for (int i = 0; i < own.Count(); ++i) {
        const Tofferkey k = parseofferkey(own[i]);
        std::vector<std::string> items{IntToStr(i + 1),
                                       k.club == freeagentclub ? std::string(freeagentname) : teams[k.club]->name};
        for (std::string& s : SplitCommaText(trade->keyplayer(k)->datatext())) items.push_back(std::move(s));
        items.resize(17);
        items.push_back(IntToStr(k.club));
        items.push_back(IntToStr(k.index));
        grid3->SetRowCommaText(i + 1, JoinCommaText(items));
    }
    // Columns 4 and 12 are the header's AT and Leg, shifted one by the number column.
    postostr(*grid3, 4);
    legtostr(*grid3, 12);
}

void Ttradetop::offerdelgrid() {
    if (!marketok() || grid1->ColCount() <= ocindex) return;
    for (int r = 1; r < grid1->RowCount(); ++r) {
        const std::string key = grid1->Cells(occlub, r) + "," + grid1->Cells(ocindex, r);
        // A price the trade reports as changed is shown doubled behind a star, so 120 becomes
        // *240; the product is taken in 64 bits so it cannot overflow.
        if (trade->pricechange(key, grid1->Cells(ocprice, r)))
            grid1->Cells(ocprice, r) = "*" +
                                       IntToStr(static_cast<std::int64_t>(StrToInt(grid1->Cells(ocprice, r))) * 2);
    }
    grid1->Invalidate();
}

void Ttradetop::tlistload() {
    marketlist(*grid1);
    // Nine rows of 20 pixels fit the 192-pixel height; ten or more rows no longer fit, and the
    // grid is made ten pixels wider.
    grid1->SetWidth(grid1->RowCount() <= 9 ? 433 : 443);
}

void Ttradetop::filtervisible(bool show) {
    for (TControl* c : std::vector<TControl*>{Pfilter, Pformat, Bevel1, Bevel2, Bevel3, Ptrade1, Ptrade2, Ptrade3,
                                              grid2, grid3, grid4, Combo1, Combo2})
        c->SetVisible(show);
    for (TSpinEdit* s : sta) s->SetVisible(show);
    for (TLabel* l : lbup) l->SetVisible(show);
    for (TLabel* l : lbfil) l->SetVisible(show);
}

void Ttradetop::grid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State) {
    auto* g = dynamic_cast<TStringGridView*>(Sender);
    if (!g) return;
    TCanvas* c = g->Canvas();
    c->FillRect(Rect);
    if (ARow >= 1 && ARow < g->RowCount()) {
        // Each row's condition column colors its text; at the judged step grid1's starred prices
        // turn red.
        const int condcol = g->FixedCols() + mccondition;
        const std::int32_t cond = condcol < g->ColCount() ? TryStrToInt(g->Cells(condcol, ARow)).value_or(0) : 0;
        const bool selected = (State & gdSelected) != 0;
        c->Font.Color = conditioncolor(cond, selected, c->Font.Color);
        if (g == grid1 && tradestep() == tsjudged && ACol == ocprice && g->Cells(ACol, ARow).rfind('*', 0) == 0)
            c->Font.Color = clRed;
    }
    const TRect text{Rect.Left, Rect.Top + 2, Rect.Right, Rect.Bottom};
    c->Brush.Style = bsClear;
    c->DrawText(g->Cells(ACol, ARow), text, DT_CENTER | DT_SINGLELINE);
    c->Brush.Style = bsSolid;
}

void Ttradetop::grid1MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    auto* g = dynamic_cast<TStringGridView*>(Sender);
    // Only left presses before the offer step, on grids with at least one data row, are handled.
    if (!g || Button != mbLeft || tradestep() >= tsoffers || g->RowCount() < 2) return;
    int col, row;
    g->MouseToCell(X, Y, col, row);
    // The row of the last press is kept, so a double click that began on grid1's header, which
    // sorts, does not also open a sheet.
    downrow = row;
    if (row != 0 || col < 0) return;
    headersort(*g, col, mcat, sortcol, sortup);
    g->Invalidate();
}

void Ttradetop::grid1DblClick(TObject* Sender) {
    auto* g = dynamic_cast<TStringGridView*>(Sender);
    if (!g || tradestep() != tsmarket || !marketok()) return;
    if (g == grid1 && downrow == 0) return;
    const int row = g->Row();
    if (g->SelectionCleared() || row < 1 || row >= g->RowCount()) return;
    const int f = g->FixedCols();
    // A row without club and index columns, or without numbers in them, opens nothing.
    if (f + mcindex >= g->ColCount()) return;
    const auto team = TryStrToInt(g->Cells(f + mcclub, row));
    const auto index = TryStrToInt(g->Cells(f + mcindex, row));
    if (!team || !index) return;
    playerdata = new Tplayerdata();
    playerdata->pload(*team, *index);
    playerdata->offerready();
}

void Ttradetop::grid3MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbRight || !marketok()) return;
    int col, row;
    grid3->MouseToCell(X, Y, col, row);
    const int selected = grid3->Row();
    const int count = trade->offerlist[0].Count();
    // A right click on another offer row swaps it with the selected row: selected row 1 and a
    // right click on row 3 call offerswap(2, 0). Rows outside the offers, no selection, or the
    // same row do nothing.
    if (row < 1 || row > count || grid3->SelectionCleared() || selected < 1 || selected > count || row == selected)
        return;
    trade->offerswap(row - 1, selected - 1);
    filloffers();
    grid3->Invalidate();
}

void Ttradetop::Ptrade1Click(TObject* Sender) {
    const std::array<TPanel*, 3> buttons{Ptrade1, Ptrade2, Ptrade3};
    const std::array<TStringGridView*, 3> grids{grid2, grid3, grid4};
    for (TPanel* p : buttons) p->Show();
    for (TStringGridView* g : grids) g->Hide();
    // The clicked button hides and its grid shows, with the label taking the button's caption; any
    // other Sender leaves all three grids hidden.
    for (int i = 0; i < 3; ++i)
        if (Sender == static_cast<TObject*>(buttons[i])) {
            buttons[i]->Hide();
            lbrecom->SetCaption(buttons[i]->Caption());
            grids[i]->Show();
        }
}

void Ttradetop::PfilterClick(TObject*) {
    if (tradestep() != tsmarket || !marketok()) return;
    Tmarketfilter filter;
    // Item 0, ALL, leaves that field unfiltered.
    if (Combo1->ItemIndex() != 0) filter.atktype = Combo1->Text();
    if (Combo2->ItemIndex() != 0) filter.leg = Combo2->Text();
    filter.maxage = sta[0]->Value();
    for (int a = 0; a < abilitycount; ++a) filter.minability[a] = sta[a + 1]->Value();
    // The filter loads the list itself: a load before it would only be thrown away.
    marketfilter(*grid1, filter);
    grid1->SetWidth(grid1->RowCount() <= 9 ? 433 : 443);
    grid1->Invalidate();
}

void Ttradetop::PformatClick(TObject*) {
    // Reloads the full market list and puts every filter back to the value the constructor gives
    // it.
    if (tradestep() != tsmarket || !marketok()) return;
    tlistload();
    Combo1->SetItemIndex(0);
    Combo2->SetItemIndex(0);
    sta[0]->SetValue(39);
    for (int n = 1; n <= 7; ++n) sta[n]->SetValue(0);
    grid1->Invalidate();
}

void Ttradetop::PtactClick(TObject*) {
    // The tactics button shows only between weeks; the tactics screen replaces this window.
    tactics = new Ttactics();
    tactics->Show();
    Release();
}

void Ttradetop::tomenuClick(TObject*) {
    // The title's fresh game frees the market with the game it replaces, once it is whole.
    title = new Ttitle();
    title->Show();
    Release();
}

void Ttradetop::gamecloseClick(TObject*) { Application->Terminate(); }
