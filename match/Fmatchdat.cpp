#include "match/Fmatchdat.h"

#include "game/Fwindows.h"

TFormRef<Tmatchdata> matchdata;

Tmatchdata::Tmatchdata(TForm* owner) : TForm(owner) { notavailable("試合データ"); }
