#pragma once
// Placeholder: this window is not in the game yet; opening it is refused.
#include <cstdint>

#include "platform/ui/Forms.h"

class Ttactics : public TForm {
public:
    explicit Ttactics(TForm* owner = nullptr);
};

extern TFormRef<Ttactics> tactics;
