#include "match/Ftactics.h"

#include "game/Fwindows.h"

TFormRef<Ttactics> tactics;

Ttactics::Ttactics(TForm* owner) : TForm(owner) { notavailable("戦術画面"); }
