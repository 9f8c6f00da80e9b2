#include "game/Fwindows.h"

#include <exception>
#include <set>

#include "platform/ui/Controls.h"

namespace {
std::set<std::string>& reported() {
    static std::set<std::string> files;
    return files;
}
}  // namespace

TPanel* makepanelbutton(TForm* form, int left, int top, int width, int height, const std::string& caption) {
    auto* p = new TPanel(form);
    p->SetBounds(left, top, width, height);
    p->SetCaption(caption);
    p->SetColor(clCream);
    p->Font().Style = fsBold;
    p->SetCursor(crHandPoint);
    return p;
}

void reportsupplied(const std::string& path, const std::string& message) {
    if (reported().insert(path).second) ShowException(message);
}

void forgetsuppliedreports() { reported().clear(); }

TBitmap loadskin(const std::string& path, int width, int height, TColor ground) {
    TBitmap picture;
    try {
        picture.LoadFromFile(path);
    } catch (const std::exception& e) {
        picture = TBitmap(width, height);
        picture.Canvas()->Brush.Color = ground;
        picture.Canvas()->FillRect(TRect{0, 0, width, height});
        reportsupplied(path, e.what());
    }
    return picture;
}

void loadskin(TImage* image, const std::string& path, TColor ground) {
    image->Picture()->Assign(loadskin(path, image->Width(), image->Height(), ground));
}
