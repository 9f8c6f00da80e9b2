#pragma once
// The match data panel: the strip under the live match with both squads, the club names
// and the HOME mark, the score, the clock, the commentary and the speed bar, whose value
// is kept between matches in data/msp.dat.
#include <cstdint>
#include <string>

#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

#include "match/Umatchday.h"

// The speed file: one line, the engine steps per frame.
inline const std::string speedfile = "data/msp.dat";

class Tmatchdata : public TForm {
public:
    explicit Tmatchdata(TForm* owner = nullptr);

    void FormCreate(TObject* Sender);
    // Both grids' cells: the condition in column 14 colours a row's text.
    void grid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void FormDestroy(TObject* Sender);

    TStringGridView* grid1;  // the player's club (side 0)
    TStringGridView* grid2;  // the opponent (side 1)
    TLabel* lbtn0;
    TLabel* lbtn1;
    TLabel* lbhome;
    TLabel* lbvs;
    TLabel* lbg0;
    TLabel* Label1;
    TLabel* lbg1;
    TLabel* lbtime;
    TScrollBar* Scspeed;
    TLabel* lbzikyo;

private:
    void squadgrid(TStringGridView* grid, std::int32_t club);
};

extern TFormRef<Tmatchdata> matchdata;
