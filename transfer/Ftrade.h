#pragma once
// Placeholder: this window is not in the game yet; opening it is refused.
#include <cstdint>

#include "platform/ui/Forms.h"

class Ttradetop : public TForm {
public:
    explicit Ttradetop(TForm* owner = nullptr);
    // Moves the week machine on by one step (the opener calls it once to start week 1).
    void PnextClick(TObject* Sender);
};

extern TFormRef<Ttradetop> tradetop;
