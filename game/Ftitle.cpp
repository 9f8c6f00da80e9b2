#include "game/Ftitle.h"

#include "game/Fwindows.h"

TFormRef<Ttitle> title;

Ttitle::Ttitle(TForm* owner) : TForm(owner) { notavailable("タイトル画面"); }
