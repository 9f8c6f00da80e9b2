#pragma once
// Placeholder: this window is not in the game yet; opening it is refused.
#include <cstdint>

#include "platform/ui/Forms.h"

class Tnews : public TForm {
public:
    explicit Tnews(TForm* owner = nullptr);
    // Starts the programme: -1 the club-site menu, 0 the matchday news, 11 after a
    // friendly, 13 after the transfer window.
    void newsversion(int mode);
};

extern TFormRef<Tnews> news;
