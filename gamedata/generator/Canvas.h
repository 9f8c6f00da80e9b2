#pragma once
// A small anti-aliased painter for the supplied pictures: shapes are signed distance
// functions (in pixels, negative inside), painted with a colour or a colour function.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Bitmap.h"

struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb Hex(std::uint32_t rrggbb);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double k);

struct Pt {
    double x = 0, y = 0;
};

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Shape {
public:
    Shape() = default;
    Shape(std::function<double(double, double)> sd, Box box) : sd_(std::move(sd)), box_(box) {}
    double Distance(double x, double y) const { return sd_(x, y); }
    const Box& Bounds() const { return box_; }

private:
    std::function<double(double, double)> sd_;
    Box box_;
};

Shape Circle(double cx, double cy, double r);
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape RoundRect(double x0, double y0, double x1, double y1, double radius);
Shape Rect(double x0, double y0, double x1, double y1);
Shape Polygon(std::vector<Pt> pts);
// Round-capped strokes of the given half width along every segment (pairs of points).
Shape Strokes(std::vector<std::pair<Pt, Pt>> segs, double halfwidth);
Shape Polyline(const std::vector<Pt>& pts, double halfwidth);
Shape Ring(double cx, double cy, double r, double halfwidth);
// Points of an elliptic arc from angle a0 to a1 (degrees): (cx + rx cos a, cy + ry sin a).
std::vector<Pt> ArcPoints(double cx, double cy, double rx, double ry, double a0, double a1);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Grows (d > 0) or shrinks the shape by d pixels.
Shape Offset(Shape a, double d);

using ColourFn = std::function<Rgb(double x, double y)>;

class Canvas {
public:
    Canvas(int width, int height, Rgb fill);
    int Width() const { return w_; }
    int Height() const { return h_; }
    Rgb Get(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
    void Set(int x, int y, Rgb c) { px_[static_cast<std::size_t>(y) * w_ + x] = c; }
    // How much of the pixel painted shapes have covered, 0..1.
    double Cover(int x, int y) const { return cover_[static_cast<std::size_t>(y) * w_ + x]; }

    void Paint(const Shape& s, Rgb colour, double alpha = 1.0);
    void Paint(const Shape& s, const ColourFn& colour, double alpha = 1.0);
    // Adds light: colour × intensity × (1 − d/radius)^falloff around a point.
    void Glow(double cx, double cy, double radius, Rgb colour, double intensity, double falloff = 2.0);
    // Rewrites every pixel from its position and present colour.
    void Map(const std::function<Rgb(int x, int y, Rgb c)>& f);
    Bitmap ToBitmap() const;

private:
    int w_, h_;
    std::vector<Rgb> px_;
    std::vector<double> cover_;
};

// Deterministic noise of our own: hash-based value noise in 0..1.
double Hash01(int x, int y, int seed);
double ValueNoise(double x, double y, int seed);
double Fbm(double x, double y, int seed, int octaves);

// A small xorshift generator for placing things; fixed seeds keep every build identical.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t Next();
    double Real();                     // 0..1
    double Range(double a, double b);  // a..b
    int Int(int n);                    // 0..n-1

private:
    std::uint32_t s_;
};
