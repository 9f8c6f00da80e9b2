#include "match/Fmatch.h"

#include "game/Fwindows.h"

TFormRef<TMATCH> MATCH;

TMATCH::TMATCH(Tmatchkind, TForm* owner) : TForm(owner) { notavailable("試合画面"); }
void TMATCH::menberchange(std::int32_t, std::int32_t) {}
