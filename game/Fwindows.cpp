/*
 * Helpers that every window uses: panel buttons, condition font colours and pictures that fall
 * back to a plain fill. Supplied-file faults go through one per-run set of paths, so each bad file
 * raises a single box however many windows read it. forgetsuppliedreports empties that set.
 */
#include "game/Fwindows.h"

#include <exception>
#include <set>

#include "platform/ui/Controls.h"

namespace {
// A function-local static, so the set is built on first use.
std::set<std::string>& reported() {
    static std::set<std::string> files;
    return files;
}
}  // namespace

TPanel* makepanelbutton(TForm* form, int left, int top, int width, const std::string& caption,
                        const panelbuttonextras& extras) {
    auto* p = new TPanel(form);
    p->SetBounds(left, top, width, 30);
    p->SetCaption(caption);
    p->SetColor(clCream);
    p->Font().Style = fsBold;
    p->SetCursor(crHandPoint);
    if (!extras.name.empty()) p->SetName(extras.name);
    // A height of 0 keeps the form's font height.
    if (extras.fontheight != 0) p->Font().Height = extras.fontheight;
    if (extras.onClick) p->OnClick = extras.onClick;
    return p;
}

TColor conditioncolor(int condition, bool selected, TColor otherwise) {
    // For example, condition 2 on a selected row gives RGB(254,179,254); unselected, fuchsia.
    if (condition > 0) return selected ? RGBColor(254, 179, 254) : clFuchsia;
    if (condition < 0) return selected ? RGBColor(215, 253, 215) : clTeal;
    return otherwise;
}

void reportsupplied(const std::string& path, const std::string& message) {
    // insert reports false for a path already in the set, so a second failure of the same file
    // shows nothing.
    if (reported().insert(path).second) ShowException(message);
}

void forgetsuppliedreports() { reported().clear(); }

TBitmap loadskin(const std::string& path, const TPictureBound& bound, TColor ground) {
    TBitmap picture;
    try {
        picture.LoadFromFile(path, bound);
    } catch (const std::exception& e) {
        // The fallback keeps the bound's size, so the control is laid out as it would be with the
        // picture.
        picture = TBitmap(bound.width, bound.height);
        picture.Canvas()->Brush.Color = ground;
        picture.Canvas()->FillRect(TRect{0, 0, bound.width, bound.height});
        reportsupplied(path, e.what());
    }
    return picture;
}

void loadskin(TImage* image, const std::string& path, TColor ground) {
    // The bound carries the control's size, stretch and transparency, so the picture is cut or
    // scaled once, when it is read.
    const TPictureDraw draw = image->Stretch() ? TPictureDraw::stretched : TPictureDraw::plain;
    image->Picture()->Assign(
        loadskin(path, TPictureBound{image->Width(), image->Height(), draw, image->Transparent()}, ground));
}
