#pragma once
// The former direction of the match engine's movement, for the comparison only: the cosine
// and sine of the angle atan2(dy, dx). Stands in for the game's match/Udirection.h.
#include <cmath>

inline void direction(double dx, double dy, double& ux, double& uy) {
    const double t = std::atan2(dy, dx);
    ux = std::cos(t);
    uy = std::sin(t);
}
