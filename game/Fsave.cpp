#include "game/Fsave.h"

#include "game/Fwindows.h"

TFormRef<Tsave> save;

Tsave::Tsave(TForm* owner) : TForm(owner) { notavailable("セーブ画面"); }
void Tsave::savever(int) {}
