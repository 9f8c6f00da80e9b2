#pragma once
// The live match window: the player's match drawn from above, stepped frame by frame on
// the idle event together with every other fixture of the matchday, with the goal
// celebration, the sounds, the booking at the final whistle and the hand-over to the news.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "match/Umatch.h"
#include "match/Umatchday.h"
#include "platform/core/TMemoryStream.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

// Whether the window shows the player's league match or a friendly between two
// exported clubs; its opener says which.
enum class Tmatchkind { league, friendly };

class TMATCH : public TForm {
public:
    explicit TMATCH(Tmatchkind kind, TForm* owner = nullptr);
    ~TMATCH() override;

    void FormCreate(TObject* Sender);
    // One pass of the frame loop.
    void appeventIdle(TObject* Sender, bool& Done);
    // One frame of the goal celebration.
    void goal();
    // The player's substitution from the tactics panel.
    void menberchange(std::int32_t slot, std::int32_t index);
    // The result file of the replay: both scorer files of the player's fixture.
    void vtrsave();
    void FormDestroy(TObject* Sender);
    // Draws one frame of the match and writes the clock, score, commentary and
    // substitutions into the data panel.
    void draw();
    // Side 0's home points from the in-match tactics panel's markers.
    void tacticsload();

    Tmatchkind kind() const { return kind_; }
    // Whether the final whistle has blown and the matchday is booked (the match is freed).
    bool ended() const { return ended_; }
    // Whether the final whistle has blown and the booking failed: the window then waits
    // with its two buttons, to book again or to end the game.
    bool unbooked() const { return whistled_ && !ended_; }
    // 記録し直す: the booking of the matchday once more.
    void PrebookClick(TObject* Sender);
    // ゲーム終了 while the matchday cannot be booked, and a close request then: asks, いいえ first.
    void PquitClick(TObject* Sender);

    std::uint32_t lasttime = 0;              // the clock at the end of the last frame
    std::unique_ptr<Tgame> game;             // the player's match until the final whistle
    std::int32_t tick = 0;                   // tick of the next engine step
    std::int32_t goalside = 0;               // side of the goal being celebrated
    std::unique_ptr<TMemoryStream> whistle;  // the kick-off whistle
    bool vtr = false;                        // replay recording (data/vtr exists)

    TImage* imgura;    // back buffer, hidden
    TImage* imgomote;  // the shown picture
    TLabel* lbgoal;
    TLabel* lbgoalman;
    TImageList* imgList0;
    TImageList* imgList1;
    TImageList* imglistb;  // 0 the ball's shadow, 1 the ball
    TApplicationEvents* appevent;
    TLabel* lbunbooked;  // shown while the booking fails
    TPanel* Prebook;
    TPanel* Pquit;

    // How the window hands over to the news once the match is over (0 the matchday
    // news, 11 after a friendly). Tests watch the hand-over through it.
    static std::function<void(int mode)> newsopener;

private:
    void finalwhistle(std::int32_t ticksperframe);
    // The booking of the whole matchday; false (reported, the buttons shown) when it fails.
    bool book();
    void drawsetup();
    // Plays a clip from its file; a clip that cannot be played is reported once a run.
    void playfile(const std::string& path, unsigned flags);
    void playclip(const TMemoryStream* clip, unsigned flags);
    std::unique_ptr<TMemoryStream> loadclip(const std::string& path);
    TBitmap sprite(std::int32_t club, std::int32_t side, const std::string& number) const;

    Tmatchkind kind_;
    bool ended_ = false;
    bool whistled_ = false;
    std::int32_t ticksperframe_ = 0;
    Tendedfixtures bgended_;  // the other fixtures at full time, booked with the whistle
    bool inframe_ = false;
    // Loaded with the first drawn frame.
    bool drawready_ = false;
    std::unique_ptr<TMemoryStream> postsound;
    TBitmap pitch;
};

// Sets side 0's home points of the game from the markers "label02" .. "label11" of the
// tactics panel (the marker's centre); nothing without a panel or for a missing marker.
void tacticsload(Tgame& game, const TForm* panel);

extern TFormRef<TMATCH> MATCH;
