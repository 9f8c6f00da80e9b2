#pragma once
// The club main screen: both divisions' emblems, a club's members and coaches or the
// league table with the day's fixtures, the club commands and menus, and the NEXT step
// machine that moves the game on (transfer window, matchday preparation, match or news).
#include <array>
#include <cstdint>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

// The steps of the NEXT button; `nextstep`, the Tag of Pnext, holds the step reached.
enum Tnextstep : std::int32_t {
    nsoffseason = 0,  // before a season: NEXT opens the transfer window
    nsseason = 1,     // in season, the matchday not prepared yet
    nsprepared = 2,   // the matchday prepared
    nsleaving = 3,    // leaving for the match or the news
};

class Tmain : public TForm {
public:
    explicit Tmain(TForm* owner = nullptr);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void teamofdiv();
    void img11Click(TObject* Sender);
    void PleagueClick(TObject* Sender);
    void menberlistDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void menberlistMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void menberlistDblClick(TObject* Sender);
    void lbselectteamClick(TObject* Sender);
    void imgselectteamClick(TObject* Sender);
    void popcoach1Click(TObject* Sender);
    void PtactClick(TObject* Sender);
    void PnewsClick(TObject* Sender);
    void menusaveClick(TObject* Sender);
    void vssaveClick(TObject* Sender);
    void tomenuClick(TObject* Sender);
    void gamecloseClick(TObject* Sender);
    void versionClick(TObject* Sender);

    // The matchday step machine; `nextstep` is the Tag of Pnext.
    void PnextClick(TObject* Sender);
    void totrade();
    void toautomatch();
    void tonext();
    void bargridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    std::int32_t nextstep() const { return Pnext->Tag(); }

    // The image showing emblem n (0..9) of division d (1, 2): "img" + d + n.
    TImage* divimage(int d, int n) const { return img[(d - 1) * 10 + n]; }

    int sortcol = 0;
    std::int32_t downrow = 0;
    bool sortup = false;

    TImage* Image1;
    TLabel* lbselect;
    TLabel* lbselectteam;
    TImage* imgselectteam;
    TLabel* lbmoney;
    TLabel* lbdiv1;
    TLabel* lbdiv2;
    std::array<TImage*, 20> img{};  // img10..img19, img20..img29
    TStringGridView* coachlist;
    TStringGridView* menberlist;
    TRadioButton* mwatchy;
    TRadioButton* mwatchn;
    TStringGridView* bargrid;
    TPanel* Pnews;
    TPanel* Ptact;
    TPanel* Pleague;
    TPanel* Pnext;
    TPopupMenu* popmlist;
    TOpenPictureDialog* OPDteam;
    TMainMenu* MainMenu1;
    TMenuItem* menusave;
    TMenuItem* gameend;
    TMenuItem* tomenu;
    TMenuItem* gameclose;
    TMenuItem* vssave;
    TMenuItem* version;

private:
    // While a matchday is prepared (the skip loop lets input through) nothing that could
    // change a club or the game state may run.
    void lockcommands(bool locked);
};

extern TFormRef<Tmain> mainform;
