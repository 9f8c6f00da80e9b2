/*
 * Builds the data panel shown under the match window: two squad grids, club names, the home
 * marker, the score, the clock, the speed scroll bar and the commentary line. TMATCH::draw
 * rewrites its captions each frame, and the speed position sets the engine steps per frame.
 * FormCreate fills the grids and names from the player's club and its league opponent and restores
 * the speed from the speed file; FormDestroy writes the position back. The match window also reads
 * lbhome's left edge to tell which side is at home.
 */
#include "match/Fmatchdat.h"

#include "game/Fwindows.h"
#include "match/Fmatch.h"
#include "model/Ufunction.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"

TFormRef<Tmatchdata> matchdata;

namespace {

constexpr TColor panelcolor = RGBColor(192, 220, 192);

// Places a label by its top-left corner only, with the given font height.
TLabel* makelabel(TForm* form, const char* name, int left, int top, int height, const std::string& caption) {
    auto* l = new TLabel(form);
    l->SetName(name);
    l->Font().Height = height;
    l->SetPos(left, top);
    l->SetCaption(caption);
    return l;
}

}  // namespace

Tmatchdata::Tmatchdata(TForm* owner) : TForm(owner) {
    SetBorderStyle(fbsNone);
    SetBounds(66, 510, 892, 230);
    SetColor(panelcolor);

    // Both grids share one cell painter, which tells them apart through Sender.
    const auto makegrid = [this](const char* name, int left) {
        auto* g = new TStringGridView(this);
        g->SetName(name);
        g->SetBounds(left, 0, 316, 200);
        g->SetColor(clCream);
        g->SetColCount(16);
        g->SetDefaultColWidth(17);
        g->SetDefaultRowHeight(13);
        g->RowSelect = true;
        g->SetScrollBars(ssNone);
        g->OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) {
            grid1DrawCell(s, c, r, rc, st);
        };
        return g;
    };
    grid1 = makegrid("grid1", 0);
    grid2 = makegrid("grid2", 572);

    // lbtn0 stays blank until FormCreate writes the player's club into it.
    lbtn0 = makelabel(this, "lbtn0", 328, 72, 21, "");
    // Right-aligned: the name grows to the left from the edge beside grid2.
    lbtn1 = makelabel(this, "lbtn1", 520, 120, 21, "lbtn1");
    lbtn1->SetAlignment(taRightJustify);
    lbhome = makelabel(this, "lbhome", 336, 98, 21, "HOME");
    lbhome->Font().Color = clRed;
    lbvs = makelabel(this, "lbvs", 424, 96, 24, "VS");
    lbg0 = makelabel(this, "lbg0", 352, 160, 32, "0");
    lbg0->Font().Color = clWhite;
    Label1 = makelabel(this, "Label1", 424, 160, 32, "－");
    lbg1 = makelabel(this, "lbg1", 516, 160, 32, "0");
    lbg1->Font().Color = clYellow;
    lbtime = makelabel(this, "lbtime", 412, 6, 35, "0");
    lbtime->Font().Color = clBlack;

    Scspeed = new TScrollBar(this);
    Scspeed->SetName("Scspeed");
    Scspeed->SetBounds(400, 48, 90, 16);
    // Position 3 within the range 2 to 6, which is the range of steps per frame the match window
    // runs.
    Scspeed->SetParams(3, 2, 6);
    Scspeed->setPageStep(1);

    lbzikyo = new TLabel(this);
    lbzikyo->SetName("lbzikyo");
    lbzikyo->Font().Height = 27;
    lbzikyo->SetBounds(0, 200, 892, 30);
    lbzikyo->SetAlignment(taCenter);
    lbzikyo->SetColor(clWhite);

    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    FormCreate(this);
}

void Tmatchdata::squadgrid(TStringGridView* grid, std::int32_t club) {
    // A missing club throws rather than leaving the grid empty.
    if (club < 0 || club >= teamcount || !teams[club]) throw EGameError("試合のクラブがありません");
    teams[club]->menbergrid(*grid, {mbvalue});
    postostr(*grid, 3);
    legtostr(*grid, 11);
    grid->SetColWidths(1, 70);
    grid->SetColWidths(3, 25);
    // Column 0 numbers the rows from "01" to "13". The cap of 14 rows keeps the header, eleven
    // starters and two more, and a drawn substitution later cuts the grid to 12.
    for (int r = 1; r <= 13 && r < grid->RowCount(); ++r) grid->Cells(0, r) = Format("%.2d", r);
    // Members beyond the bench are not shown.
    if (grid->RowCount() > 14) grid->SetRowCount(14);
}

void Tmatchdata::FormCreate(TObject*) {
    SetTop(510);
    SetLeft(66);
    // homeside -1 hides HOME; 1 moves it to left 488, which the match window reads as side 1.
    if (!leagues[0]) throw EGameError("試合をするリーグがありません");
    switch (homeside(leagues[0]->day)) {
        case -1: lbhome->Hide(); break;       // nobody is at home
        case 1: lbhome->SetLeft(488); break;  // beside the opponent
        default: break;                       // beside the player's club
    }
    squadgrid(grid1, 0);
    lbtn0->SetCaption(teams[0]->name);
    const std::int32_t opp = playerleague().opponent();
    squadgrid(grid2, opp);
    lbtn1->SetCaption(teams[opp]->name);

    // A broken speed file is reported; the panel opens at speed 3 and saves a good one.
    try {
        TStringList lines;
        lines.LoadFromFile(speedfile);
        // An empty file or a first line that is not a number both throw and are caught below, so
        // the scroll bar keeps position 3.
        const auto speed = lines.Count() > 0 ? TryStrToInt(lines[0]) : std::nullopt;
        if (!speed) throw EGameError(speedfile + " に試合速度が書かれていません");
        Scspeed->SetPosition(*speed);
    } catch (const std::exception& e) {
        ShowException(e.what());
    }
}

void Tmatchdata::grid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State) {
    auto* grid = dynamic_cast<TStringGridView*>(Sender);
    if (!grid) return;
    TCanvas* canvas = grid->Canvas();
    canvas->FillRect(Rect);
    // Row 0 is the header and keeps the canvas font colour. Other rows are coloured from the
    // condition column, with 0 used when that cell is not a number.
    if (ARow >= 1 && ARow < grid->RowCount()) {
        const std::int32_t c =
            TryStrToInt(grid->Cells(menbercolumn(mbcondition, std::array<int, 1>{mbvalue}), ARow)).value_or(0);
        const bool selected = State & gdSelected;
        canvas->Font.Color = conditioncolor(c, selected, canvas->Font.Color);
    }
    // The text is centred and moved down 2 px.
    canvas->DrawText(grid->Cells(ACol, ARow), TRect{Rect.Left, Rect.Top + 2, Rect.Right, Rect.Bottom}, DT_CENTER);
}

// The speed is written as one CRLF-ended line, the form FormCreate reads back.
void Tmatchdata::FormDestroy(TObject*) { AtomicWriteFile(speedfile, IntToStr(Scspeed->Position()) + "\r\n"); }
