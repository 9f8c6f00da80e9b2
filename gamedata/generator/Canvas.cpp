/*
 * Implements the signed-distance painter. Each shape factory captures its parameters in a closure
 * that returns the distance from a point to the shape's edge (negative inside), together with a
 * bounding box. Union, Intersect, Subtract and Offset wrap those closures with min, max and
 * subtraction. Canvas::Paint samples a shape at pixel centres inside its box, turns distance into
 * coverage, and blends into a row-major colour buffer while it accumulates coverage in a parallel
 * buffer. Colours may pass 1 after Glow or Scale; only ToBitmap clamps and rounds them. Hash-based
 * noise and a xorshift generator give repeatable texture and placement.
 */
#include "gamedata/generator/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Used both for colour channels and for pixel coverage.
double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Clamping before scaling makes over-bright channels saturate at 255. For example, 0.5 becomes
// round(127.5) = 128.
int ToByte(double v) {
    const double c = std::round(Clamp01(v) * 255.0);
    return static_cast<int>(c);
}

// t is the point's projection onto ab as a fraction of its length, clamped so points beyond an end
// measure to that end. A zero-length segment gives t = 0, which is the distance to a. Example: a
// (0,0), b (10,0), point (15,3) gives t 1.5, clamped to 1, so the distance is hypot(5,3) ≈ 5.83.
double SegmentDistance(double px, double py, Pt a, Pt b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Shapes that reach past their defining points by a half width use this to widen their box on all
// four sides.
Box Grow(Box b, double d) { return {b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d}; }

}  // namespace

// Bits above the low 24 are ignored; each byte is scaled to 0..1.
Rgb Hex(std::uint32_t c) { return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0}; }

// t is not clamped, so values outside 0..1 extrapolate past a or b.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The result is not clamped; ToBitmap saturates anything above 1.
Rgb Scale(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

Shape Circle(double cx, double cy, double r) {
    return Shape([=](double x, double y) { return std::hypot(x - cx, y - cy) - r; }, {cx - r, cy - r, cx + r, cy + r});
}

// Returns an approximate signed distance: the implicit value k − 1 (zero on the ellipse) divided
// by the length of its gradient. The estimate is exact on the boundary and close near it, which is
// all that Paint's half-pixel coverage band needs. For rx = ry = R it reduces to the exact circle
// distance.
Shape Ellipse(double cx, double cy, double rx, double ry) {
    return Shape(
        [=](double x, double y) {
            const double u = (x - cx) / rx, v = (y - cy) / ry;
            const double k = std::sqrt(u * u + v * v);
            // The gradient vanishes at the centre, so the deepest inside distance is returned
            // instead of dividing by zero.
            if (k < 1e-9) return -std::min(rx, ry);
            const double gx = u / rx, gy = v / ry;
            const double grad = std::sqrt(gx * gx + gy * gy) / k;
            return (k - 1.0) / grad;
        },
        {cx - rx, cy - ry, cx + rx, cy + ry});
}

Shape RoundRect(double x0, double y0, double x1, double y1, double radius) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // hx and hy are the half sizes of the inner box whose corners the radius rounds. Example:
    // 0..10 with radius 2, at point (5,5), gives hx = hy = 3 and q = (−3,−3); the outside part is
    // 0 and the inside part is −3, so the result is −5, five pixels in from the edge.
    const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return Shape(
        [=](double x, double y) {
            const double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
            const double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
        },
        {x0, y0, x1, y1});
}

Shape Rect(double x0, double y0, double x1, double y1) { return RoundRect(x0, y0, x1, y1, 0); }

Shape Polygon(std::vector<Pt> pts) {
    // The box starts inverted at ±1e9 so that the first point sets every side.
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const Pt& p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return Shape(
        [pts = std::move(pts)](double x, double y) {
            double d = 1e18;
            bool inside = false;
            const std::size_t n = pts.size();
            // j trails i, so each edge (pts[j], pts[i]) is visited once, including the closing
            // edge from the last point back to the first. The magnitude is the nearest edge, and
            // the sign comes from an even-odd crossing count along a ray toward +x.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                const Pt& a = pts[i];
                const Pt& c = pts[j];
                d = std::min(d, SegmentDistance(x, y, a, c));
                // The half-open test (a.y > y) != (c.y > y) counts a vertex on the ray only once
                // and never passes a horizontal edge, so the division never sees c.y == a.y.
                if ((a.y > y) != (c.y > y) && x < (c.x - a.x) * (y - a.y) / (c.y - a.y) + a.x) inside = !inside;
            }
            return inside ? -d : d;
        },
        b);
}

Shape Strokes(std::vector<std::pair<Pt, Pt>> segs, double halfwidth) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const auto& [p, q] : segs) {
        b.x0 = std::min({b.x0, p.x, q.x});
        b.y0 = std::min({b.y0, p.y, q.y});
        b.x1 = std::max({b.x1, p.x, q.x});
        b.y1 = std::max({b.y1, p.y, q.y});
    }
    return Shape(
        [segs = std::move(segs), halfwidth](double x, double y) {
            double d = 1e18;
            // A segment whose box, widened by the best distance so far, misses the point cannot be
            // nearer than d. The first segment always passes because d starts at 1e18.
            for (const auto& [p, q] : segs) {
                // Cheap rejection before the exact distance.
                if (x < std::min(p.x, q.x) - d || x > std::max(p.x, q.x) + d || y < std::min(p.y, q.y) - d ||
                    y > std::max(p.y, q.y) + d)
                    continue;
                d = std::min(d, SegmentDistance(x, y, p, q));
            }
            // Subtracting the half width turns each segment into a capsule with round caps.
            return d - halfwidth;
        },
        Grow(b, halfwidth));
}

Shape Polyline(const std::vector<Pt>& pts, double halfwidth) {
    std::vector<std::pair<Pt, Pt>> segs;
    // Joins consecutive points. With fewer than two points there are no segments, the distance
    // stays near 1e18, and the shape covers nothing.
    for (std::size_t i = 1; i < pts.size(); ++i) segs.push_back({pts[i - 1], pts[i]});
    return Strokes(std::move(segs), halfwidth);
}

Shape Ring(double cx, double cy, double r, double halfwidth) {
    // The absolute distance from the circle of radius r, minus halfwidth, gives a band 2 ×
    // halfwidth wide.
    return Shape([=](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - r) - halfwidth; },
                 Grow({cx - r, cy - r, cx + r, cy + r}, halfwidth));
}

std::vector<Pt> ArcPoints(double cx, double cy, double rx, double ry, double a0, double a1) {
    // Uses one step per 6 degrees, rounded up, with at least 2 steps, and emits steps + 1 points
    // including both ends. Example: 20..160 degrees gives ceil(23.3) = 24 steps and 25 points.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(a1 - a0) / 6.0)));
    std::vector<Pt> pts;
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180.0;
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}

Shape Union(Shape a, Shape b) {
    const Box ba = a.Bounds(), bb = b.Bounds();
    // Captures copies of both shapes, so the result outlives its arguments. Nested unions evaluate
    // every part at every sample.
    return Shape([a, b](double x, double y) { return std::min(a.Distance(x, y), b.Distance(x, y)); },
                 {std::min(ba.x0, bb.x0), std::min(ba.y0, bb.y0), std::max(ba.x1, bb.x1), std::max(ba.y1, bb.y1)});
}

Shape Intersect(Shape a, Shape b) {
    const Box ba = a.Bounds(), bb = b.Bounds();
    // The box is the overlap of the two boxes.
    return Shape([a, b](double x, double y) { return std::max(a.Distance(x, y), b.Distance(x, y)); },
                 {std::max(ba.x0, bb.x0), std::max(ba.y0, bb.y0), std::min(ba.x1, bb.x1), std::min(ba.y1, bb.y1)});
}

Shape Subtract(Shape a, Shape b) {
    const Box box = a.Bounds();
    // Max with the negated b removes b's inside; a's box suffices because the result never extends
    // past a.
    return Shape([a, b](double x, double y) { return std::max(a.Distance(x, y), -b.Distance(x, y)); }, box);
}

Shape Offset(Shape a, double d) {
    const Box box = Grow(a.Bounds(), d);
    // Moves the zero contour outward by d, or inward for negative d; the box grows or shrinks to
    // match.
    return Shape([a, d](double x, double y) { return a.Distance(x, y) - d; }, box);
}

Canvas::Canvas(int width, int height, Rgb fill)
    : w_(width),
      h_(height),
      px_(static_cast<std::size_t>(width) * height, fill),
      cover_(static_cast<std::size_t>(width) * height, 0.0) {}

void Canvas::Paint(const Shape& s, Rgb colour, double alpha) {
    Paint(
        s, [colour](double, double) { return colour; }, alpha);
}

void Canvas::Paint(const Shape& s, const ColourFn& colour, double alpha) {
    const Box& b = s.Bounds();
    // Floors and ceils the box and adds a one-pixel margin, because coverage reaches half a pixel
    // past the edge. The range is clamped to the canvas.
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)) - 1);
    const int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(b.x1)) + 1);
    const int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(b.y1)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            // Distance at the pixel centre maps linearly to coverage: −0.5 or less is full, +0.5
            // or more is none. A distance of 0.2 gives 0.3.
            const double cov = Clamp01(0.5 - s.Distance(cx, cy));
            if (cov <= 0) continue;
            const double a = cov * alpha;
            const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
            // The colour function is sampled at the pixel centre, so gradients follow canvas
            // coordinates.
            px_[i] = Mix(px_[i], colour(cx, cy), a);
            // Coverage composes as 1 − (1 − c)(1 − a). Two paints at 0.5 give 0.75, and the order
            // does not matter.
            cover_[i] = cover_[i] + a * (1.0 - cover_[i]);
        }
    }
}

void Canvas::Glow(double cx, double cy, double radius, Rgb colour, double intensity, double falloff) {
    // Adds light rather than blending it, and leaves coverage unchanged. Pixels at or beyond
    // radius are skipped.
    const int x0 = std::max(0, static_cast<int>(cx - radius) - 1),
              x1 = std::min(w_ - 1, static_cast<int>(cx + radius) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - radius) - 1),
              y1 = std::min(h_ - 1, static_cast<int>(cy + radius) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            if (d >= 1) continue;
            // Example: at d 0.5 with falloff 2, each channel gains colour × intensity × 0.25.
            const double k = intensity * std::pow(1.0 - d, falloff);
            Rgb& p = px_[static_cast<std::size_t>(y) * w_ + x];
            p = {p.r + colour.r * k, p.g + colour.g * k, p.b + colour.b * k};
        }
    }
}

// Visits pixels in row-major order, once each, passing the current colour to f.
void Canvas::Map(const std::function<Rgb(int, int, Rgb)>& f) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            Rgb& p = px_[static_cast<std::size_t>(y) * w_ + x];
            p = f(x, y, p);
        }
}

Bitmap Canvas::ToBitmap() const {
    // Clamping and rounding happen only here, in ToByte.
    Bitmap bmp(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const Rgb& p = px_[static_cast<std::size_t>(y) * w_ + x];
            bmp.SetPixel(x, y, RGBColor(ToByte(p.r), ToByte(p.g), ToByte(p.b)));
        }
    return bmp;
}

// Unsigned arithmetic wraps modulo 2^32. The low 24 bits divided by 2^24 give a value in [0,1)
// that depends only on the cell and the seed.
double Hash01(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

double ValueNoise(double x, double y, int seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double tx = x - fx, ty = y - fy;
    // Smoothstep weights 3t² − 2t³ flatten the slope at cell edges, so the noise is continuous
    // without creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const double c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    // Expanded bilinear blend of the four hashed corners; the result stays within 0..1.
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

// Each octave halves its amplitude, multiplies the coordinates by 2.03, and shifts the seed by
// 101. Dividing by the sum of amplitudes keeps the result in 0..1; for 4 octaves that sum is
// 0.9375.
double Fbm(double x, double y, int seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(x, y, seed + o * 101);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

std::uint32_t Rng::Next() {
    // A nonzero state never becomes zero under these shifts, and the constructor replaces a zero
    // seed.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
}

// Uses the top 24 bits over 2^24, giving [0,1).
double Rng::Real() { return (Next() >> 8) / static_cast<double>(1u << 24); }

double Rng::Range(double a, double b) { return a + (b - a) * Real(); }

// n ≤ 0 yields 0. Otherwise the result is the remainder in 0..n−1.
int Rng::Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
