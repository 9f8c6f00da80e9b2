#include "transfer/Ftrade.h"

#include "game/Fwindows.h"

TFormRef<Ttradetop> tradetop;

Ttradetop::Ttradetop(TForm* owner) : TForm(owner) { notavailable("移籍画面"); }
void Ttradetop::PnextClick(TObject*) {}
