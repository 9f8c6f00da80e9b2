#pragma once
// Placeholder: this window is not in the game yet; opening it is refused.
#include <cstdint>

#include "platform/ui/Forms.h"

class Tmain : public TForm {
public:
    explicit Tmain(TForm* owner = nullptr);
};

extern TFormRef<Tmain> mainform;
