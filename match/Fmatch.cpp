/*
 * Runs the watched match window. The constructor builds the pitch images, goal labels, sprite
 * lists and the hidden controls for a failed booking, and FormCreate takes the watched match,
 * makes the shirt sprites and plays the kick-off whistle. Each idle event then runs one frame once
 * 17 ms have passed: either a goal-celebration step or several engine steps, then the tactics
 * updates, then a draw into the hidden back buffer that is copied to the shown image. At the final
 * whistle the matchday is booked. On success the window releases itself; otherwise it waits for a
 * retry or quit. FormDestroy frees the side panels and, only after a booked match, opens the news.
 */
#include "match/Fmatch.h"

#include "game/Fnews.h"
#include "game/Fwindows.h"
#include "match/Fmatchdat.h"
#include "match/Ftactics.h"
#include "match/Umatchday.h"
#include "model/Uleague.h"
#include "model/Uplayer.h"
#include "model/Ustate.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/Files.h"
#include "platform/core/Numeric.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Sound.h"
#include "transfer/Fplayer.h"

TFormRef<TMATCH> MATCH;

// The default makes a new news window and sets it to the mode FormDestroy picks.
std::function<void(int mode)> TMATCH::newsopener = [](int mode) {
    news = new Tnews();
    news->newsversion(mode);
};

namespace {

constexpr TColor pitchgreen = RGBColor(0, 153, 0);
constexpr TColor numberground = RGBColor(0, 128, 0);
constexpr TColor ballmask = clFuchsia;

const std::string soundfolder = "data/sound/";

// Side 0's numbers are white and side 1's yellow, the same colours as the panel's score labels.
TColor numbercolor(std::int32_t side) { return side == 0 ? clWhite : clYellow; }

// The ball's shadow and the ball, 8 x 8 on the mask colour.
TBitmap ballpicture(bool ball) {
    TBitmap b(8, 8);
    TCanvas* c = b.Canvas();
    c->Brush.Color = ballmask;
    c->FillRect(TRect{0, 0, 8, 8});
    // With ball false the picture is the shadow: a dark green ellipse, flatter than the ball.
    if (!ball) {
        c->Pen.Color = RGBColor(0, 60, 0);
        c->Brush.Color = RGBColor(0, 60, 0);
        c->Ellipse(1, 2, 8, 7);
        return b;
    }
    c->Pen.Color = RGBColor(40, 40, 40);
    c->Brush.Color = clWhite;
    c->Ellipse(0, 0, 8, 8);
    // Black patches of the ball.
    c->Brush.Color = clBlack;
    c->FillRect(TRect{3, 3, 5, 5});
    c->SetPixel(1, 2, clBlack);
    c->SetPixel(6, 2, clBlack);
    c->SetPixel(2, 6, clBlack);
    c->SetPixel(5, 6, clBlack);
    return b;
}

}  // namespace

TMATCH::TMATCH(Tmatchkind kind, TForm* owner) : TForm(owner), kind_(kind) {
    SetBounds(320, 5, 640, 480);
    SetColor(pitchgreen);
    SetDoubleBuffered(true);

    // Each frame is drawn into imgura and then copied whole to imgomote, so only finished frames
    // reach the shown image.
    imgura = new TImage(this);
    imgura->SetName("imgura");
    imgura->SetBounds(0, 0, 640, 480);
    imgura->Hide();
    imgomote = new TImage(this);
    imgomote->SetName("imgomote");
    imgomote->SetBounds(0, 0, 640, 480);

    lbgoal = new TLabel(this);
    lbgoal->SetName("lbgoal");
    lbgoal->SetBounds(232, 200, 217, 49);
    lbgoal->SetAlignment(taCenter);
    lbgoal->Font().Color = clRed;
    lbgoal->Font().Height = 48;
    lbgoal->Font().Style = fsBold | fsItalic;
    lbgoal->SetTransparent(true);
    lbgoal->SetCaption("GOAL！！");
    lbgoal->Hide();
    lbgoalman = new TLabel(this);
    lbgoalman->SetName("lbgoalman");
    lbgoalman->SetBounds(200, 288, 250, 27);
    lbgoalman->SetAlignment(taCenter);
    lbgoalman->Font().Color = clSilver;
    lbgoalman->Font().Height = 27;
    lbgoalman->SetTransparent(true);
    lbgoalman->Hide();

    // Each side gets one 12 × 24 sprite per slot, added in slot order in FormCreate, so a slot
    // number is its image index.
    imgList0 = new TImageList(this, 12, 24);
    imgList0->SetName("imgList0");
    imgList1 = new TImageList(this, 12, 24);
    imgList1->SetName("imgList1");
    imglistb = new TImageList(this, 8, 8);
    imglistb->SetName("imglistb");
    imglistb->Masked = true;
    imglistb->AddMasked(ballpicture(false), ballmask);
    imglistb->AddMasked(ballpicture(true), ballmask);

    // Hidden until a booking at the final whistle fails.
    lbunbooked = new TLabel(this);
    lbunbooked->SetName("lbunbooked");
    lbunbooked->SetBounds(170, 330, 300, 22);
    lbunbooked->SetAlignment(taCenter);
    lbunbooked->Font().Color = clWhite;
    lbunbooked->Font().Style = fsBold;
    // On a ground of its own: the last frame's men stand behind it.
    lbunbooked->SetTransparent(false);
    lbunbooked->SetColor(clBlack);
    lbunbooked->SetCaption("この節の結果を記録できませんでした");
    lbunbooked->Hide();
    Prebook = makepanelbutton(this, 170, 360, 140, "記録し直す",
                              {.name = "Prebook", .onClick = [this](TObject* s) { PrebookClick(s); }});
    Prebook->Hide();
    Pquit = makepanelbutton(this, 330, 360, 140, "ゲーム終了",
                            {.name = "Pquit", .onClick = [this](TObject* s) { PquitClick(s); }});
    Pquit->Hide();

    appevent = new TApplicationEvents(this);
    appevent->SetName("appevent");
    // appeventIdle leaves Done false, so idle calls keep coming and drive the frames.
    appevent->OnIdle = [this](TObject* s, bool& done) { appeventIdle(s, done); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    // The window never closes on its own; on the wait screen a close request asks as
    // ゲーム終了 does.
    OnCloseQuery = [this](TObject* s, bool&) { PquitClick(s); };
    FormCreate(this);
}

TMATCH::~TMATCH() = default;

TBitmap TMATCH::sprite(std::int32_t club, std::int32_t side, const std::string& number) const {
    TBitmap b(12, 24);
    TCanvas* c = b.Canvas();
    c->Draw(0, 0, teams[club]->emblem);
    c->Font.Color = numbercolor(side);
    c->Brush.Color = numberground;
    c->TextOut(0, 12, number);
    return b;
}

void TMATCH::FormCreate(TObject*) {
    game = watchedmatch();
    const std::int32_t opp = game->team[1];
    for (std::int32_t side = 0; side < 2; ++side) {
        auto* list = Find<TImageList>("imglist" + IntToStr(side));
        // Side 0 uses club 0 and side 1 the club in the match's team[1]; the numbers run from "01"
        // to "11".
        for (std::int32_t i = 0; i <= 10; ++i) list->Add(sprite(side == 0 ? 0 : opp, side, Format("%.2d", i + 1)));
    }
    SetDoubleBuffered(true);
    // The 1 ms timer resolution keeps Sleep(1) and the 17 ms frame check close to their values;
    // FormDestroy ends it.
    timeBeginPeriod(1);
    lasttime = timeGetTime();
    matchdata = new Tmatchdata();
    matchdata->Show();
    vtr = FileExists("data/vtr");
    whistle = loadclip(soundfolder + "mstart.wav");
    // The whistle plays synchronously, so the first frame starts only after it has sounded.
    playclip(whistle.get(), SND_SYNC | SND_NODEFAULT | SND_MEMORY);
}

// ---- the frame loop --------------------------------------------------------------------

void TMATCH::appeventIdle(TObject*, bool& Done) {
    // After the final whistle nothing reaches the freed match, and a box shown inside a
    // frame cannot start another one.
    if (!game || inframe_ || whistled_) return;
    const std::uint32_t now = timeGetTime();
    // Unsigned subtraction stays correct when timeGetTime wraps, and 17 ms gives about 60 frames a
    // second. Done false asks for another idle call rather than waiting for a message.
    if (now - lasttime < 17) {
        Sleep(1);
        Done = false;
        return;
    }
    // inframe_ blocks reentry from a message box shown inside the frame. Leave clears it on every
    // way out, including the early return after the final whistle.
    inframe_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inframe_};

    if (game->goalcount != 0) {
        goal();
    } else {
        // The speed scroll bar's position, 2 to 6, is the number of engine steps per frame; it is
        // 3 without the panel.
        const std::int32_t n = matchdata ? matchdata->Scspeed->Position() : 3;
        // A fixture of the other matches that cannot be made or booked is reported; the
        // watched match goes on.
        const auto report = [](const std::string& message) { ShowException(message); };
        for (std::int32_t k = 0; k < n; ++k)
            if (watchedstep(*game, tick, kind_ == Tmatchkind::league, bgended_, report)) {
                finalwhistle(n * tickstep);
                return;
            }
    }
    // In a league match side 0 follows the tactics panel's markers; in a friendly both sides
    // change automatically.
    if (kind_ == Tmatchkind::league)
        tacticsload();
    else
        game->autochange(0);
    game->autochange(1);
    if (vtr) game->vtrrecord();
    draw();
    lasttime = now;
    Done = false;
}

void TMATCH::finalwhistle(std::int32_t ticksperframe) {
    playfile(soundfolder + "mend.wav", SND_SYNC | SND_NODEFAULT);
    whistled_ = true;
    ticksperframe_ = ticksperframe;
    // ticksperframe_ is kept for a retry through PrebookClick. On success Release frees the
    // window. On failure, whistled_ with ended_ false leaves the window waiting while appeventIdle
    // returns at once.
    if (book()) Release();
}

bool TMATCH::book() {
    // Nothing of the matchday is booked when a file fails: the failure is shown and the
    // window waits, the match kept, until the player books again or ends the game.
    try {
        bookwatchedmatch(game, bgended_, ticksperframe_, vtr);
    } catch (const std::exception& e) {
        // A booking that was put back made the clubs afresh: the tactics panel and a sheet
        // it opened point into the old ones, and the match they served is over.
        if (playerdata) playerdata->Free();
        if (tactics) tactics->Free();
        ShowException(e.what());
        // The failure controls are brought to the front so they show over the last frame.
        for (TControl* c : std::initializer_list<TControl*>{lbunbooked, Prebook, Pquit}) {
            c->Show();
            c->BringToFront();
        }
        return false;
    }
    // ended_ is what lets FormDestroy hand over to the news.
    ended_ = true;
    lbunbooked->Hide();
    Prebook->Hide();
    Pquit->Hide();
    return true;
}

void TMATCH::PrebookClick(TObject*) {
    // Both buttons and a close request act only while the booking has failed; otherwise they do
    // nothing.
    if (!unbooked()) return;
    if (book()) Release();
}

void TMATCH::PquitClick(TObject*) {
    if (!unbooked()) return;
    // mbNo is the default button, so pressing Enter does not end the game.
    if (MessageDlg("この節の結果は記録されず、前にセーブしてからの進み具合は失われます。ゲームを終了しますか？",
                   mtConfirmation, mbYesNo, mbNo) == mrYes)
        Application->Terminate();
}

void TMATCH::goal() {
    // A goalcount of 70 or more starts a celebration and carries the scoring side: 71 sets
    // goalside to 1 and the countdown to 69. Each later frame lowers it by one, and frames run
    // this instead of the engine until it reaches 0.
    if (game->goalcount >= 70) {
        goalside = game->goalcount - 70;
        game->goalcount = 69;
    } else {
        game->goalcount -= 1;
    }
    // Counting down from 69: the caption is set and the goal sound plays at 69. GOAL flashes on at
    // 65, 55 and 45 and off at 60, 50 and 40. The scorer is shown with it at 35, and at 0 both are
    // hidden and the kick-off whistle plays.
    switch (game->goalcount) {
        case 69:
            lbgoalman->SetCaption(game->scorer);
            playfile(soundfolder + "goal.wav", SND_ASYNC | SND_NODEFAULT);
            break;
        case 65:
        case 45: lbgoal->Show(); break;
        case 55: {
            lbgoal->Show();
            // Home sound for the home side's goals; with nobody at home, for every goal.
            TLabel* home = matchdata ? matchdata->lbhome : nullptr;
            // lbhome sits at left 336 beside the player's club or 488 beside the opponent, so Left
            // / 450 gives side 0 or 1.
            if (home && (!home->Visible() || home->Left() / 450 == goalside))
                playfile(soundfolder + "home.wav", SND_ASYNC | SND_NODEFAULT);
            break;
        }
        case 60:
        case 50:
        case 40: lbgoal->Hide(); break;
        case 35:
            lbgoal->Show();
            lbgoalman->Show();
            break;
        case 0:
            lbgoal->Hide();
            lbgoalman->Hide();
            playclip(whistle.get(), SND_SYNC | SND_NODEFAULT | SND_MEMORY);
            break;
        default: break;
    }
}

void TMATCH::menberchange(std::int32_t slot, std::int32_t index) {
    // Only side 0's men are changed.
    if (!game) return;  // the match is over
    game->manchange(0, slot, index);
}

// ---- drawing ---------------------------------------------------------------------------

void TMATCH::drawsetup() {
    // The flag is set before loading, so these loads run only once.
    drawready_ = true;
    postsound = loadclip(soundfolder + "post.wav");
    // Without its picture the match is played on plain green. Whatever its size, the
    // picture is the ground the men and the ball are drawn on.
    pitch = loadskin("data/skin/pitch.jpg", TPictureBound{640, 480, TPictureDraw::exact}, pitchgreen);
}

void TMATCH::draw() {
    if (!game) return;
    if (!drawready_) drawsetup();
    // During a celebration the frame stays as last drawn, and a post hit is dropped rather than
    // sounded afterwards.
    if (game->goalcount != 0) {
        game->ball.post = false;
        return;
    }
    if (game->ball.post) {
        playclip(postsound.get(), SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
        game->ball.post = false;
    }
    TBitmap* back = imgura->Picture();
    back->Assign(pitch);
    TCanvas* canvas = back->Canvas();
    for (std::int32_t side = 0; side < 2; ++side) {
        const TImageList* list = side == 0 ? imgList0 : imgList1;
        for (std::int32_t slot = 0; slot <= 10; ++slot) {
            const Tman& m = game->man[side][slot];
            // The 12-wide sprite is centred on m.x, with its top 6 above m.y.
            list->Draw(canvas, m.x - 6, m.y - 6, slot);
        }
    }
    const int bx = game->ball.x - 3, by = game->ball.y - 3;
    imglistb->Draw(canvas, bx, by, 0);
    // The shadow stays on the ground at the point less 3; the ball is drawn higher by its height
    // z, rounded to pixels.
    imglistb->Draw(canvas, bx, by - Round(game->ball.z), 1);
    imgomote->Picture()->Assign(*back);

    if (!matchdata) return;
    // set rewrites a caption only when it differs. The clock shows minutes and two-digit seconds,
    // so 125 shows as 2：05.
    const auto set = [](TLabel* l, const std::string& s) {
        if (l->Caption() != s) l->SetCaption(s);
    };
    set(matchdata->lbzikyo, game->kick.zikyo);
    set(matchdata->lbtime, IntToStr(game->clock / 60) + "：" + Format("%.2d", game->clock % 60));
    set(matchdata->lbg0, IntToStr(game->goallist[0].Count()));
    set(matchdata->lbg1, IntToStr(game->goallist[1].Count()));

    for (std::int32_t side = 0; side < 2; ++side) {
        const Tchange& ch = game->change[side];
        TStringGridView* grid = side == 0 ? matchdata->grid1 : matchdata->grid2;
        // slot -1 means no substitution; a grid already cut to 12 rows has had its substitution
        // drawn.
        if (ch.slot == -1 || grid->RowCount() == 12) continue;
        // The substitute takes the replaced man's row; the bench rows go.
        grid->SetRows(ch.slot + 1, grid->Rows(ch.menber + 1));
        grid->SetRowCount(12);
        TImageList* list = side == 0 ? imgList0 : imgList1;
        TBitmap pic;
        // The replaced man's sprite keeps its emblem and gets the substitute's number, menber + 1,
        // in a 10-point font.
        list->GetBitmap(ch.slot, pic);
        TCanvas* c = pic.Canvas();
        c->Brush.Color = numberground;
        c->Font.Color = numbercolor(side);
        c->Font.SetSize(10);
        c->TextOut(0, 12, IntToStr(ch.menber + 1));
        list->Replace(ch.slot, pic);
    }
}

void tacticsload(Tgame& game, const TForm* panel) {
    if (!panel) return;
    for (std::int32_t i = 1; i <= 10; ++i) {
        // Index i reads the marker named with i + 1 in two digits, so index 1 uses label02; the
        // keeper at index 0 is never moved.
        const auto* marker = panel->Find<TControl>("label" + Format("%.2d", i + 1));
        if (!marker) continue;
        Tman& m = game.man[0][i];
        m.homex = marker->Left() + 6;
        m.homey = marker->Top() + 6;
    }
}

void TMATCH::tacticsload() {
    if (game) ::tacticsload(*game, tactics.data());
}

// ---- files and sounds ------------------------------------------------------------------

void TMATCH::vtrsave() { vtrresultsave(); }

// Returns an empty stream on any failure. playclip skips empty clips, so a bad file costs only its
// sound.
std::unique_ptr<TMemoryStream> TMATCH::loadclip(const std::string& path) {
    auto clip = std::make_unique<TMemoryStream>();
    try {
        clip->LoadFromFile(path);
    } catch (const std::exception& e) {
        reportsupplied(path, e.what());
        return clip;
    }
    // The bytes are checked at load, so a clip that cannot be played is reported then, not when it
    // is played.
    if (!ParseWave(std::string_view(clip->Bytes().data(), clip->Size()))) {
        reportsupplied(path, path + " は再生できる音声ではありません");
        clip->Clear();
    }
    return clip;
}

void TMATCH::playclip(const TMemoryStream* clip, unsigned flags) {
    if (clip && clip->Size() > 0) PlaySound(*clip, flags);
}

void TMATCH::playfile(const std::string& path, unsigned flags) {
    // A false return means the file could not be played.
    if (!PlaySound(path, flags)) reportsupplied(path, path + " を再生できません");
}

// ---- closing ---------------------------------------------------------------------------

void TMATCH::FormDestroy(TObject*) {
    whistle.reset();
    const int mode = kind_ == Tmatchkind::league ? newsmatchday : newsfriendly;
    // Ends the 1 ms timer resolution that FormCreate began.
    timeEndPeriod(1);
    if (tactics) tactics->Free();
    if (matchdata) matchdata->Free();
    // Only a match that has been played to its end hands over to the news.
    if (ended_ && newsopener) newsopener(mode);
}
