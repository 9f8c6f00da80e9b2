#pragma once
// The direction men move in: the cosine and sine of the angle toward the point.
#include <cmath>

// (cos t, sin t) for t = atan2(dy, dx); (1, 0) for no difference at all.
inline void direction(double dx, double dy, double& ux, double& uy)
{
    const double t = std::atan2(dy, dx);
    ux = std::cos(t);
    uy = std::sin(t);
}
