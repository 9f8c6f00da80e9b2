#include "model/Uleague.h"

#include "platform/core/CommaText.h"
#include "platform/core/Numeric.h"

// ---------------------------------------------------------------------------
// Tleaguekanri
// ---------------------------------------------------------------------------
Tleaguekanri::Tleaguekanri() {
    mydiv = 2;
    div1list.clear();
    div2list.clear();
    for (int j = 0; j <= 9; ++j) {
        div1list += Format("%.2d", j + 10) + ",";
        div2list += Format("%.2d", j) + ",";
    }
    season = 1;
}

std::int32_t Tleaguekanri::divofteam(std::int32_t teamno) const {
    const std::string key = Format("%.2d", teamno);
    for (const std::string& item : SplitCommaText(div2list))
        if (item == key) return 2;
    return 1;
}
// ---------------------------------------------------------------------------
