#include "game/Fmain.h"

#include "game/Fwindows.h"

TFormRef<Tmain> mainform;

Tmain::Tmain(TForm* owner) : TForm(owner) { notavailable("メイン画面"); }
