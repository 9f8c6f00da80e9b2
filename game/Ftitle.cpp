/*
 * The title window builds its picture and four panel buttons, then makes a fresh game state before
 * it is first shown. A history warning from that step is shown at once and remembered, so a new
 * game repeats it only when the fault differs. New game opens the main screen and releases the
 * title. Load and friendly match each open a save window in its mode and leave the title open.
 */
#include "game/Ftitle.h"

#include <exception>

#include "game/Fmain.h"
#include "game/Fsave.h"
#include "game/Fwindows.h"
#include "model/Unewgame.h"
#include "platform/ui/Dialogs.h"

TFormRef<Ttitle> title;

Ttitle::Ttitle(TForm* owner) : TForm(owner) {
    SetName("title");
    SetBounds(200, 130, 640, 480);
    SetBorderStyle(fbsSingle);
    SetCaption("Quillomar 2");
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetBounds(0, 0, 640, 480);
    Pnew = makepanelbutton(this, 80, 344, 90, "新規スタート",
                           {.name = "Pnew", .fontheight = 15, .onClick = [this](TObject* s) { PnewClick(s); }});
    Pload = makepanelbutton(this, 275, 344, 90, "ロード",
                            {.name = "Pload", .fontheight = 15, .onClick = [this](TObject* s) { PloadClick(s); }});
    Pvs = makepanelbutton(this, 464, 344, 90, "データ対戦",
                          {.name = "Pvs", .fontheight = 15, .onClick = [this](TObject* s) { PvsClick(s); }});
    Pend = makepanelbutton(this, 275, 408, 90, "ゲーム終了",
                           {.name = "Pend", .fontheight = 15, .onClick = [this](TObject* s) { PendClick(s); }});
    // FormCreate runs last, so Image1 exists when loadskin fills it.
    FormCreate(this);
}

void Ttitle::FormCreate(TObject*) {
    // The game state first: a title without its picture still starts games.
    const std::string warning = freshgame();
    loadskin(Image1, "data/skin/title.jpg", Color());
    // An empty warning is kept too, so any later non-empty warning differs from it and is shown.
    historytold_ = warning;
    if (!warning.empty()) ShowMessage(warning);
}

void Ttitle::PnewClick(TObject*) {
    // The player hears of a history fault once, not again for the same fault.
    const std::string warning = newgame();
    // For example, if freshgame warned "X" and newgame returns "X" again, no box is shown; a
    // different text is shown.
    if (!warning.empty() && warning != historytold_) ShowMessage(warning);
    mainform = new Tmain();
    mainform->Show();
    Release();
}

void Ttitle::PloadClick(TObject*) {
    save = new Tsave();
    save->savever(svload);
}

void Ttitle::PvsClick(TObject*) {
    save = new Tsave();
    save->savever(svfriendly);
}

void Ttitle::PendClick(TObject*) { Application->Terminate(); }
