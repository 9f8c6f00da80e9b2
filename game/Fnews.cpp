#include "game/Fnews.h"

#include "game/Fwindows.h"

TFormRef<Tnews> news;

Tnews::Tnews(TForm* owner) : TForm(owner) { notavailable("ニュース画面"); }
void Tnews::newsversion(int) {}
