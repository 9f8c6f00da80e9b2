#include "game/Ftitle.h"

#include <exception>

#include "game/Fmain.h"
#include "game/Fsave.h"
#include "game/Fwindows.h"
#include "model/Unewgame.h"

TFormRef<Ttitle> title;

namespace {

TPanel* titlebutton(Ttitle* form, int left, int top, const char* caption, TNotifyEvent onClick) {
    auto* p = makepanelbutton(form, left, top, 90, 30, caption);
    p->Font().Height = 15;
    p->OnClick = std::move(onClick);
    return p;
}

}  // namespace

Ttitle::Ttitle(TForm* owner) : TForm(owner) {
    SetName("title");
    SetBounds(200, 130, 640, 480);
    SetBorderStyle(fbsSingle);
    SetCaption("Quillomar 2");
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetBounds(0, 0, 640, 480);
    Pnew = titlebutton(this, 80, 344, "新規スタート", [this](TObject* s) { PnewClick(s); });
    Pload = titlebutton(this, 275, 344, "ロード", [this](TObject* s) { PloadClick(s); });
    Pvs = titlebutton(this, 464, 344, "データ対戦", [this](TObject* s) { PvsClick(s); });
    Pend = titlebutton(this, 275, 408, "ゲーム終了", [this](TObject* s) { PendClick(s); });
    Pnew->SetName("Pnew");
    Pload->SetName("Pload");
    Pvs->SetName("Pvs");
    Pend->SetName("Pend");
    FormCreate(this);
}

void Ttitle::FormCreate(TObject*) {
    // The game state first: a title without its picture still starts games.
    freshgame();
    loadskin(Image1, "data/skin/title.jpg", Color());
}

void Ttitle::PnewClick(TObject*) {
    newgame();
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
