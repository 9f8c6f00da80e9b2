#pragma once
// What the game's windows share.
#include <string>

#include "platform/ui/StdCtrls.h"

class TForm;

// Shown when a window's control does nothing at the game's present step.
inline constexpr const char* notnow = "現在この機能は使用できません";

// A panel used as a button, as every window has them: cream, bold, with a hand cursor.
TPanel* makepanelbutton(TForm* form, int left, int top, int width, int height, const std::string& caption);
