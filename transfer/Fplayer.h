#pragma once
// The player data sheet: one player's club, details, ability bars against the season
// start, career and the figure (head: condition, feet: preferred foot). Modeless; several
// can be open. View mode (pload only), offer mode (offerready: the player adds or
// withdraws an offer) and answer mode (tradeinfo: the player accepts or refuses a
// computer club's offer for one of his members). Outside a season and the transfer
// window a click on the name renames the player.
#include <cstdint>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

class Tplayer;

class Tplayerdata : public TForm {
public:
    explicit Tplayerdata(TForm* owner = nullptr);
    ~Tplayerdata() override;

    // Fills the sheet with member `index` of club `club` (99: the free-agent pool) and
    // shows it. A player that is not there throws, and the sheet goes.
    void pload(std::int32_t club, std::int32_t index);
    // Offer mode: the offer button, reading "オファーをやめる" when the player is offered for.
    void offerready();
    // Answer mode for entry `offerno` of this week's offer table.
    void tradeinfo(std::int32_t offerno);

    void FormCreate();
    void FormPaint(TObject* Sender);
    void gridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void PcloseClick(TObject* Sender);
    void ptradenClick(TObject* Sender);
    void PofferClick(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // The sheet's player key "tt,ppp" (club and index of grid2's hidden column).
    std::string sheetkey() const;

    TColor headcolor = RGBColor(255, 251, 240);
    TColor rfootcolor = RGBColor(128, 128, 128);
    TColor lfootcolor = RGBColor(128, 128, 128);
    std::int32_t offerno = 0;

    TImage* Image1;
    TStringGridView* grid;
    TStringGridView* grid2;
    TStringGridView* grid3;
    TMemo* Memo1;
    TPanel* Pclose;
    TPanel* Poffer;
    TPanel* ptraden;
    TPanel* ptradey;

private:
    // Whether the market the sheet was opened on is still in the given week's step:
    // offers while the week's market table lives, refusals while its offer table does.
    bool inmarket(bool answer) const;
    // Releases the sheet; the transfer window takes the changed offers in at once.
    void closesheet();

    std::int32_t team_ = 0, index_ = 0;
    const Tplayer* shown_ = nullptr;  // compared only, never read: renaming checks the index still holds him
    std::uint64_t market_ = 0;        // the market and week of an offer or answer sheet
    std::int32_t week_ = 0;
};

extern TFormRef<Tplayerdata> playerdata;
