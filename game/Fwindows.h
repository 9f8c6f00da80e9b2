#pragma once
// What the game's windows share.
#include <string>

#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

class TForm;

// Shown when a window's control does nothing at the game's present step.
inline constexpr const char* notnow = "現在この機能は使用できません";

// What a window may set on its panel buttons beyond the common look.
struct panelbuttonextras {
    std::string name{};
    int fontheight = 0;  // 0: the form's
    TNotifyEvent onClick{};
};
// A panel used as a button, as every window has them: 30 high, cream, bold, with a hand cursor.
TPanel* makepanelbutton(TForm* form, int left, int top, int width, const std::string& caption,
                        const panelbuttonextras& extras = {});

// The font colour of a member's row by his condition: fuchsia in form, teal out of form,
// paler on a selected row; `otherwise` when he is neither.
TColor conditioncolor(int condition, bool selected, TColor otherwise);

// The supplied pictures and sounds (data/skin, data/sound) may be missing or broken in an
// installation; every window still opens and the game goes on. Each such file is reported
// in one error box per run, however many windows want it.
void reportsupplied(const std::string& path, const std::string& message);
// Forgets what has been reported (a new game folder in a test).
void forgetsuppliedreports();
// A supplied picture kept as `bound` says (platform/core/Bitmap.h). One that cannot be read
// gives a picture of the bound's size in the plain colour `ground` and is reported.
TBitmap loadskin(const std::string& path, const TPictureBound& bound, TColor ground);
// The same into an image control, kept as the control draws it: its top-left part at 1:1 on
// a plain control, brought down to the control on a stretched one (sampled when it is
// drawn keyed by its transparent colour, so that the key stays exact).
void loadskin(TImage* image, const std::string& path, TColor ground);
