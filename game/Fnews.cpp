/*
 * Shows the club's news window in three modes: the club website, browsed from a menu grid on
 * demand; the matchday programme; and the friendly programme. A programme moves one page per click
 * on the message memo. turnpage counts the page on, skipping the standings on ordinary matchdays,
 * and openpage shows it; a page that returns false is passed straight on. The game steps
 * themselves (next day, ranking payouts, club swap, doctor hire, youth promotion, season start)
 * run in the model's free functions, and this window only lays out the grid, memos and text. The
 * Tbusy flag building_ blocks any second turn and the close prompt while a turn runs. ended_ marks
 * the closing, after which a click only retries the handover to the title or main screen.
 */
#include "game/Fnews.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "game/Fmain.h"
#include "game/Ftitle.h"
#include "game/Fwindows.h"
#include "model/Ufunction.h"
#include "model/Uleague.h"
#include "model/Unews.h"
#include "model/Unewsprogram.h"
#include "model/Unewsstep.h"
#include "model/Urecord.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/core/TStringList.h"
#include "platform/ui/Dialogs.h"
#include "transfer/Utrade.h"

// The current news window, created by the main screen and by the news window's own handovers.
TFormRef<Tnews> news;

namespace {

Tteam& club(std::int32_t n) { return clubof(n); }

Tleague& division(std::int32_t d) {
    // Throws for a division other than 1 or 2, and whenever that division's league is not running.
    if (d < 1 || d > 2 || !leagues[d - 1]) throw EProgramError("no season is running");
    return *leagues[d - 1];
}

// The view follows the control's height; the table keeps the same figure.
void setheight(TStringGridView* g, int h) {
    // Both heights are set, so the view and the table agree.
    g->TControl::SetHeight(h);
    g->TStringGrid::SetHeight(h);
}

// A season counts as running only when both divisions' leagues exist.
bool seasonruns() { return leagues[0] != nullptr && leagues[1] != nullptr; }

std::int32_t mydivision() {
    if (!leaguekanri) throw EProgramError("no season is set up");
    return leaguekanri->mydiv;
}

std::string scorerpath(std::int32_t d, int fixture, int side) {
    // The file name joins the three numbers; for example d=1, fixture 3, side 0 gives
    // "data/tmp/130".
    return "data/tmp/" + IntToStr(d) + IntToStr(fixture) + IntToStr(side);
}

// Clears the flag when the page turn ends, also by an error.
class Tbusy {
public:
    // The flag is set on construction and cleared by the destructor, so an exception thrown
    // mid-turn cannot leave the window locked.
    explicit Tbusy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Tbusy() { flag_ = false; }
    Tbusy(const Tbusy&) = delete;
    Tbusy& operator=(const Tbusy&) = delete;

private:
    bool& flag_;
};

}  // namespace

Tnews::Tnews(TForm* owner) : TForm(owner) {
    SetBounds(200, 130, 640, 480);
    SetColor(clSkyBlue);

    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetBounds(0, 0, 640, 480);
    Image1->SetTransparent(true);

    Image2 = new TImage(this);
    Image2->SetName("Image2");
    Image2->SetBounds(0, 360, 162, 122);
    Image2->Hide();

    Image3 = new TImage(this);
    Image3->SetName("Image3");
    Image3->SetBounds(135, 98, 350, 262);
    Image3->SetTransparent(true);

    lb = new TLabel(this);
    lb->SetName("lb");
    lb->SetBounds(170, 8, 300, 27);
    lb->SetAlignment(taCenter);
    lb->Font().Color = clWhite;
    lb->Font().Height = 27;
    lb->SetTransparent(true);

    grid = new TStringGridView(this);
    grid->SetName("grid");
    grid->SetBounds(144, 40, 353, 257);
    grid->SetColor(clCream);
    grid->SetColCount(12);
    grid->SetRowCount(23);
    grid->SetDefaultColWidth(20);
    grid->SetDefaultRowHeight(20);
    grid->SetFixedCols(0);
    grid->RowSelect = true;
    grid->SetScrollBars(ssVertical);
    grid->Hide();
    grid->OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) { gridDrawCell(s, c, r, rc, st); };

    memomes = new TMemo(this);
    memomes->SetName("memomes");
    memomes->SetBounds(0, 360, 640, 121);
    memomes->SetBorderStyle(bsNone);
    memomes->SetColor(clWhite);
    memomes->Font().Name = "HG丸ｺﾞｼｯｸM-PRO";
    memomes->Font().Height = 25;
    memomes->SetReadOnly(true);
    memomes->SetScrollBars(ssVertical);
    memomes->OnClick = [this](TObject* s) { memomesClick(s); };

    // Five fixture rows of scorer memos: side 0 at x 0, side 1 at x 440, and row i at y 60 + 51 i,
    // so i=2 sits at y 162. Rows 1 and 3 are cream.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 2; ++j) {
            TMemo* m = new TMemo(this);
            m->SetName("memo" + IntToStr(i) + IntToStr(j));
            m->SetBounds(j == 0 ? 0 : 440, 60 + 51 * i, 200, 50);
            if (i == 1 || i == 3) m->SetColor(clCream);
            m->SetReadOnly(true);
            m->SetScrollBars(ssVertical);
            m->Hide();
            memo[i][j] = m;
        }

    // Eleven markers numbered "01" to "11"; matchreview places them on the opponent's formation.
    for (int i = 0; i <= 10; ++i) {
        TLabel* l = new TLabel(this);
        l->SetName("Label" + IntToStr(i));
        l->SetBounds(0, 0, 16, 16);
        l->SetCaption(Format("%.2d", i + 1));
        l->Font().Color = clWhite;
        l->Font().Style = fsBold;
        l->Font().Height = 16;
        l->SetTransparent(true);
        l->Hide();
        Label[i] = l;
    }

    // The website menu: 11 rows matching the text newsversion puts in column 0. A click on row 0
    // folds the menu to 30 px or unfolds it to 290.
    gridmenu = new TStringGridView(this);
    gridmenu->SetName("gridmenu");
    gridmenu->SetBounds(0, 0, 113, 290);
    gridmenu->SetColor(clMedGray);
    gridmenu->SetColCount(1);
    gridmenu->SetRowCount(11);
    gridmenu->SetFixedCols(0);
    gridmenu->SetDefaultRowHeight(25);
    gridmenu->SetColWidths(0, 100);
    gridmenu->SetScrollBars(ssNone);
    gridmenu->FixedColor = clBlack;
    gridmenu->Font().Color = clWhite;
    gridmenu->Font().Height = 16;
    gridmenu->Hide();
    gridmenu->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        gridmenuMouseDown(s, b, sh, x, y);
    };

    ListBox1 = new TListBox(this);
    ListBox1->SetName("ListBox1");
    ListBox1->SetBounds(48, 208, 121, 97);
    ListBox1->Hide();
    ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };

    Pstay = makepanelbutton(this, 72, 112, 80, "変更なし",
                            {.name = "Pstay", .onClick = [this](TObject* s) { PstayClick(s); }});
    Pstay->Hide();
    Pyouth = makepanelbutton(this, 280, 320, 80, "TOPへ昇格",
                             {.name = "Pyouth", .onClick = [this](TObject* s) { PyouthClick(s); }});
    Pyouth->Hide();

    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    FormCreate(this);
}

void Tnews::FormCloseQuery(TObject*, bool&) {
    // The way out of a programme whose page keeps failing: the game ends, as from the
    // main screen's menu; the news window itself never closes on its own.
    if (building_) return;
    // Only a "yes" ends the game.
    if (MessageDlg("ゲームを終了しますか？（セーブしていない進行は失われます）", mtConfirmation, mbYesNo, mbNo) ==
        mrYes)
        Application->Terminate();
}

void Tnews::FormCreate(TObject*) {
    lastteam = 0;
    // The caption has to be set before openinglines, because its first line quotes Caption().
    SetCaption(club(0).name + "TV");
    openinglines();
    loadskin(Image1, "data/skin/news.jpg", Color());
    loadskin(Image2, "data/skin/caster.jpg", Color());
    loadskin(Image3, "data/skin/caster2.bmp", Color());
}

void Tnews::openinglines() {
    memomes->Lines().Clear();
    memomes->Lines().Add(Caption() + "の時間になりました");
    memomes->Lines().Add("（ここを左クリックで次へ進みます）");
}

void Tnews::newsversion(int mode) {
    // mode_ is stored first because the click handlers test it.
    mode_ = mode;
    if (mode == newsclubsite) {
        gridmenu->SetColCommaText(
            0, "メニュー,D1順位,D1得点,D1アシスト,D2順位,D2得点,D2アシスト,対戦相手,怪我人情報,過去の成績,終了");
        gridmenu->Show();
        memomes->Hide();
        SetCaption(club(0).name + ".com");
        Image2->Hide();
        Image3->Hide();
    } else if (mode == newsmatchday) {
        // The matchday opening step runs only while a season runs.
        if (seasonruns()) ::newsopening();
        lb->SetCaption("");
        openinglines();
    }
    Show();
    // The page counter starts at the mode's value, and turnpage counts on from there.
    setpage(mode);
}

// ---------------------------------------------------------------------------------------
// The programme
// ---------------------------------------------------------------------------------------

void Tnews::memomesClick(TObject*) {
    // Only the programmes turn pages, one turn at a time; after the closing a click can
    // only retry opening the next window.
    if (mode_ == newsclubsite || building_ || Released()) return;
    // building_ stays set for the whole turn, including the handover.
    Tbusy busy(building_);
    if (ended_) {
        // After the closing, a click only retries the handover.
        handover();
        return;
    }
    turnpage();
}

void Tnews::turnpage() {
    MarkPageTurn();
    for (;;) {
        Image2->Show();
        Image3->Hide();
        memomes->SetLeft(160);
        memomes->SetWidth(480);
        // from is the page on show; a failing step page rolls back to it.
        const int from = newspage();
        int page = from + 1;
        // On ordinary matchdays the standings and rankings are left out.
        if (seasonruns() && leagues[0]->day < leaguedays - 1 && (page == pagestandings1 || page == pagestandings2))
            page += 3;
        // The page is recorded before it is opened, so a page that fails or is passed still
        // advances the counter.
        setpage(page);
        grid->Show();
        try {
            // The loop ends once a page shows something, or once the closing has begun. Pages that
            // return false, such as the season start, are passed at once.
            if (openpage(page) || ended_) return;
        } catch (...) {
            // A page that only shows something is over with its error; a page whose step
            // failed changed nothing, and the next click opens it again.
            if (!showsonly(page)) setpage(from);
            // A page that only shows something stays counted, so the next click goes past it. A
            // step page goes back to `from`, so it runs again.
            throw;
        }
    }
}

bool Tnews::showsonly(int page) {
    switch (page) {
        case pageresults1:
        case pageresults2:
        case pagestandings1:
        case pagestandings2:
        case pagefriendly:
        case pagetrades:
        case pagemytrades: return true;
        default: return false;
    }
}

bool Tnews::openpage(int page) {
    switch (page) {
        // Every page listed in showsonly returns true here, so only step pages can be passed.
        case pageresults1: resultoutput(1); return true;
        case pageresults2: resultoutput(2); return true;
        case pagestandings1: rankoutput(1); return true;
        case pagestandings2: rankoutput(2); return true;
        case pagescorers1: goalrank(1); return true;
        case pagescorers2: goalrank(2); return true;
        case pageassists1: asistrank(1); return true;
        case pageassists2: asistrank(2); return true;
        case pagenextday:
        case pagefirstday: return nextday();
        case pageinjuries:
        // Outside a season the injury pages become the doctor-hiring page.
        case pagefirstinjuries: return seasonruns() ? injuryinfo() : hiredoctor();
        case pagefriendly: vsresult(); return true;
        case pagetrades: return traderesult();
        case pagemytrades: return trademyresult();
        case pageyouth: return youthtotop();
        case pageseasonstart:
            // The season start hides the youth button and runs its step. Returning false lets the
            // loop move straight to the next page.
            Pyouth->Hide();
            ::newsseasonstart();
            return false;
        // Any page number past the known ones closes the programme.
        default: endtv(); return true;
    }
}

bool Tnews::nextday() {
    // The step first: when it fails, the page it was asked from stands as it was.
    Tnextday day = ::newsnextday();
    grid->SetLeft(300);
    grid->SetWidth(335);
    grid->SetColCount(15);
    grid->SetDefaultColWidth(17);
    // When the season has ended, the swap offer decides the result: with no offer the page is
    // passed.
    if (day.seasonended) return swappage(std::move(day.offer));
    matchreview();
    return true;
}

void Tnews::endtv() {
    // The player's doctor is hired with the row chosen on the doctor page, before the
    // closing begins: a refused hire or a scorer list that stays leaves the programme on
    // the page it stood on.
    std::optional<Tdoctorhire> doctor;
    // A doctor is hired only off season, and only after hiredoctor has filled the list. doctorhire
    // throws on a bad row before newsend runs, so nothing closes.
    if (!seasonruns() && doctorpage_) doctor = doctorhire(grid->Row());
    ::newsend(doctor);
    doctorpage_ = false;
    // ended_ is set before the handover, so a failing handover is retried by the next click
    // instead of running the closing again.
    ended_ = true;
    lb->SetCaption("");
    grid->Hide();
    Image2->Hide();
    memo[0][0]->Hide();
    memo[0][1]->Hide();
    Image3->Show();
    memomes->SetLeft(0);
    memomes->SetWidth(640);
    memomes->Lines().Clear();
    memomes->Lines().Add("本日の番組はここまで");
    memomes->Lines().Add("また次回お会いしましょう");
    // Repainting before the two-second pause lets the closing text appear before the window goes.
    Repaint();
    Sleep(2000);
    handover();
}

void Tnews::handover() {
    // After a friendly the game goes back to the title, whose fresh game replaces the
    // friendly's once it is whole.
    if (mode_ == newsfriendly) {
        title = new Ttitle();
        title->Show();
    } else {
        mainform = new Tmain();
        mainform->Show();
    }
    // This window is released only after the next window is shown.
    Release();
}

void Tnews::gridmenuMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    if (mode_ != newsclubsite) return;
    int c = -1, r = -1;
    gridmenu->MouseToCell(X, Y, c, r);
    // Off season only rows 9 (history) and 10 (exit) act. Every other row up to 8, and a click
    // outside the rows (-1), shows the off-season caption.
    if (!seasonruns() && r <= 8) {
        lb->SetCaption("シーズンオフです");
        grid->Hide();
        return;
    }
    if (r < 0 || r > 10) return;
    // Any row but 0 shows the grid and hides the formation markers, which only matchreview shows
    // again.
    if (r != 0) {
        grid->Show();
        grid->SetFixedCols(0);
        for (TLabel* l : Label) l->Hide();
    }
    switch (r) {
        // Row 0 folds the menu to its header row or opens it again.
        case 0: setheight(gridmenu, gridmenu->TControl::Height() == 290 ? 30 : 290); break;
        case 1: rankoutput(1); break;
        case 4: rankoutput(2); break;
        case 2: goalrank(1); break;
        case 5: goalrank(2); break;
        case 3: asistrank(1); break;
        case 6: asistrank(2); break;
        case 7: matchreview(); break;
        case 8: injuryinfo(); break;
        case 9: historyview(); break;
        // Exit returns to a fresh main screen.
        case 10:
            mainform = new Tmain();
            mainform->Show();
            Release();
            break;
    }
}

void Tnews::gridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
    TCanvas* cv = grid->Canvas();
    cv->FillRect(Rect);
    // A condcol_ of -1 turns condition colours off; each page sets it to its own condition column
    // or to -1.
    if (ARow >= 1 && condcol_ >= 0 && condcol_ < grid->ColCount()) {
        const std::int32_t v = cellcondition(grid->Cells(condcol_, ARow));
        const bool selected = (State & gdSelected) != 0;
        cv->Font.Color = conditioncolor(v, selected, cv->Font.Color);
    }
    // The leaders of a ranking page on the last matchday.
    if (ACol == 0 && grid->Cells(0, ARow) == "1" && seasonruns() && newspage() != newsclubsite &&
        leagues[0]->day == leaguedays - 1) {
        cv->Brush.Color = clYellow;
        cv->Font.Color = clWindowText;  // the selection's white would not read on yellow
        cv->FillRect(Rect);
    }
    TRect text = Rect;
    text.Top += 2;
    cv->DrawText(grid->Cells(ACol, ARow), text, DT_CENTER);
}

// ---------------------------------------------------------------------------------------
// League pages
// ---------------------------------------------------------------------------------------

void Tnews::hidescorermemos() {
    for (auto& side : memo)
        for (TMemo* m : side) m->Hide();
}

std::string Tnews::scoretext(int a, int b) {
    // A side whose scorer file failed shows "?"; for example (2, -1) gives "2 - ?".
    auto one = [](int n) { return n < 0 ? std::string("?") : IntToStr(n); };
    return one(a) + " - " + one(b);
}

int Tnews::scorermemo(TMemo* m, const std::string& path, std::vector<std::string>& faults) {
    std::string why;
    // A side's score is the number of lines in its scorer file.
    const auto lines = readscorerfile(path, why);
    m->Lines().Clear();
    // The memo is cleared and shown even when the file fails, so no earlier fixture's scorers stay
    // on it.
    m->Show();
    if (!lines) {
        faults.push_back("（得点記録 " + why + "）");
        return -1;
    }
    m->Lines().Assign(*lines);
    return static_cast<int>(lines->size());
}

void Tnews::resultoutput(std::int32_t d) {
    Tleague& league = division(d);
    ::newsresults(d);
    condcol_ = -1;
    lb->SetCaption("DIV" + IntToStr(d) + "の第" + IntToStr(league.day + 1) + "節の結果");
    memomes->Lines().Clear();
    memomes->Lines().Add(lb->Caption() + "です");
    league.schedulegrid(*grid);
    grid->SetWidth(240);
    setheight(grid, 280);
    grid->SetLeft(200);
    grid->SetDefaultRowHeight(50);
    grid->SetColWidths(2, 40);
    grid->SetRowHeights(0, 20);
    // The grid keeps its header and five fixture rows of 50 px, one row beside each pair of scorer
    // memos.
    grid->SetRowCount(6);
    grid->SetFixedRows(1);
    std::vector<std::string> faults;
    std::array<std::array<int, 2>, dayfixtures> count{};
    for (int i = 0; i < dayfixtures; ++i) {
        for (int j = 0; j < 2; ++j) count[i][j] = scorermemo(memo[i][j], scorerpath(d, i, j), faults);
        grid->Cells(2, i + 1) = scoretext(count[i][0], count[i][1]);
    }
    // The player's result is read from fixture 0 of his division and is left out when either
    // side's file failed. For example, 2 against 1 gives the win line.
    if (d == mydivision() && count[0][0] >= 0 && count[0][1] >= 0) {
        const std::string& name = club(0).name;
        const int a = count[0][0], b = count[0][1];
        memomes->Lines().Add(a > b    ? name + "が勝ちました！"
                             : a == b ? name + "は引き分けでした"
                                      : name + "は負けちゃいました");
    }
    // File faults are listed after the result, one line each.
    for (const std::string& f : faults) memomes->Lines().Add(f);
}

void Tnews::rankoutput(std::int32_t d) {
    Tleague& league = division(d);
    condcol_ = -1;
    lb->SetCaption("DIV" + IntToStr(d) + "順位表");
    memomes->Lines().Clear();
    memomes->Lines().Add("DIV" + IntToStr(d) + "の順位はこうなりました");
    hidescorermemos();
    setheight(grid, 240);
    grid->SetLeft(170);
    grid->SetDefaultRowHeight(20);
    grid->SetDefaultColWidth(30);
    grid->SetColWidths(0, 80);
    grid->SetWidth(300);
    grid->SetColCount(10);
    league.rankgrid(*grid, false);
    grid->SetFixedRows(1);
    // The stored rank counts from 0, so the table's first place reads "1位".
    if (d == mydivision()) memomes->Lines().Add(club(0).name + "は" + IntToStr(league.table[0][tcrank] + 1) + "位です");
    // On the last matchday, rows 9 and 10 of division 1, its last two of ten, go down, and rows 1
    // and 2 of division 2 go up. Division 1's day decides this for both tables.
    if (division(1).day == leaguedays - 1) {
        if (d == 1)
            memomes->Lines().Add(grid->Cells(0, 9) + "と" + grid->Cells(0, 10) + "はDIV2に降格です");
        else
            memomes->Lines().Add(grid->Cells(0, 1) + "と" + grid->Cells(0, 2) + "はDIV1に昇格です");
    }
}

void Tnews::rankingpage(std::int32_t d, bool goals) {
    // The call is made only for its check: it throws when the division has no season.
    division(d);
    condcol_ = -1;
    const std::string div = "DIV" + IntToStr(d);
    grid->SetRowCommaText(0, goals ? "順位,得点,チーム,選手" : "順位,アシ,チーム,選手");
    // At least five columns are kept, so column 3 exists for its width below.
    if (grid->ColCount() < 5) grid->SetColCount(5);
    grid->SetLeft(200);
    grid->SetDefaultColWidth(30);
    grid->SetColWidths(2, 80);
    grid->SetColWidths(3, 80);
    grid->SetWidth(235);
    setheight(grid, 280);
    // The step trims the list (and on the last matchday pays the titles); the page shows
    // the table it made.
    const Tranking page = ::newsranking(d, goals, newspage() != newsclubsite);
    grid->SetRowCount(page.table.RowCount());
    // Grid columns past the step's table are blanked, so no earlier page's text stays.
    for (int r = 1; r < page.table.RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->Cells(c, r) = c < page.table.ColCount() ? page.table.Cells(c, r) : std::string();
    if (grid->RowCount() > 1) grid->SetFixedRows(1);
    memomes->Lines().Clear();
    memomes->Lines().Add(goals ? div + "の得点ランキングです" : div + "のアシストランキングです");
    for (const std::string& line : page.titles) memomes->Lines().Add(line);
    lb->SetCaption(goals ? div + "得点ランク" : div + "アシストランク");
}

void Tnews::goalrank(std::int32_t d) { rankingpage(d, true); }

void Tnews::asistrank(std::int32_t d) { rankingpage(d, false); }

void Tnews::matchreview() {
    hidescorermemos();
    Tleague& league = division(mydivision());
    // A day outside 0 to leaguedays - 1 has no next opponent.
    if (league.day < 0 || league.day >= leaguedays) {
        // Between the last matchday and the season end there is no next match.
        condcol_ = -1;
        grid->Hide();
        for (TLabel* l : Label) l->Hide();
        lb->SetCaption("");
        memomes->Lines().Clear();
        memomes->Lines().Add("次節の試合はありません");
        return;
    }
    grid->SetLeft(300);
    grid->SetWidth(335);
    setheight(grid, 260);
    grid->SetColCount(15);
    grid->SetDefaultRowHeight(20);
    grid->SetDefaultColWidth(20);
    grid->SetFixedCols(1);
    grid->SetColWidths(1, 85);
    grid->SetColWidths(3, 30);
    Tteam& opp = club(league.opponent());
    lb->SetCaption(opp.name + "の予想戦術");
    memomes->Lines().Clear();
    memomes->Lines().Add("次節、" + club(0).name + "は" + opp.name + "と対戦します");
    memomes->Lines().Add(opp.name + "の予想スタメンとフォーメーションを見てみましょう");
    // The value column is dropped, and condcol_ is computed with the same drop list at the end.
    opp.menbergrid(*grid, {mbvalue});
    grid->SetFixedRows(1);
    for (int i = 0; i <= 10; ++i) {
        if (i + 1 < grid->RowCount()) grid->Cells(0, i + 1) = Format("%.2d", i + 1);
        TPoint corner;
        opp.posconvert(corner, i, true);
        // Each marker is placed from its formation slot, 10 px right and scaled to three quarters
        // in height.
        Label[i]->SetPos(corner.X + 10, 3 * corner.Y / 4);
        Label[i]->Show();
    }
    // Only the header and eleven starters are kept.
    if (grid->RowCount() > 12) grid->SetRowCount(12);
    postostr(*grid, 3);
    legtostr(*grid, 11);
    condcol_ = menbercolumn(mbcondition, std::array<int, 1>{mbvalue});
}

void Tnews::vsresult() {
    // A friendly is laid out on division 2's schedule grid with one fixture row. Its scorer files,
    // "data/tmp/200" and "201", are the names scorerpath(2, 0, side) would give.
    Tleague& league = division(2);
    condcol_ = -1;
    memomes->Lines().Clear();
    memomes->Lines().Add(club(0).name + "対" + club(1).name + "の結果です");
    league.schedulegrid(*grid);
    grid->SetWidth(240);
    setheight(grid, 100);
    grid->SetLeft(200);
    grid->SetDefaultRowHeight(50);
    grid->SetColWidths(2, 45);
    grid->SetRowHeights(0, 20);
    grid->SetRowCount(2);
    grid->SetFixedRows(1);
    grid->Cells(0, 1).clear();
    grid->Cells(4, 1).clear();
    std::vector<std::string> faults;
    std::array<int, 2> count{};
    for (int j = 0; j < 2; ++j) count[j] = scorermemo(memo[0][j], "data/tmp/20" + IntToStr(j), faults);
    grid->Cells(2, 1) = scoretext(count[0], count[1]);
    for (const std::string& f : faults) memomes->Lines().Add(f);
}

void Tnews::historyview() {
    condcol_ = -1;
    lb->SetCaption("過去の成績");
    grid->Hide();
    TStringList history;
    history.LoadFromFile("data/tmp/history.txt");
    // A file with only its header line, or none, means there are no past seasons.
    if (history.Count() <= 1) {
        lb->SetCaption("過去の成績はありません");
        return;
    }
    grid->SetRowCount(history.Count());
    grid->SetColCount(10);
    grid->SetDefaultColWidth(30);
    grid->SetWidth(330);
    grid->SetLeft(160);
    grid->SetFixedRows(1);
    // Each line of the file fills one grid row as comma text.
    for (int r = 0; r < history.Count(); ++r) grid->SetRowCommaText(r, history[r]);
    grid->Show();
}

// ---------------------------------------------------------------------------------------
// Off-season pages
// ---------------------------------------------------------------------------------------

namespace {

// The club swap's member list: no Value column, no row objects; AT and foot as letters.
void swapgrid(Tteam& t, TStringGridView& grid) {
    // Both the value and object columns are dropped, matching the condition column that swappage
    // computes.
    t.menbergrid(grid, {mbvalue, mbobject});
    grid.SetFixedCols(0);
    if (grid.RowCount() > 1) grid.SetFixedRows(1);
    postostr(grid, 2);
    legtostr(grid, 10);
}

}  // namespace

bool Tnews::newteam(std::int32_t expected) { return swappage(::swapoffer(expected)); }

bool Tnews::swappage(Tswapoffer offer) {
    lb->SetCaption("");
    grid->SetWidth(330);
    grid->SetColWidths(0, 80);
    grid->SetColWidths(2, 30);
    memomes->Lines().Clear();
    // A negative lastteam means no swap is offered; it is stored as 0 so the swap handlers stay
    // idle. The backup is taken in either case.
    lastteam = std::max(offer.lastteam, 0);
    backup_ = std::move(offer.backup);
    // Returning false passes the page without stopping.
    if (offer.lastteam < 0) return false;
    condcol_ = menbercolumn(mbcondition, std::array<int, 2>{mbvalue, mbobject});
    // When the player's own club is the one that finished last, nothing is offered to swap.
    if (lastteam == 0) {
        grid->Hide();
        memomes->Lines().Add("我々のチームがdiv2で最下位でした");
        memomes->Lines().Add("来季は頑張りましょう");
        return true;
    }
    swaplines();
    swapgrid(club(lastteam), *grid);
    ListBox1->Items().Clear();
    // Each exported club in data/vs is listed without its ".dat" ending, so "abc.dat" appears as
    // "abc".
    for (const TSearchRec& f : FindFiles("data/vs/*.dat")) ListBox1->Items().Add(f.Name.substr(0, f.Name.size() - 4));
    ListBox1->Show();
    Pstay->Show();
    return true;
}

void Tnews::swaplines() {
    memomes->Lines().Clear();
    memomes->Lines().Add("ここで、今期div2で最下位となった" + club(lastteam).name + "と他のチームの入れ替えができます");
    memomes->Lines().Add("（チームを選んでここをクリック）");
    memomes->Lines().Add("（変更なしの場合はこのままクリック）");
}

void Tnews::ListBox1Click(TObject*) {
    const int i = ListBox1->ItemIndex();
    // A swap needs a selected entry, an offered club and a backup, and no turn or closing under
    // way.
    if (i < 0 || lastteam <= 0 || backup_.empty() || building_ || ended_) return;
    // The chosen file replaces the club at index lastteam; the step returns the comment line to
    // show.
    const std::string comment = ::swapclub(lastteam, "data/vs/" + ListBox1->Items()[i] + ".dat");
    memomes->Lines().Clear();
    memomes->Lines().Add("（チームを選んでここをクリック）");
    memomes->Lines().Add("選択チーム：" + club(lastteam).name);
    memomes->Lines().Add("コメント：" + comment);
    swapgrid(club(lastteam), *grid);
}

void Tnews::PstayClick(TObject*) {
    if (lastteam <= 0 || backup_.empty() || building_ || ended_) return;
    ::stayclub(lastteam, backup_);
    swaplines();
    swapgrid(club(lastteam), *grid);
}

bool Tnews::hiredoctor() {
    ListBox1->Hide();
    Pstay->Hide();
    condcol_ = -1;
    doctorpage_ = false;
    memomes->Lines().Clear();
    memomes->Lines().Add("来期はどの医者を雇いますか");
    memomes->Lines().Add("（医者を選んでここをクリック）");
    memomes->Lines().Add("所持金：" + IntToStr(club(0).money));
    Tdoctorpage page;
    try {
        // When the doctor list cannot be built, the page still counts as shown but hires nobody,
        // because doctorpage_ stays false.
        page = ::newsdoctors();
    } catch (const EGameError& e) {
        // Nobody is hired from a list that cannot be trusted.
        grid->Hide();
        memomes->Lines().Clear();
        memomes->Lines().Add("医者を雇えません");
        memomes->Lines().Add(e.what());
        return true;
    }
    const std::vector<std::string>& lines = page.lines;
    grid->SetRowCount(static_cast<int>(lines.size()));
    grid->SetColCount(3);
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    grid->SetDefaultColWidth(50);
    grid->SetColWidths(2, 200);
    grid->SetWidth(300);
    grid->SetLeft(170);
    // Row 0 of the lines is the header. Then the grid is cut to the offered doctors, so no row
    // past them can be chosen.
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) grid->SetRowCommaText(r, lines[r]);
    grid->SetRowCount(page.offered + 1);
    grid->SetRow(1);
    // From now on, endtv hires the doctor in whatever row is selected.
    doctorpage_ = true;
    return true;
}

Tdoctorhire Tnews::doctorhire(std::int32_t row) const {
    // Row 0 is the header, so a row outside 1 to RowCount - 1 names no doctor.
    if (row < 1 || row >= grid->RowCount()) throw EGameError(Format("%d行目に医者がいません", row));
    const auto price = TryStrToInt(grid->Cells(1, row));
    // The salary in column 1 must parse and must not be negative.
    if (!price || *price < 0) throw EGameError(Format("%d行目の医者に年俸がありません", row));
    return {row, *price};
}

bool Tnews::traderesult() {
    condcol_ = -1;
    memomes->Lines().Clear();
    memomes->Lines().Add("今日は選手の移籍・引退についてお送りします");
    // Without the trade file the next page finds no move of the player's club.
    grid->SetRowCount(1);
    grid->SetColCount(7);
    grid->SetRowCommaText(0, "");
    try {
        ::tradenews(*grid, tradefilename);
    } catch (...) {
        // The grid is hidden before the error goes on; this page is not repeated.
        grid->Hide();
        throw;
    }
    grid->SetFixedCols(0);
    if (grid->RowCount() > 1) grid->SetFixedRows(1);
    grid->SetWidth(340);
    grid->SetDefaultColWidth(80);
    grid->SetColWidths(2, 50);
    grid->SetColWidths(3, 30);
    return true;
}

bool Tnews::trademyresult() {
    condcol_ = -1;
    memomes->Lines().Clear();
    memomes->Lines().Add(club(0).name + "が関わっでいる移籍・引退です");
    // A false result means the player's club had no move, so the grid is hidden.
    if (!::mytradenews(*grid)) {
        grid->Hide();
        memomes->Lines().Add("移籍・引退はありませんでした");
    }
    return true;
}

bool Tnews::youthtotop() {
    condcol_ = -1;
    ::youthtotop();
    Pyouth->Show();
    memomes->Lines().Clear();
    memomes->Lines().Add("ユースからの昇格選手です");
    memomes->Lines().Add("20歳の選手を昇格させなかった場合はチームを離れます");
    youthlist();
    return true;
}

void Tnews::youthlist() {
    grid->SetFixedCols(0);
    club(0).youthgrid(*grid);
    // The player picks the youth to promote: nothing is chosen for him.
    grid->ClearSelection();
}

void Tnews::PyouthClick(TObject*) {
    // Promotion needs the youth page on show, no turn or closing under way, and a row the player
    // picked.
    if (newspage() != pageyouth || building_ || ended_ || !grid->Visible() || grid->SelectionCleared()) return;
    const int r = grid->Row();
    if (r < 1 || r >= grid->RowCount()) return;
    const auto i = TryStrToInt(grid->Cells(ycindex, r));
    Tteam& mine = club(0);
    // The index cell must parse and must lie within club 0's youth list before the step runs.
    if (!i || *i < 0 || *i >= static_cast<std::int32_t>(mine.youth.size())) return;
    ::youthpromote(*i);
    youthlist();
    // With the last youth player promoted the programme goes on by itself.
    if (!grid->Visible()) memomesClick(Pyouth);
}

bool Tnews::injuryinfo() {
    for (TLabel* l : Label) l->Hide();
    memomes->Lines().Clear();
    memomes->Lines().Add(club(0).name + "の怪我人情報です");
    // The website shows club 0's injuries only; the programme shows every club's.
    if (newspage() == newsclubsite) {
        club(0).injurygrid(*grid);
    } else {
        // This week's injuries and recoveries of every club.
        ::injuryweek(*grid);
    }
    // The week's table has leading fixed columns, so every column index below is shifted by their
    // count.
    const int fixed = grid->FixedCols();
    // Each fixed column adds 30 px to the 400 width.
    grid->SetWidth(30 * fixed + 400);
    grid->SetLeft(120);
    if (grid->RowCount() > 1) grid->SetFixedRows(1);
    // With fixed columns, the header gets an empty first cell, so the names line up with the data.
    grid->SetRowCommaText(0, std::string(fixed > 0 ? "," : "") + "Name,Age,AT,Spe,Str,Ctl,Sht,Dri,Pas,Cro,Leg,状態");
    if (fixed > 0) coldelete(*grid, mbasists);
    grid->SetDefaultColWidth(20);
    grid->SetColWidths(fixed + icname, 100);
    grid->SetColWidths(fixed + icat, 30);
    grid->SetColWidths(fixed + icstate, 80);
    postostr(*grid, fixed + icat);
    legtostr(*grid, fixed + icleg);
    // The week's table has lost its asists column, so its condition stands where the club's does.
    condcol_ = fixed > 0 ? menbercolumn(mbcondition, std::array<int, 1>{mbasists}) : iccondition;
    // Whether the grid is visible after filling decides the caption; a hidden grid means nobody is
    // injured.
    lb->SetCaption(grid->Visible() ? "怪我人情報" : "怪我人はいません");
    return true;
}
