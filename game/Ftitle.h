#pragma once
// Placeholder: this window is not in the game yet; opening it is refused.
#include <cstdint>

#include "platform/ui/Forms.h"

class Ttitle : public TForm {
public:
    explicit Ttitle(TForm* owner = nullptr);
};

extern TFormRef<Ttitle> title;
