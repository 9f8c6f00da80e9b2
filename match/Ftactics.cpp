/*
 * Runs club 0's tactics window and, when the window is 320 wide, its panel beside the live match.
 * FormShow fills the member list from the club and places the thirteen markers. Right clicks,
 * drags and the list's position column change the line-up only on screen; tacticssave alone writes
 * positions, order and formation back to the club. In the panel, clicks reach the running match
 * only through the tacticsmatch functions. The move button runs an attack preview on a 20 ms timer
 * over match men built from the club, with the club's own keeper mirrored as the opponent.
 */
#include "match/Ftactics.h"

#include <array>
#include <algorithm>
#include <cmath>

#include "game/Fmain.h"
#include "game/Fwindows.h"
#include "match/Fmatch.h"
#include "match/Fmatchdat.h"
#include "model/Ufunction.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "transfer/Fplayer.h"
#include "transfer/Ftrade.h"

// FormDestroy clears this only while it still refers to the window being destroyed, so a newer
// window assigned here stays reachable.
TFormRef<Ttactics> tactics;

// ---- the live match ---------------------------------------------------------------------

namespace {

// Each lambda looks up its target on every call, so an absent match window or data panel is
// harmless: game gives nullptr, selectedrow gives -1 and menberchange does nothing.
Ttacticsmatch defaulttacticsmatch() {
    Ttacticsmatch m;
    m.game = []() -> const Tgame* { return MATCH ? MATCH->game.get() : nullptr; };
    m.menberchange = [](std::int32_t slot, std::int32_t index) {
        if (MATCH) MATCH->menberchange(slot, index);
    };
    m.selectedrow = []() -> std::int32_t {
        if (!matchdata) return -1;
        auto* grid = matchdata->Find<TStringGridView>("grid1");
        return grid ? grid->Row() : -1;
    };
    return m;
}

}  // namespace

// Any of the three functions can be replaced; resettacticsmatch puts these defaults back.
Ttacticsmatch tacticsmatch = defaulttacticsmatch();

void resettacticsmatch() { tacticsmatch = defaulttacticsmatch(); }

// ---- the window ---------------------------------------------------------------------------

namespace {

// Used for the form background, the ball bitmap's fill and as the fallback colour handed to
// loadskin for the pitch picture.
constexpr TColor pitchgreen = RGBColor(0, 153, 0);
const char* const frmfilter = "フォーメーション(*.frm)|*.frm|すべてのファイル|*.*";
const char* const frmfolder = "data\\formation";

// Design places of the keeper's and the substitutes' markers and their name labels.
struct Tdesignplace {
    // k is a marker index; left and top place the marker, nameleft and nametop its name label.
    int k, left, top, nameleft, nametop;
};
// Only the keeper (0) and the two bench markers (11, 12) have fixed places; markers 1..10 follow
// the club's formation in FormShow.
constexpr std::array<Tdesignplace, 3> designplaces{
    {{0, 10, 236, 14, 252}, {11, 202, 436, 226, 436}, {12, 202, 452, 226, 452}}};

// Sets the current folder back to where it was, on every way out of a file command.
class Tfolderkeeper {
public:
    // Captures the folder at construction, before a file dialog can change it.
    Tfolderkeeper() : folder_(GetCurrentDir()) {}
    ~Tfolderkeeper() { SetCurrentDir(folder_); }
    // Copying is deleted so that exactly one object restores the saved folder.
    Tfolderkeeper(const Tfolderkeeper&) = delete;
    Tfolderkeeper& operator=(const Tfolderkeeper&) = delete;

private:
    std::string folder_;
};

// Every line-up change in this window works on teams[0]; its absence is treated as a program
// error, not a user message.
Tteam& club0() {
    if (!teams[0]) throw EProgramError("club 0 does not exist");
    return *teams[0];
}

}  // namespace

// The member list: the table without value, goals and assists.
constexpr std::array<int, 3> listdrop{mbasists, mbgoals, mbvalue};
// Column indexes in the reduced table once the three dropped columns are gone; tacticssave and
// menberlistDblClick both rely on listindex.
constexpr int listat = menbercolumn(mbat, listdrop), listcondition = menbercolumn(mbcondition, listdrop),
              listindex = menbercolumn(mbindex, listdrop);

Ttactics::Ttactics(TForm* owner) : TForm(owner) {
    SetBounds(200, 130, 660, 480);
    SetCaption("戦術");
    SetColor(pitchgreen);

    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetBounds(0, 0, 660, 480);
    Image1->SetStretch(true);
    Image1->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& a) {
        Image1DragOver(s, src, x, y, st, a);
    };
    Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        Image1MouseDown(s, b, sh, x, y);
    };

    // Names first, so that a marker is never covered by a name below another marker.
    for (int k = 0; k < 13; ++k) {
        TLabel* n = new TLabel(this);
        n->SetName(Format("Label%.2dn", k + 1));
        n->SetTransparent(true);
        n->SetAlignment(taCenter);
        namelabel[k] = n;
    }
    for (int k = 0; k < 13; ++k) {
        TLabel* m = new TLabel(this);
        m->SetName(Format("Label%.2d", k + 1));
        // Tags skip 11: markers 0..10 carry 0..10, the bench markers 11 and 12 carry 12 and 13.
        m->SetTag(k <= 10 ? k : k + 1);
        m->SetBounds(0, 0, 12, 12);
        m->SetAlignment(taCenter);
        // Teal for the keeper and the ten field slots, blue for the two bench places.
        m->SetColor(k <= 10 ? clTeal : clBlue);
        m->Font().Color = clWhite;
        m->Font().Height = 11;
        // Captions are the one-based position numbers 01..13, the same text menberselect writes
        // into column 0.
        m->SetCaption(Format("%.2d", k + 1));
        m->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            img9MouseDown(s, b, sh, x, y);
        };
        marker[k] = m;
    }
    for (const Tdesignplace& d : designplaces) {
        marker[d.k]->SetPos(d.left, d.top);
        namelabel[d.k]->SetPos(d.nameleft, d.nametop);
    }

    Imgball = new TImage(this);
    Imgball->SetName("Imgball");
    Imgball->SetBounds(315, 235, 8, 8);
    Imgball->SetTransparent(true);
    {
        TBitmap ball(8, 8);
        TCanvas* c = ball.Canvas();
        c->Brush.Color = pitchgreen;  // the bottom-left pixel: left out when drawn
        c->FillRect(Rect(0, 0, 8, 8));
        c->Brush.Color = clWhite;
        c->Pen.Color = clBlack;
        c->Ellipse(0, 0, 8, 8);
        c->Brush.Color = clBlack;
        c->FillRect(Rect(3, 3, 5, 5));
        Imgball->Picture()->Assign(ball);
    }
    Imgball->Hide();

    menberlist = new TStringGridView(this);
    menberlist->SetName("menberlist");
    menberlist->SetBounds(320, 128, 340, 257);
    menberlist->SetColor(clCream);
    menberlist->RowSelect = true;
    menberlist->SetScrollBars(ssVertical);
    menberlist->SetDefaultColWidth(20);
    menberlist->SetDefaultRowHeight(20);
    menberlist->OnDrawCell = [this](TObject* s, int c, int r, TRect rc, TGridDrawState st) {
        menberlistDrawCell(s, c, r, rc, st);
    };
    menberlist->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        menberlistMouseDown(s, b, sh, x, y);
    };
    menberlist->OnDblClick = [this](TObject* s) { menberlistDblClick(s); };

    Pmove = makepanelbutton(this, 336, 416, 80, "動かす", {.name = "Pmove", .fontheight = 13});
    Pmove->OnClick = [this](TObject* s) { PmoveClick(s); };
    Pok = makepanelbutton(this, 448, 416, 80, "OK", {.name = "Pok", .fontheight = 13});
    Pok->OnClick = [this](TObject* s) { PokClick(s); };
    Pback = makepanelbutton(this, 552, 416, 80, "戻る", {.name = "Pback", .fontheight = 13});
    Pback->OnClick = [this](TObject* s) { PbackClick(s); };
    Ppossave = makepanelbutton(this, 336, 42, 80, "フォメSAVE", {.name = "Ppossave", .fontheight = 13});
    Ppossave->OnClick = [this](TObject* s) { PpossaveClick(s); };
    Pposload = makepanelbutton(this, 440, 42, 80, "フォメLOAD", {.name = "Pposload", .fontheight = 13});
    Pposload->OnClick = [this](TObject* s) { PposloadClick(s); };
    Pauto = makepanelbutton(this, 544, 42, 80, "コーチ任せ", {.name = "Pauto", .fontheight = 13});
    Pauto->OnClick = [this](TObject* s) { PautoClick(s); };

    SaveDialog = new TSaveDialog(this);
    SaveDialog->SetName("SaveDialog");
    SaveDialog->Filter = frmfilter;
    SaveDialog->InitialDir = frmfolder;
    SaveDialog->DefaultExt = "frm";
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->Filter = frmfilter;
    OpenDialog->InitialDir = frmfolder;

    Timer1 = new TTimer(this);
    Timer1->SetName("Timer1");
    // 20 ms per tick; each tick runs ten attack steps.
    Timer1->SetInterval(20);
    Timer1->SetEnabled(false);  // runs only while the preview does
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };

    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

Ttactics::~Ttactics() = default;

// Linear search; -1 for any other control, including a null pointer, so callers can pass a Find
// result straight in.
int Ttactics::markerindex(TObject* Sender) const {
    for (int k = 0; k < 13; ++k)
        if (static_cast<TObject*>(marker[k]) == Sender) return k;
    return -1;
}

void Ttactics::placemarker(int k, int left, int top) {
    // The name label sits 15 px below the top of the 12 px tall marker.
    marker[k]->SetPos(left, top);
    namelabel[k]->SetPos(left, top + 15);
}

void Ttactics::FormShow(TObject*) {
    loadskin(Image1, "data/skin/pitch.jpg", pitchgreen);
    Tteam& club = club0();

    club.menbergrid(*menberlist, {listdrop.begin(), listdrop.end()});
    menberlist->SetColWidths(1, 80);
    menberlist->SetColWidths(3, 30);
    if (menberlist->RowCount() <= 12) menberlist->SetWidth(320);
    menberlist->SetColCount(14);

    for (int r = 1; r <= 13; ++r) {
        // Marker r-1 is shown only if the club has member r-1; with 12 members (lastmenber 11)
        // marker 12 and its name are hidden.
        const bool held = r - 1 <= club.lastmenber();
        marker[r - 1]->SetVisible(held);
        namelabel[r - 1]->SetVisible(held);
        if (held) {
            // Row r gets position r by default, so the member in row r starts on marker r-1, whose
            // name label shows column 1.
            menberlist->Cells(0, r) = Format("%.2d", r);
            namelabel[r - 1]->SetCaption(menberlist->Cells(1, r));
        } else {
            namelabel[r - 1]->SetCaption("");
        }
    }
    postostr(*menberlist, 3);
    legtostr(*menberlist, 11);

    // Only markers 1..10 follow the club's formation: posconvert with true fills the corner from
    // the club, and tacticssave hands corners back through the same call with false.
    for (int i = 1; i <= 10; ++i) {
        TPoint corner;
        club.posconvert(corner, i, true);
        placemarker(i, corner.X, corner.Y);
    }
}

void Ttactics::FormDestroy(TObject*) {
    // The timer is stopped first, so no tick runs while the window's controls are being destroyed.
    Timer1->SetEnabled(false);
    if (tactics.data() == this) tactics = nullptr;
}

bool Ttactics::matchrunning() const {
    // game may be unset; no match, or a finished one, counts as not running.
    const Tgame* g = tacticsmatch.game ? tacticsmatch.game() : nullptr;
    return g && !g->finished();
}

void Ttactics::img9MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    const int k = markerindex(Sender);
    if (k < 0) return;
    const bool panel = inmatch();
    // After the final whistle the panel is only a picture.
    if (panel && !matchrunning()) return;
    if (Button == mbLeft) {
        // Only the field markers 1..10 can be dragged, in the panel too while the match runs;
        // keeper and bench markers stay put.
        if (k >= 1 && k <= 10) marker[k]->BeginDrag();
        return;
    }
    if (Button != mbRight) return;
    // Outside a match a right click gives the selected list row's member this marker's position.
    if (!panel) {
        menberselect(k);
        return;
    }
    // Data panel row r shows slot r-1: rows 2..11 are field men, 12 and 13 the bench. Example:
    // marker 3 with row 5 selected swaps places with marker 4; marker 0 with row 12 brings member
    // 11 on for the keeper.
    const std::int32_t row = tacticsmatch.selectedrow ? tacticsmatch.selectedrow() : -1;
    if (row >= 2 && row <= 11 && k >= 1 && k <= 10)
        matchposchange(k, row);
    else if ((row == 12 || row == 13) && k <= 10)
        matchmenberchange(k, row);
}

void Ttactics::menberselect(int k) {
    const int r = menberlist->Row();
    // Row 0 is the header; without a member row selected nothing changes.
    if (r < 1 || r >= menberlist->RowCount()) return;
    const std::string number = Format("%.2d", k + 1);
    // A position number may be held by one row only, so any row already showing it is blanked
    // first.
    for (int row = 1; row < menberlist->RowCount(); ++row)
        if (menberlist->Cells(0, row) == number) menberlist->Cells(0, row) = " ";
    // If the chosen row held another position, that marker loses its name. Example: row 5 holds 05
    // and marker 2 (03) is right-clicked: the 03 row becomes blank, name label 4 empties, row 5
    // becomes 03 and name label 2 shows its name.
    if (const auto p = TryStrToInt(menberlist->Cells(0, r)); p && *p >= 1 && *p <= 13 && *p != k + 1)
        namelabel[*p - 1]->SetCaption("");
    menberlist->Cells(0, r) = number;
    namelabel[k]->SetCaption(menberlist->Cells(1, r));
}

void Ttactics::matchposchange(int k, std::int32_t row) {
    TLabel* other = Find<TLabel>(Format("label%.2d", row));
    const int j = markerindex(other);
    // A missing label, or the marker itself, leaves everything in place; only the two markers and
    // their names trade places here.
    if (j < 0 || j == k) return;
    const int left = marker[k]->Left(), top = marker[k]->Top();
    const int nleft = namelabel[k]->Left(), ntop = namelabel[k]->Top();
    marker[k]->SetPos(marker[j]->Left(), marker[j]->Top());
    namelabel[k]->SetPos(namelabel[j]->Left(), namelabel[j]->Top());
    marker[j]->SetPos(left, top);
    namelabel[j]->SetPos(nleft, ntop);
}

void Ttactics::matchmenberchange(int k, std::int32_t row) {
    const Tgame* g = tacticsmatch.game ? tacticsmatch.game() : nullptr;
    // One substitution per match: once change[0] has a slot, further right clicks do nothing.
    if (!g || g->change[0].slot != -1 || !tacticsmatch.menberchange) return;
    tacticsmatch.menberchange(k, row - 1);
    // The engine refuses a bench member the club lacks; then the panel stays as it was.
    g = tacticsmatch.game();
    if (!g || g->change[0] != Tchange{k, row - 1}) return;
    // The caption becomes the incoming member's row number, e.g. 12 for member 11, in place of the
    // slot number.
    marker[k]->SetCaption(IntToStr(row));
    namelabel[k]->SetCaption(club0().getmenber(row - 1)->name);
    // With the one substitution used, both bench markers leave the panel.
    for (int b = 11; b <= 12; ++b) {
        marker[b]->Hide();
        namelabel[b]->Hide();
    }
}

void Ttactics::Image1DragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    // Every source is accepted; only markers 1..10 are moved.
    Accept = true;
    const int k = markerindex(Source);
    if (k < 1 || k > 10) return;
    // The pointer is taken as the 12 px marker's centre, so the corner is 6 px up and left, then
    // clamped. Example: pointer (50, 30) gives (44, 24), clamped to (74, 44).
    const TPoint corner = clampcorner({X - 6, Y - 6});
    placemarker(k, corner.X, corner.Y);
}

bool Ttactics::lineupfrozen() const {
    if (inmatch() || !matchrunning()) return false;
    ShowMessage("現在この機能は使用できません");
    return true;
}

bool Ttactics::tacticssave() {
    if (lineupfrozen()) return false;
    Tteam& club = club0();
    // Sorting column 0 puts rows in position order, so row r must show r as two digits; with 12
    // members rows 1..12 need 01..12, and a blank among them fails.
    colsort(*menberlist, 0, true);
    // Every position up to the member count must be held; a short club is no exception.
    const int held = std::min(club.lastmenber() + 1, 13);
    for (int r = 1; r <= held; ++r) {
        if (menberlist->Cells(0, r) != Format("%.2d", r)) {
            ShowMessage("メンバーが決まっていません");
            return false;
        }
    }
    // The check comes before anything is written, so a refusal leaves the club's formation and
    // order untouched.
    for (int i = 1; i <= 10; ++i) {
        TPoint corner{marker[i]->Left(), marker[i]->Top()};
        club.posconvert(corner, i, false);
    }
    club.gridtomenber(*menberlist);
    // The index column names the members in their new order (the player sheet reads it).
    for (int r = 1; r <= club.lastmenber() + 1; ++r) menberlist->Cells(listindex, r) = Format("%.3d", r - 1);
    return true;
}

void Ttactics::PokClick(TObject* Sender) {
    // Closes only after a successful save; a refusal keeps the window open after its message.
    if (tacticssave()) PbackClick(Sender);
}

void Ttactics::PbackClick(TObject*) {
    // A borderless window only releases itself; otherwise the trade top opens when trade is set,
    // else a new main form.
    if (BorderStyle() != fbsNone) {
        if (trade) {
            tradetop = new Ttradetop();
            tradetop->Show();
        } else {
            mainform = new Tmain();
            mainform->Show();
        }
    }
    Release();
}

void Ttactics::PpossaveClick(TObject*) {
    // Restores the current folder on every return, including a cancelled dialog and a declined
    // overwrite.
    Tfolderkeeper keeper;
    if (!SaveDialog->Execute()) return;
    Tformationcorners corners;
    for (int i = 1; i <= 10; ++i) corners[i - 1] = {marker[i]->Left(), marker[i]->Top()};
    // Declining the overwrite writes nothing; formationwrite clamps each corner into the drag
    // range.
    if (FileExists(SaveDialog->FileName) &&
        MessageDlg("同じ名前のファイルがあります。上書きしますか", mtWarning, mbOKCancel) != mrOk)
        return;
    formationwrite(SaveDialog->FileName, corners);
}

void Ttactics::PposloadClick(TObject*) {
    Tfolderkeeper keeper;
    if (!OpenDialog->Execute()) return;
    Tformationcorners corners;
    // A refused file leaves the markers where they are; a loaded one only moves markers, and the
    // club takes it at the next tacticssave.
    if (!formationread(OpenDialog->FileName, corners)) {
        ShowMessage("このファイルは使えません");
        return;
    }
    for (int i = 1; i <= 10; ++i) placemarker(i, corners[i - 1].X, corners[i - 1].Y);
}

void Ttactics::PautoClick(TObject*) {
    if (lineupfrozen()) return;
    Tteam& club = club0();
    club.automenber();
    club.formationload();
    // Emptying every cell and object lets the Hide and Show pair rerun FormShow, which rebuilds
    // the list and markers from the club's new line-up.
    for (int r = 0; r < menberlist->RowCount(); ++r)
        for (int c = 0; c < menberlist->ColCount(); ++c) {
            menberlist->Cells(c, r).clear();
            menberlist->Objects(c, r) = nullptr;
        }
    Hide();
    Show();
}

void Ttactics::PmoveClick(TObject*) {
    MarkPageTurn();
    // The list's visibility tells which state the preview is in: previewstart hides it,
    // previewstop shows it.
    if (menberlist->Visible())
        previewstart();
    else
        previewstop();
}

void Ttactics::previewstart() {
    // Without every position held the club keeps what it had, and the preview shows that.
    tacticssave();
    Tteam& club = club0();
    // The men come from matchset as at kick-off; the appearance it counts is taken back just
    // below.
    Tmteam men{};
    club.matchset(men, false);
    for (int i = 0; i <= 10; ++i) club.getmenber(i)->games -= 1;  // a preview is no appearance
    man = men;
    // The opponent is only a keeper: the club's own keeper mirrored through the pitch centre, so
    // home (20, 240) becomes (620, 240).
    gk = man[0];
    gk.homex = 640 - gk.homex;
    gk.homey = 480 - gk.homey;
    gk.x = 640 - gk.x;
    gk.y = 480 - gk.y;
    gk.fx = gk.x;
    gk.fy = gk.y;

    for (TControl* c : std::initializer_list<TControl*>{menberlist, Pok, Pback, Ppossave, Pposload, Pauto}) c->Hide();
    Timer1->SetEnabled(true);
    Imgball->Show();
    SetDoubleBuffered(true);
    Pmove->SetCaption("戻る");
}

void Ttactics::previewstop() {
    for (TControl* c : std::initializer_list<TControl*>{menberlist, Pok, Pback, Ppossave, Pposload, Pauto}) c->Show();
    Timer1->SetEnabled(false);
    Imgball->Hide();
    for (Tman& m : man) {
        m.x = m.homex;
        m.y = m.homey;
        m.fx = m.x;
        m.fy = m.y;
    }
    atk.reset();
    imgmove();
    SetDoubleBuffered(false);
    Pmove->SetCaption("動かす");
}

void Ttactics::Timer1Timer(TObject*) {
    // A fresh attack aimed at the ball's current corner is made every tick and freed at its end,
    // so nothing of it lasts between ticks.
    atk = std::make_unique<Tatk>(TPoint{Imgball->Left(), Imgball->Top()});
    for (int n = 0; n < 10; ++n) atk->atkmove(man, gk);
    imgmove();
    // The ball runs on until it meets the picture's edge, and stays there.
    const int left = Imgball->Left() + Round(std::cos(ballangle) * ballspeed);
    const int top = Imgball->Top() + Round(std::sin(ballangle) * ballspeed);
    Imgball->SetPos(std::clamp(left, 0, Image1->Width() - Imgball->Width()),
                    std::clamp(top, 0, Image1->Height() - Imgball->Height()));
    atk.reset();
}

void Ttactics::imgmove() {
    // A man's position is the 12 px marker's centre; the bench markers 11 and 12 are not moved.
    for (int i = 0; i <= 10; ++i) placemarker(i, man[i].x - 6, man[i].y - 6);
}

void Ttactics::Image1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    // Clicks on the pitch act only during the preview.
    if (!Timer1->Enabled()) return;
    if (Button == mbLeft) {
        // The angle runs from the ball's corner to the click: ball at (315, 235), click at (415,
        // 235) gives 0, so each tick moves it 10 px right.
        ballangle = std::atan2(double(Y - Imgball->Top()), double(X - Imgball->Left()));
        ballspeed = 10;
    } else if (Button == mbRight) {
        ballspeed = 0;
    }
}

void Ttactics::menberlistDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
    // The grid has chosen the cell's brush and font (highlight when selected); its own
    // text is painted over.
    TCanvas* c = menberlist->Canvas();
    c->FillRect(Rect);
    if (ARow >= 1) {
        // An unreadable condition counts as 0.
        const std::int32_t cond = TryStrToInt(menberlist->Cells(listcondition, ARow)).value_or(0);
        const bool selected = State & gdSelected;
        c->Font.Color = conditioncolor(cond, selected, c->Font.Color);
    }
    const std::string& text = menberlist->Cells(ACol, ARow);
    c->Brush.Style = bsClear;
    // Centred horizontally, 2 px below the cell's top; the clear brush keeps the fill just
    // painted.
    c->TextOut(Rect.Left + (Rect.Width() - c->TextWidth(text)) / 2, Rect.Top + 2, text);
    c->Brush.Style = bsSolid;
}

void Ttactics::menberlistMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button == mbRight) return;
    int col = -1, row = -1;
    menberlist->MouseToCell(X, Y, col, row);
    // Remembered for the double click, which opens a sheet only when the press was on a member
    // row.
    downrow = row;
    if (row != 0 || col < 0) return;
    // sortcol and sortup carry the last sort between header clicks.
    headersort(*menberlist, col, listat, sortcol, sortup);
}

void Ttactics::menberlistDblClick(TObject*) {
    // Keeps a double click on the header, which has just sorted, from opening a sheet.
    if (downrow < 1) return;
    const int r = menberlist->Row();
    if (r < 1 || r >= menberlist->RowCount()) return;
    // The index column names the member in club 0; tacticssave renumbers it after reordering.
    const std::int32_t index = StrToInt(menberlist->Cells(listindex, r));
    playerdata = new Tplayerdata();
    playerdata->pload(0, index);
}
