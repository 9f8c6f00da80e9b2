#pragma once
// Placeholder: this window is not in the game yet; opening it is refused.
#include <cstdint>

#include "platform/ui/Forms.h"

class Tplayerdata : public TForm {
public:
    explicit Tplayerdata(TForm* owner = nullptr);
    // Fills the sheet with member `index` of club `club` (99: the free-agent pool).
    void pload(std::int32_t club, std::int32_t index);
};

extern TFormRef<Tplayerdata> playerdata;
