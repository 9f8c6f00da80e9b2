/*
 * Builds the club main screen in code and drives it. The constructor lays out every control and
 * binds its events to the member handlers. FormShow shows the league table when a season runs;
 * otherwise it turns NEXT into the transfer step and opens the first emblem of the player's
 * division. Each emblem image keeps its club's index in its Tag, and menberlist's Tag keeps the
 * club on show, which the name, emblem and player handlers read back. Pnext's Tag is the step
 * counter: PnextClick raises it and dispatches, and each step puts it back when it is cancelled or
 * fails. Commands that open another window create it and then Release this form.
 */
#include "game/Fmain.h"

#include <array>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>

#include "game/Fnews.h"
#include "game/Fsave.h"
#include "game/Ftitle.h"
#include "game/Fwindows.h"
#include "match/Fmatch.h"
#include "match/Ftactics.h"
#include "match/Umatchday.h"
#include "model/Ufunction.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Bitmap.h"
#include "platform/core/Clock.h"
#include "platform/core/Cp932.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "transfer/Fplayer.h"
#include "transfer/Ftrade.h"
#include "transfer/Utrade.h"

// The current main screen; other windows, such as the news window's handover, put a new Tmain
// here.
TFormRef<Tmain> mainform;

namespace {

// The tactics window laid over a prepared matchday goes with the main screen: once the
// match runs, only the in-match panel may change the line-up.
void closetacticsover() {
    // Only the tactics window that PtactClick lays borderless over a prepared matchday counts as
    // the overlay. The framed tactics window opened beside a match, and any window already in a
    // match, are left alone.
    if (tactics && tactics->BorderStyle() == fbsNone && !tactics->inmatch()) tactics->Free();
}

// A grid cell read as a number: cells outside the table, empty or not numeric give `fallback`.
int cellnumber(const TStringGrid& grid, int col, int row, int fallback) {
    // The bounds check lets the draw handler ask for a column the current table lacks and get
    // `fallback` instead of reading outside the grid.
    if (col < 0 || row < 0 || col >= grid.ColCount() || row >= grid.RowCount()) return fallback;
    std::string s = grid.Cells(col, row);
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    // Surrounding spaces are trimmed before parsing, so " 7 " gives 7. Text such as "abc" gives
    // `fallback`.
    return TryStrToInt(s).value_or(fallback);
}

// The member list: the table without its object column.
constexpr std::array<int, 1> listdrop{mbobject};
// These are the member-table columns as they stand once the object column is dropped. img11Click
// fills menberlist with the same drop list, so these positions match what it shows.
constexpr int listname = menbercolumn(mbname, listdrop), listat = menbercolumn(mbat, listdrop),
              listvalue = menbercolumn(mbvalue, listdrop), listcondition = menbercolumn(mbcondition, listdrop),
              listindex = menbercolumn(mbindex, listdrop);

// The model's table helpers set a list's height in the table; the view takes it from there.
void fitheight(TStringGridView* grid) { grid->TControl::SetHeight(grid->TStringGrid::Height()); }

// Builds a transparent label with the given font height and caption, placed at (left, top).
TLabel* mainlabel(Tmain* form, const char* name, int left, int top, int height, const char* caption) {
    auto* l = new TLabel(form);
    l->SetName(name);
    l->SetTransparent(true);
    l->Font().Height = height;
    l->SetCaption(caption);
    l->SetPos(left, top);
    return l;
}

}  // namespace

Tmain::Tmain(TForm* owner) : TForm(owner) {
    SetName("main");
    SetBounds(200, 130, 660, 461);
    SetBorderStyle(fbsSingle);
    SetCaption("メイン");

    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetBounds(0, 0, 660, 461);

    lbselect = mainlabel(this, "lbselect", 16, 24, 19, "選択チーム");
    lbselect->Font().Color = clYellow;
    lbselectteam = mainlabel(this, "lbselectteam", 40, 56, 21, "");
    lbselectteam->SetCursor(crHandPoint);
    lbselectteam->OnClick = [this](TObject* s) { lbselectteamClick(s); };
    imgselectteam = new TImage(this);
    imgselectteam->SetName("imgselectteam");
    imgselectteam->SetBounds(184, 52, 28, 28);
    imgselectteam->SetStretch(true);
    imgselectteam->OnClick = [this](TObject* s) { imgselectteamClick(s); };
    lbmoney = mainlabel(this, "lbmoney", 70, 96, 21, "");
    lbdiv1 = mainlabel(this, "lbdiv1", 96, 136, 24, "Div1");
    lbdiv1->Font().Color = clWhite;
    lbdiv2 = mainlabel(this, "lbdiv2", 96, 264, 24, "Div2");
    lbdiv2->Font().Color = clWhite;

    for (int d = 1; d <= 2; ++d)
        for (int n = 0; n < 10; ++n) {
            auto* im = new TImage(this);
            im->SetName("img" + std::to_string(d) + std::to_string(n));
            im->SetBounds(32 + 40 * (n % 5), (d == 1 ? 180 : 316) + 32 * (n / 5), 16, 16);
            im->SetStretch(true);
            im->SetCursor(crHandPoint);
            im->OnClick = [this](TObject* s) { img11Click(s); };
            img[(d - 1) * 10 + n] = im;
        }

    // The coach list is disabled, so it takes no clicks. It shares the member list's draw handler,
    // which tells the two apart by the "コーチ1" label cell.
    coachlist = new TStringGridView(this);
    coachlist->SetName("coachlist");
    coachlist->SetBounds(248, 10, 217, 111);
    coachlist->SetColCount(8);
    coachlist->SetRowCount(6);
    coachlist->SetDefaultColWidth(20);
    coachlist->SetDefaultRowHeight(20);
    coachlist->RowSelect = true;
    coachlist->SetScrollBars(ssNone);
    coachlist->SetEnabled(false);
    coachlist->SetColor(clCream);
    coachlist->OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) {
        menberlistDrawCell(s, c, r, rc, st);
    };

    popmlist = new TPopupMenu(this);
    popmlist->SetName("popmlist");
    // The coach popup starts off; img11Click turns it on only for club 0 outside a season.
    popmlist->AutoPopup = false;
    const char* coachcaptions[] = {"コーチ１", "コーチ２", "コーチ３"};
    for (int c = 0; c < 3; ++c) {
        TMenuItem* item = popmlist->Add(coachcaptions[c], [this](TObject* s) { popcoach1Click(s); });
        // The Tag holds the coach number 1 to 3, which popcoach1Click reads from the clicked item.
        item->Tag = c + 1;
        item->Name = "popcoach" + std::to_string(c + 1);
    }

    menberlist = new TStringGridView(this);
    menberlist->SetName("menberlist");
    menberlist->SetBounds(248, 146, 353, 257);
    menberlist->SetColCount(16);
    menberlist->SetRowCount(2);
    menberlist->SetFixedCols(0);
    // Row 0 is the fixed header; a left click on it sorts the list in menberlistMouseDown.
    menberlist->SetFixedRows(1);
    menberlist->SetDefaultColWidth(20);
    menberlist->SetDefaultRowHeight(20);
    menberlist->RowSelect = true;
    menberlist->SetScrollBars(ssVertical);
    menberlist->SetColor(clCream);
    menberlist->PopupMenu = popmlist;
    menberlist->OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) {
        menberlistDrawCell(s, c, r, rc, st);
    };
    menberlist->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        menberlistMouseDown(s, b, sh, x, y);
    };
    menberlist->OnDblClick = [this](TObject* s) { menberlistDblClick(s); };

    mwatchy = new TRadioButton(this);
    mwatchy->SetName("mwatchy");
    mwatchy->SetBounds(456, 408, 100, 17);
    mwatchy->SetCaption("試合観戦");
    mwatchy->SetChecked(true);
    mwatchn = new TRadioButton(this);
    mwatchn->SetName("mwatchn");
    mwatchn->SetBounds(456, 432, 100, 17);
    mwatchn->SetCaption("試合を飛ばす");

    // A progress bar made of 100 columns, each 2 px wide. Its Tag is advanced by the skip loop in
    // toautomatch, and bargridDrawCell blackens columns 0 up to the Tag. It starts hidden at 0.
    bargrid = new TStringGridView(this);
    bargrid->SetName("bargrid");
    bargrid->SetBounds(440, 426, 201, 23);
    bargrid->SetColCount(100);
    bargrid->SetRowCount(1);
    bargrid->SetFixedCols(0);
    bargrid->SetFixedRows(0);
    bargrid->SetDefaultColWidth(2);
    bargrid->SetDefaultRowHeight(20);
    bargrid->SetGridLineWidth(0);
    bargrid->SetScrollBars(ssNone);
    bargrid->SetEnabled(false);
    bargrid->SetColor(clCream);
    bargrid->SetTag(0);
    bargrid->Hide();
    bargrid->OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) {
        bargridDrawCell(s, c, r, rc, st);
    };

    Pnews = makepanelbutton(this, 16, 424, 105, "クラブ公式サイト",
                            {.name = "Pnews", .onClick = [this](TObject* s) { PnewsClick(s); }});
    Ptact = makepanelbutton(this, 248, 424, 80, "戦術",
                            {.name = "Ptact", .onClick = [this](TObject* s) { PtactClick(s); }});
    Pleague = makepanelbutton(this, 352, 424, 80, "順位・日程",
                              {.name = "Pleague", .onClick = [this](TObject* s) { PleagueClick(s); }});
    Pnext = makepanelbutton(this, 560, 423, 80, "ＮＥＸＴ",
                            {.name = "Pnext", .onClick = [this](TObject* s) { PnextClick(s); }});
    // Set to nsseason here; FormShow lowers it to nsoffseason when no season runs.
    Pnext->SetTag(nsseason);

    OPDteam = new TOpenPictureDialog(this);
    OPDteam->SetName("OPDteam");
    OPDteam->Filter = "ビットマップ (*.bmp)|*.bmp";

    MainMenu1 = new TMainMenu(this);
    menusave = MainMenu1->Add("セーブ", [this](TObject* s) { menusaveClick(s); });
    gameend = MainMenu1->Add("ゲーム終了");
    tomenu = gameend->Add("タイトル画面へ", [this](TObject* s) { tomenuClick(s); });
    gameend->AddSeparator();
    gameclose = gameend->Add("終了", [this](TObject* s) { gamecloseClick(s); });
    vssave = MainMenu1->Add("vsdata書出", [this](TObject* s) { vssaveClick(s); });
    version = MainMenu1->Add("バージョン", [this](TObject* s) { versionClick(s); });

    OnShow = [this](TObject* s) { FormShow(s); };
    // The tactics overlay goes with this screen when the screen is destroyed.
    OnDestroy = [](TObject*) { closetacticsover(); };
    // Called last, once Image1 exists, because FormCreate loads the skin into it.
    FormCreate(this);
}

void Tmain::FormCreate(TObject*) { loadskin(Image1, "data/skin/main.jpg", Color()); }

void Tmain::FormShow(TObject*) {
    // Everything below reads the season manager, so the screen cannot be shown before a game is
    // loaded or started.
    if (!leaguekanri) throw EGameError("ゲームが始まっていません");
    coachlist->ClearSelection();
    SetCaption(IntToStr(leaguekanri->season) + "年目");
    teamofdiv();
    // In season the screen opens on the standings, and NEXT keeps its step.
    if (leagues[0]) {
        PleagueClick(this);
        return;
    }
    // Off season NEXT becomes the transfer step, and the match options and league button go away.
    // Because teamofdiv places clubs in index order, the first emblem of the player's division
    // belongs to club 0 whenever club 0 plays there.
    Pnext->SetTag(nsoffseason);
    Pnext->SetCaption("移籍");
    mwatchy->Hide();
    mwatchn->Hide();
    Pleague->Hide();
    img11Click(divimage(leaguekanri->mydiv, 0));
}

void Tmain::teamofdiv() {
    // Each count starts at -1, so the first club found in a division gets slot 0. For example,
    // clubs 0 and 3 in division 2 land on img20 and img21 with Tags 0 and 3.
    int count[2] = {-1, -1};
    for (int i = 0; i < teamcount; ++i) {
        const int d = leaguekanri->divofteam(i);
        const int n = ++count[d - 1];
        // An eleventh club in one division is refused before a slot past 9 could be used.
        if (n > 9) throw EGameError("第" + IntToStr(d) + "部のクラブが10を超えています");
        TImage* im = divimage(d, n);
        im->Picture()->Assign(clubof(i).emblem);
        im->SetTag(i);
    }
}

void Tmain::img11Click(TObject* Sender) {
    auto* im = dynamic_cast<TImage*>(Sender);
    if (!im) return;
    // The Tag is the club index that teamofdiv stored on this image.
    const int c = im->Tag();
    Tteam& club = clubof(c);
    lbselectteam->Show();
    imgselectteam->Show();
    lbselect->Show();
    // Coach appointment through the popup is open only for the player's club, and only when no
    // season runs.
    popmlist->AutoPopup = c == 0 && !leagues[0];
    // The object column is dropped here, so the list* column constants index this grid.
    club.menbergrid(*menberlist, {listdrop.begin(), listdrop.end()});
    club.coachgrid(*coachlist);
    fitheight(coachlist);
    // The list is 400 wide when the club has more than 11 members, taking the last member's index
    // plus one as the count, and 390 otherwise.
    menberlist->SetWidth(club.lastmenber() + 1 > 11 ? 400 : 390);
    // The table's height is reset to 257 before fitheight copies it to the view. Without this, the
    // view would keep a height left by the standings.
    menberlist->TStringGrid::SetHeight(257);
    fitheight(menberlist);
    menberlist->SetDefaultColWidth(20);
    menberlist->SetColWidths(0, 90);
    menberlist->SetColWidths(2, 30);
    menberlist->SetColWidths(11, 30);
    // The club on show is remembered for the rename, emblem and player-detail handlers.
    menberlist->SetTag(c);
    postostr(*menberlist, 2);
    legtostr(*menberlist, 10);
    imgselectteam->Picture()->Assign(*im->Picture());
    lbselectteam->SetCaption(club.name);
    // Money is shown only for club 0.
    lbmoney->SetCaption(c == 0 ? "所持金：" + IntToStr(club.money) : "");
}

void Tmain::PleagueClick(TObject*) {
    // Off season there is no table to show.
    if (!leagues[0]) return;
    imgselectteam->Hide();
    lbmoney->SetCaption("");
    popmlist->AutoPopup = false;
    coachlist->SetWidth(220);
    menberlist->SetDefaultColWidth(30);
    menberlist->SetColWidths(0, 80);
    menberlist->SetWidth(300);
    // No standings row may keep a condition colour of the club view.
    if (menberlist->ColCount() > 14)
        for (int r = 1; r < menberlist->RowCount(); ++r) menberlist->Cells(listcondition, r) = "0";
    // mydiv 1 or 2 picks leagues[0] or leagues[1]; at() throws on any other value.
    const Tleague& mine = *leagues.at(leaguekanri->mydiv - 1);
    mine.schedulegrid(*coachlist);
    fitheight(coachlist);
    mine.rankgrid(*menberlist, false);
    // The day is counted from 0, so the caption shows day + 1.
    lbselectteam->SetCaption(IntToStr(leagues[0]->day + 1) + "節");
    // Hiding lbselect marks the standings view: the draw and double-click handlers test its
    // visibility to tell it from a club view.
    lbselect->Hide();
}

void Tmain::menberlistDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State) {
    auto* grid = dynamic_cast<TStringGridView*>(Sender);
    if (!grid) return;
    TCanvas* canvas = grid->Canvas();
    canvas->FillRect(Rect);
    canvas->Pen.Color = clRed;
    if (ARow >= 1) {
        // In a club view only, rows whose index cell is 10 or less get a red diagonal line. A
        // missing or non-numeric index reads as 100, so such a row gets no line.
        if (lbselect->Visible() && cellnumber(*grid, listindex, ARow, 100) <= 10) {
            canvas->MoveTo(Rect.Left, Rect.Top);
            canvas->LineTo(Rect.Right, Rect.Bottom);
        }
        // In the coach list, recognised by "コーチ1" in its label column, a cell equal to the one in
        // the same column of coachteachrow is drawn red.
        if (grid->RowCount() > coachteachrow && grid->ColCount() > cclabel && grid->Cells(cclabel, 1) == "コーチ1" &&
            grid->Cells(ACol, ARow) == grid->Cells(ACol, coachteachrow))
            canvas->Font.Color = clRed;
        const bool selected = State & gdSelected;
        const int condition = cellnumber(*grid, listcondition, ARow, 0);
        // conditioncolor gets the current font colour as its last argument, so it can keep the red
        // set just above.
        canvas->Font.Color = conditioncolor(condition, selected, canvas->Font.Color);
    }
    // The text goes over the strike-through without hiding it.
    const TBrushStyle brush = canvas->Brush.Style;
    canvas->Brush.Style = bsClear;
    canvas->DrawText(grid->Cells(ACol, ARow), TRect{Rect.Left, Rect.Top + 2, Rect.Right, Rect.Bottom}, DT_CENTER);
    canvas->Brush.Style = brush;
}

// The row is recorded on every left press, so the following double click knows whether it landed
// on the header.
void Tmain::menberlistMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    int col, row;
    menberlist->MouseToCell(X, Y, col, row);
    downrow = row;
    if (row != 0 || col < 0) return;
    // sortcol and sortup are passed in and kept on the form, so they persist from one header click
    // to the next.
    headersort(*menberlist, col, listat, sortcol, sortup);
}

void Tmain::menberlistDblClick(TObject*) {
    // Player details open only from a club view, and never from a double click on the header.
    if (!lbselect->Visible() || downrow == 0) return;
    const int index = StrToInt(menberlist->Cells(listindex, menberlist->Row()));
    // The detail window loads the player from the club in menberlist's Tag and the index in the
    // selected row.
    playerdata = new Tplayerdata();
    playerdata->pload(menberlist->Tag(), index);
}

void Tmain::lbselectteamClick(TObject*) {
    // Renaming is only possible outside a season.
    if (leagues[0]) return;
    Tteam& club = clubof(menberlist->Tag());
    const std::string name = InputBox("チーム名変更", "チーム名を入力してください", club.name);
    // A name that is refused leaves the club and the caption unchanged.
    if (!IsValidName(name)) {
        ShowMessage("使用できない文字を含んでいます");
        return;
    }
    lbselectteam->SetCaption(name);
    club.name = name;
}

void Tmain::imgselectteamClick(TObject*) {
    Tteam& club = clubof(menberlist->Tag());
    const std::string folder = GetCurrentDir();
    // The destructor restores the working folder on every way out, including an exception from the
    // dialog or the decoder, whatever the dialog did to the folder.
    struct Restore {
        const std::string& folder;
        ~Restore() { SetCurrentDir(folder); }
    } restore{folder};
    if (OPDteam->Execute()) {
        // Decoded apart first: a file that is no readable bitmap leaves the emblem alone.
        // The emblem is the top-left 12 x 12; a smaller picture is padded with white. The
        // whole picture is shown stretched over the emblem's place, so no more of it is kept.
        Bitmap emblem(12, 12, RGBColor(255, 255, 255));
        const Bitmap picture = ReadBmpFile(OPDteam->FileName,
                                           TPictureBound{imgselectteam->Width(), imgselectteam->Height()}, &emblem);
        imgselectteam->Picture()->Assign(picture);
        club.emblem = emblem;
    } else {
        // On cancel, the stored emblem is shown again.
        imgselectteam->Picture()->Assign(club.emblem);
    }
    // Hiding and showing again reruns FormShow, which redraws the emblems and the lists from the
    // model.
    Hide();
    Show();
}

void Tmain::popcoach1Click(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    const int c = item->Tag;
    // The row count includes the header, so 12 rows means 11 members, and appointing a coach would
    // leave 10.
    if (menberlist->RowCount() <= 12) {
        ShowMessage("人数が足りなくなるためコーチ就任できません");
        return;
    }
    const int row = menberlist->Row();
    const std::string name = menberlist->Cells(listname, row);
    if (MessageDlg(name + "を引退させ、コーチ" + IntToStr(c) + "にします。よろしいですか", mtInformation, mbOKCancel) !=
        mrOk)
        return;
    if (menberlist->Cells(listvalue, row) == "0") ShowMessage(name + "はコーチ就任を拒否しました");
    // The player is found by the index column of the selected row, not by the row number, so a
    // sorted list still picks the right member.
    clubof(0).tocoach(StrToInt(menberlist->Cells(listindex, row)), c);
    Hide();
    Show();
}

void Tmain::PtactClick(TObject*) {
    // Any overlay that is already open is closed first, so at most one exists.
    closetacticsover();
    tactics = new Ttactics();
    // From a prepared matchday on, the tactics window is laid over this screen instead of
    // replacing it.
    if (nextstep() >= nsprepared) {
        // A prepared matchday: the tactics window lies over this screen and takes all
        // input until it is closed, so NEXT cannot start the match beneath it.
        tactics->SetBorderStyle(fbsNone);
        tactics->SetModal(true);
        tactics->Show();
        return;
    }
    // Before that point the tactics window replaces the main screen.
    tactics->Show();
    Release();
}

void Tmain::PnewsClick(TObject*) {
    news = new Tnews();
    news->newsversion(newsclubsite);
    Release();
}

void Tmain::menusaveClick(TObject*) {
    // Once the matchday is prepared, the game cannot be saved until the match or the news has run.
    if (nextstep() >= nsprepared) {
        ShowMessage(notnow);
        return;
    }
    save = new Tsave();
    save->savever(svsave);
}

void Tmain::vssaveClick(TObject*) {
    if (nextstep() >= nsprepared) {
        ShowMessage(notnow);
        return;
    }
    save = new Tsave();
    save->savever(svexport);
}

void Tmain::tomenuClick(TObject*) {
    // Pnext is hidden only while toautomatch prepares a matchday; leaving then is refused.
    if (!Pnext->Visible()) {
        ShowMessage(notnow);
        return;
    }
    // The title's fresh game replaces this one only when it is whole; when it cannot be
    // made, the box names the file and the player goes on with his game.
    title = new Ttitle();
    title->Show();
    Release();
}

void Tmain::gamecloseClick(TObject*) {
    if (!Pnext->Visible()) {
        ShowMessage(notnow);
        return;
    }
    Application->Terminate();
}

void Tmain::versionClick(TObject*) { ShowMessage("Quillomar2  ver 30"); }

// ---------------------------------------------------------------------------
// The matchday step machine
// ---------------------------------------------------------------------------

void Tmain::PnextClick(TObject*) {
    MarkPageTurn();
    // The step is raised before dispatch. 0 goes to 1 and opens the transfer window, 1 goes to 2
    // and prepares the matchday, 2 goes to 3 and leaves for the match or the news. Any other value
    // does nothing.
    Pnext->SetTag(Pnext->Tag() + 1);
    switch (Pnext->Tag()) {
        case nsseason: totrade(); break;
        case nsprepared: toautomatch(); break;
        case nsleaving: tonext(); break;
        default: break;
    }
}

void Tmain::totrade() {
    if (MessageDlg("移籍期間終了までセーブできません。準備はよろしいですか？", mtInformation, mbYesNo) != mrYes) {
        // On a "no", the step goes back so the next press asks again.
        Pnext->SetTag(nsoffseason);
        return;
    }
    try {
        opentradewindow();
    } catch (...) {
        Pnext->SetTag(nsoffseason);
        // The step is put back before the error goes on, so NEXT retries the transfer step.
        throw;
    }
    // The screen is released only once the transfer window has opened.
    Release();
}

void Tmain::lockcommands(bool locked) {
    for (TControl* c : std::initializer_list<TControl*>{Pnext, Ptact, lbselectteam, imgselectteam, menberlist})
        c->SetEnabled(!locked);
    for (TMenuItem* m : {menusave, tomenu, gameclose, vssave}) m->SetEnabled(!locked);
    // Each coach item of the popup is locked on its own, so no appointment can run during
    // preparation.
    for (int i = 0; i < popmlist->Items().Count(); ++i) popmlist->Items().Items(i)->SetEnabled(!locked);
}

void Tmain::toautomatch() {
    mwatchy->SetEnabled(false);
    mwatchy->Hide();
    mwatchn->SetEnabled(false);
    mwatchn->Hide();
    Pnext->Hide();
    Pnews->SetEnabled(false);
    lockcommands(true);
    bargrid->ClearSelection();
    bargrid->Show();
    // ProcessMessages inside the loop can release this form; the form reference turns empty then,
    // and `watch` returns false to stop the preparation.
    const TFormRef<Tmain> self(this);
    // The skip loop lets input through after every step, waits a millisecond every 30 and
    // moves the bar every 270.
    const auto watch = [&](std::int32_t, std::int32_t step) {
        Application->ProcessMessages();
        if (!self) return false;
        if (step % 30 == 0) Sleep(1);
        if (step % 270 == 0) {
            bargrid->SetTag(bargrid->Tag() + 1);
            bargrid->Repaint();
        }
        return true;
    };
    try {
        // On a false result the method returns at once and touches no control.
        if (!preparematchday(mwatchn->Checked(), watch)) return;
    } catch (...) {
        // The matchday is as it was before the press and can be prepared again; the clubs
        // were put back as new objects, so the screen shows them afresh.
        Pnext->SetTag(nsseason);
        Pnext->Show();
        for (TRadioButton* r : {mwatchy, mwatchn}) {
            r->SetEnabled(true);
            r->Show();
        }
        Pnews->SetEnabled(true);
        lockcommands(false);
        bargrid->Hide();
        bargrid->SetTag(0);
        teamofdiv();
        PleagueClick(this);
        throw;
    }
    // On success the step stays at nsprepared, and the controls come back for the next press.
    Pnext->Show();
    mwatchy->Show();
    mwatchn->Show();
    lockcommands(false);
    bargrid->Hide();
}

void Tmain::tonext() {
    closetacticsover();
    // Watching opens the match window with a tactics window on its left. Skipping opens the news
    // window on the matchday programme.
    if (mwatchy->Checked()) {
        TMATCH* match = nullptr;
        try {
            match = new TMATCH(Tmatchkind::league);
            MATCH = match;
            match->Show();
            tactics = new Ttactics();
            tactics->SetLeft(0);
            tactics->SetWidth(320);
            tactics->SetTop(10);
            tactics->Show();
        } catch (...) {
            // The step can be taken again.
            if (match && !match->Released()) match->Free();
            Pnext->SetTag(nsprepared);
            throw;
        }
    } else {
        try {
            news = new Tnews();
            news->newsversion(newsmatchday);
        } catch (...) {
            Pnext->SetTag(nsprepared);
            throw;
        }
    }
    // The main screen goes only once the next window is up.
    Release();
}

void Tmain::bargridDrawCell(TObject*, int ACol, int, TRect Rect, TGridDrawState) {
    // Columns 0 to Tag are filled; for example, Tag 3 blackens four columns, 8 px.
    if (bargrid->Tag() >= 0 && ACol <= bargrid->Tag()) {
        TCanvas* canvas = bargrid->Canvas();
        canvas->Brush.Color = clBlack;
        canvas->Brush.Style = bsSolid;
        canvas->FillRect(Rect);
    }
}
