#pragma once
// The transfer window: the market of the week with its filters and sorts, the players
// recommended for the player's club, his offers and squad, and NEXT, which drives the
// market through the five steps of each of the three weeks.
#include <array>
#include <cstdint>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

class Ttradetop : public TForm {
public:
    // Bound to the market open when it is made; once that market is gone its handlers
    // do nothing.
    explicit Ttradetop(TForm* owner = nullptr);

    // NEXT: the next step of the week (the opener calls it once to start week 1).
    void PnextClick(TObject* Sender);
    void tradestart();
    void offerdecide();
    void movedecide();
    void playermove();
    void tradeend();

    void offerdelgrid();
    void tlistload();
    void filtervisible(bool show);

    void FormCreate();
    void FormActivate(TObject* Sender);
    void grid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void grid1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void grid1DblClick(TObject* Sender);
    void grid3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Ptrade1Click(TObject* Sender);
    void PfilterClick(TObject* Sender);
    void PformatClick(TObject* Sender);
    void PtactClick(TObject* Sender);
    void tomenuClick(TObject* Sender);
    void gamecloseClick(TObject* Sender);

    // A player sheet has closed: the offers view and the refusal marks are brought up to
    // date at once, without waiting for the window to be activated again.
    void sheetclosed();

    // The week's step (a Ttradestep), kept in the Tag of Pnext: the last one done, and
    // while a step runs the one being made.
    int tradestep() const { return Pnext->Tag(); }

    int sortcol = -1;
    int downrow = 0;
    bool sortup = false;

    TImage* Image1;
    TLabel* lbmoney;
    TLabel* lbrecom;
    TLabel* lballt;
    TStringGridView* grid1;
    TStringGridView* grid2;
    TStringGridView* grid3;
    TStringGridView* grid4;
    TComboBox* Combo1;
    TComboBox* Combo2;
    std::array<TSpinEdit*, 8> sta{};
    std::array<TLabel*, 8> lbup{};
    std::array<TLabel*, 12> lbfil{};
    TBevel* Bevel1;
    TBevel* Bevel2;
    TBevel* Bevel3;
    TPanel* Pnext;
    TPanel* Ptact;
    TPanel* Pfilter;
    TPanel* Pformat;
    TPanel* Ptrade1;
    TPanel* Ptrade2;
    TPanel* Ptrade3;
    TMainMenu* MainMenu1;
    TMenuItem* tomenu;
    TMenuItem* gameclose;

private:
    TLabel* label(int left, int top, const std::string& caption, TColor color, int height);
    TStringGridView* makegrid(int left, int top, int width, int height, int cols, int rows);
    bool marketok() const;
    // grid3 from the player's offer list, in priority order.
    void filloffers();
    // Sets the market's screen hooks (answer sheets, the message of a week without moves).
    void sethooks();

    std::uint64_t market_ = 0;
};

extern TFormRef<Ttradetop> tradetop;

// Opens the market, renews the squads and shows the window at week 1's market, all or
// nothing: when any of it fails, the game and data/tmp are as they were and no window
// stays open.
Ttradetop* opentradewindow();
