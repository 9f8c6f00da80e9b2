#pragma once
// Placeholder: this window is not in the game yet; opening it is refused.
#include <cstdint>

#include "platform/ui/Forms.h"

class Tmatchdata : public TForm {
public:
    explicit Tmatchdata(TForm* owner = nullptr);
};

extern TFormRef<Tmatchdata> matchdata;
