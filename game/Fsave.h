#pragma once
// The save-slot window: saving and loading games, exporting the player's club, and the
// friendly match between two exported clubs.
#include <cstdint>
#include <string>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// The modes of the window, kept in the Tag of P0.
enum Tsavemode : int { svsave = 0, svload = 1, svexport = 2, svfriendly = 3 };

class Tsave : public TForm {
public:
    explicit Tsave(TForm* owner = nullptr);

    // Sets the window up in one of the modes of Tsavemode and shows it.
    void savever(int mode);
    // Lists data/<folder>/*.dat in `grid` (names without ".dat"; slot dates in savedata).
    void dataload(const std::string& folder);

    void P0Click(TObject* Sender);
    void gridDblClick(TObject* Sender);
    void PnewfileClick(TObject* Sender);
    void gridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PcancelClick(TObject* Sender);
    void grid0DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);

    // The actions of the four modes, on the current row of `grid`.
    void save();
    void load();
    void vssave();
    void vsstart();
    // Loads the exported club of the current row into the side of the current column.
    void vsload();

    int savemode() const { return P0->Tag(); }

    TImage* Image1;
    TStringGridView* grid;
    TLabel* lbsave;
    TPanel* P0;
    TPanel* Pnewfile;
    TPanel* Pcancel;
    TImage* img0;
    TImage* img1;
    TMemo* memo0;
    TMemo* Memo1;
    TStringGridView* grid0;
    TStringGridView* grid1;

private:
    // The slot or club name of the current row; empty when it is not a named data row.
    std::string currentname() const;
    // The action of the mode on the current row (the button and the double click).
    void act();
    std::string folder() const;

    // The row of the last press on `grid`: a double click acts only on a data row (its
    // second press keeps the selection and comes after the double-click event).
    int downrow = -1;
};

extern TFormRef<Tsave> save;

// Removes half-written slots and exported clubs left by a save that was cut short.
void removesaveleftovers();
