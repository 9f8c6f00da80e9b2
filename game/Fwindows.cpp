#include "game/Fwindows.h"

TPanel* makepanelbutton(TForm* form, int left, int top, int width, int height, const std::string& caption) {
    auto* p = new TPanel(form);
    p->SetBounds(left, top, width, height);
    p->SetCaption(caption);
    p->SetColor(clCream);
    p->Font().Style = fsBold;
    p->SetCursor(crHandPoint);
    return p;
}
