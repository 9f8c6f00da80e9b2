#pragma once
// Placeholder: this window is not in the game yet; opening it is refused.
#include <cstdint>

#include "platform/ui/Forms.h"

// Whether the window shows the player's league match or a friendly between two
// exported clubs; its opener says which.
enum class Tmatchkind { league, friendly };

class TMATCH : public TForm {
public:
    explicit TMATCH(Tmatchkind kind, TForm* owner = nullptr);
    // The player's substitution from the tactics panel.
    void menberchange(std::int32_t slot, std::int32_t index);
};

extern TFormRef<TMATCH> MATCH;
