#pragma once
// Placeholder: this window is not in the game yet; opening it is refused.
#include <cstdint>

#include "platform/ui/Forms.h"

class Tsave : public TForm {
public:
    explicit Tsave(TForm* owner = nullptr);
    // Sets the window up as 0 save, 1 load, 2 vs export, 3 friendly match, and shows it.
    void savever(int mode);
};

extern TFormRef<Tsave> save;
