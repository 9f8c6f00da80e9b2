#pragma once
// The direction men move in: the unit vector of (dx, dy), from the geometry itself.
// (The movement comparison in bench/movecompare builds the engine once more with its own
// copy of this header, holding the former angle-based direction.)
#include <cmath>

// (dx, dy) / |(dx, dy)|; (1, 0) for no difference at all, along +x as an angle of 0.
inline void direction(double dx, double dy, double& ux, double& uy) {
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0) {
        ux = 1;
        uy = 0;
        return;
    }
    ux = dx / d;
    uy = dy / d;
}
