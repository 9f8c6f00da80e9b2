#pragma once
// The tactics window: club 0's line-up and formation before a match (positions from the
// member list, draggable field markers, formation files, the coach's choice, the attack
// preview), and the same window cut to 320 wide as the panel beside the live match, where
// right clicks swap two men's places or make the one substitution.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "match/Uformation.h"
#include "match/Umatch.h"
#include "platform/core/Geometry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

// ---- what the in-match panel needs of the live match -------------------------------------

// How the in-match panel reaches the live match. Until `game` gives a running match the
// panel's markers take no clicks.
struct Ttacticsmatch {
    // The running match of the match window; nullptr when none runs (also once its final
    // whistle has gone).
    std::function<const Tgame*()> game;
    // The player's substitution for side 0 (the match window's menberchange).
    std::function<void(std::int32_t slot, std::int32_t index)> menberchange;
    // The selected row of the data panel's squad table of the player's club (grid1);
    // -1 when there is none.
    std::function<std::int32_t()> selectedrow;
};
// Connected by default to MATCH's match and menberchange and to matchdata's "grid1".
extern Ttacticsmatch tacticsmatch;
// Restores the default connection: the match window's match, substitution and data panel.
void resettacticsmatch();

// ---- the window ---------------------------------------------------------------------------

class Ttactics : public TForm {
public:
    explicit Ttactics(TForm* owner = nullptr);
    ~Ttactics() override;

    void FormShow(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void img9MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Gives the member of the selected list row the position of marker k (0..12).
    void menberselect(int k);
    // Exchanges marker k (1..10) with the marker of data panel row `row` (2..11).
    void matchposchange(int k, std::int32_t row);
    // The substitution of data panel row `row` (12 or 13) into slot k (0..10).
    void matchmenberchange(int k, std::int32_t row);
    void Image1DragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    bool tacticssave();
    void PokClick(TObject* Sender);
    void PbackClick(TObject* Sender);
    void PpossaveClick(TObject* Sender);
    void PposloadClick(TObject* Sender);
    void PautoClick(TObject* Sender);
    void PmoveClick(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void imgmove();
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void menberlistDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void menberlistMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void menberlistDblClick(TObject* Sender);

    // Whether this is the panel beside the live match (the window cut to 320 wide).
    bool inmatch() const { return Width() == 320; }

    TImage* Image1;
    std::array<TLabel*, 13> marker{};     // Label01 .. Label13: the keeper, slots 1..10, bench
    std::array<TLabel*, 13> namelabel{};  // Label01n .. Label13n
    TImage* Imgball;
    TStringGridView* menberlist;
    TPanel* Pmove;
    TPanel* Pok;
    TPanel* Pback;
    TPanel* Ppossave;
    TPanel* Pposload;
    TPanel* Pauto;
    TSaveDialog* SaveDialog;
    TOpenDialog* OpenDialog;
    TTimer* Timer1;

private:
    int markerindex(TObject* Sender) const;
    void placemarker(int k, int left, int top);
    bool matchrunning() const;
    // While a match runs only the in-match panel changes club 0's line-up; any other
    // tactics window refuses (with the box) and true is returned.
    bool lineupfrozen() const;
    void previewstart();
    void previewstop();

    std::unique_ptr<Tatk> atk;
    Tman gk;
    Tmteam man{};
    double ballangle = 0;
    double ballspeed = 0;
    int sortcol = 0;
    std::int32_t downrow = 0;
    bool sortup = false;
};

extern TFormRef<Ttactics> tactics;
