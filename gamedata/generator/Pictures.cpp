/*
 * Paints the game's fixed pictures: the pitch, title screen, club house, save room, news studio,
 * two presenter pictures and transfer market. Each is a Canvas of fixed size converted to a
 * Bitmap. Every Draw function works back to front: first a background from gradients, Map passes
 * and noise, then shapes combined with Union, Subtract and Intersect, stroke-font lettering and
 * glows, with each later Paint covering the earlier ones. Helpers in the anonymous namespace draw
 * recurring pieces such as plates, panels, lettering, a ball, a presenter and a studio backdrop.
 * All sizes, colours and seeds are constants and Rng is seeded fixed, so each call returns the
 * same image.
 */
#include "gamedata/generator/Pictures.h"

#include <algorithm>
#include <cmath>

#include "gamedata/generator/Canvas.h"
#include "gamedata/generator/StrokeFont.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

const Rgb kLine = Hex(0xF2F5EE);
const Rgb kCream = Hex(0xF3EEDC);

struct Stop {
    double at;
    Rgb colour;
};

// Needs at least one stop, in ascending order of at. Interpolates linearly between neighbours and
// holds the end colours outside the range. Example: stops at 0, 0.55 and 1 with t 0.275 give the
// midpoint of the first two.
Rgb Gradient(const std::vector<Stop>& stops, double t) {
    if (t <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at)
            return Mix(stops[i - 1].colour, stops[i].colour, (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops.back().colour;
}

void VerticalGradient(Canvas& c, const std::vector<Stop>& stops) {
    const double h = c.Height();
    // Rows are sampled at their centres, so every column matches; on a 480-pixel canvas row 0 gets
    // t ≈ 0.001.
    c.Map([&](int, int y, Rgb) { return Gradient(stops, (y + 0.5) / h); });
}

// Mown grass: bands along the pitch, a cloudy texture and a fine grain.
Rgb Grass(double x, double y, double bandWidth, int seed) {
    const Rgb base = Hex(0x2E7A34);
    const int band = static_cast<int>(std::floor(x / bandWidth));
    // Alternate bands are 5% brighter or darker; with bandWidth 40 the 640-pixel pitch gets 16
    // bands.
    double k = (band % 2 == 0) ? 1.05 : 0.95;
    // Broad noise at a 38-pixel scale varies brightness 0.94..1.06. Per-pixel hash grain then adds
    // 0.97..1.03, using a different seed.
    k *= 0.94 + 0.12 * Fbm(x / 38.0, y / 38.0, seed, 4);
    k *= 0.97 + 0.06 * Hash01(static_cast<int>(x), static_cast<int>(y), seed + 7);
    return Scale(base, k);
}

// A lit football: white leather, a dark pentagon facing us and the five around it.
void DrawBall(Canvas& c, double cx, double cy, double r, bool onGround) {
    // The shadow is offset down and to the right and painted first, so the ball covers part of it.
    if (onGround) c.Paint(Ellipse(cx + r * 0.25, cy + r * 0.92, r * 0.95, r * 0.28), Hex(0x000000), 0.35);
    const Shape ball = Circle(cx, cy, r);
    c.Paint(ball, [=](double x, double y) {
        // Shading darkens with distance from a highlight point up and to the left, reaching the
        // grey at 1.6 r.
        const double d = std::hypot(x - (cx - r * 0.35), y - (cy - r * 0.35)) / (r * 1.6);
        return Mix(Hex(0xFFFFFF), Hex(0x9AA0A8), std::clamp(d, 0.0, 1.0));
    });
    auto pentagon = [&](double px, double py, double pr, double rot) {
        std::vector<Pt> pts;
        for (int i = 0; i < 5; ++i) {
            const double a = rot + i * 2 * kPi / 5;
            pts.push_back({px + pr * std::cos(a), py + pr * std::sin(a)});
        }
        return Polygon(pts);
    };
    const Rgb patch = Hex(0x20242C);
    c.Paint(pentagon(cx, cy, r * 0.34, -kPi / 2), patch);
    for (int i = 0; i < 5; ++i) {
        // Neighbour patches sit 36 degrees between the central pentagon's vertices, at 0.86 r.
        // They are clipped to the ball so they never spill past its outline. b points at the
        // central pentagon's vertices, so each seam runs from a vertex at 0.34 r out to 0.62 r.
        const double a = -kPi / 2 + kPi / 5 + i * 2 * kPi / 5;
        c.Paint(
            Intersect(pentagon(cx + r * 0.86 * std::cos(a), cy + r * 0.86 * std::sin(a), r * 0.3, a + kPi / 5), ball),
            patch);
        // The seams from the centre pentagon to its neighbours.
        const double b = a + kPi / 5;
        c.Paint(Polyline({{cx + r * 0.34 * std::cos(b), cy + r * 0.34 * std::sin(b)},
                          {cx + r * 0.62 * std::cos(b), cy + r * 0.62 * std::sin(b)}},
                         std::max(0.5, r * 0.025)),
                patch, 0.8);
    }
    c.Paint(Ellipse(cx - r * 0.38, cy - r * 0.42, r * 0.22, r * 0.14), Hex(0xFFFFFF), 0.7);
    c.Paint(Ring(cx, cy, r, std::max(0.6, r * 0.03)), Hex(0x30343C), 0.7);
}

// A raised plate for labels that the windows write in black.
void Plate(Canvas& c, double x0, double y0, double x1, double y1) {
    // Painted in order: shadow offset 2 right and 3 down, the body with a top-to-bottom gradient,
    // then a 1.2-pixel rim.
    c.Paint(RoundRect(x0 + 2, y0 + 3, x1 + 2, y1 + 3, 6), Hex(0x000000), 0.35);
    c.Paint(RoundRect(x0, y0, x1, y1, 6),
            [=](double, double y) { return Mix(Hex(0xFBF8EE), Hex(0xE2DBC4), (y - y0) / std::max(1.0, y1 - y0)); });
    c.Paint(Subtract(RoundRect(x0, y0, x1, y1, 6), RoundRect(x0 + 1.2, y0 + 1.2, x1 - 1.2, y1 - 1.2, 5)), Hex(0x8A7E5C),
            0.8);
}

// A dark translucent panel with a thin light rim.
void Panel(Canvas& c, double x0, double y0, double x1, double y1, Rgb tint, double alpha) {
    c.Paint(RoundRect(x0, y0, x1, y1, 10), tint, alpha);
    c.Paint(Subtract(RoundRect(x0, y0, x1, y1, 10), RoundRect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5, 9)),
            Hex(0xA8C8E8), 0.35);
}

TextStyle Style(double capHeight, double weight, double spacing, double slant = 0) {
    TextStyle st;
    st.capHeight = capHeight;
    st.weight = weight;
    st.spacing = spacing;
    st.slant = slant;
    return st;
}

// Lettering over a dark rim of the given width.
void RimmedText(Canvas& c, const Shape& text, Rgb colour, double rim, Rgb rimColour, double rimAlpha) {
    // Paints the grown text first, then the text over it, so only an outer band of rim width stays
    // visible.
    c.Paint(Offset(text, rim), rimColour, rimAlpha);
    c.Paint(text, colour);
}

// Gold lettering with a dark rim and a soft shadow.
void GoldTitle(Canvas& c, const Shape& text, double top, double bottom, double rim) {
    // Builds three layers: a shadow grown by rim + 3 at 0.3 alpha, the solid rim, then the text. t
    // maps top..bottom to 0..1, so the caller's top and bottom set where the bright middle stops
    // fall.
    c.Paint(Offset(text, rim + 3), Hex(0x000000), 0.3);
    c.Paint(Offset(text, rim), Hex(0x2A1A08));
    c.Paint(text, [=](double, double y) {
        const double t = (y - top) / (bottom - top);
        return Gradient({{0.0, Hex(0xFFF6C8)}, {0.45, Hex(0xFFD65A)}, {0.55, Hex(0xE6A21E)}, {1.0, Hex(0xFFE08A)}}, t);
    });
}

// Faint pitch markings used as a watermark.
void PitchWatermark(Canvas& c, double x0, double y0, double x1, double y1, Rgb colour, double alpha) {
    const double w = x1 - x0, h = y1 - y0, lw = 1.0;
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    // Every marking joins one union that is painted once, so crossings are not blended twice at
    // the given alpha. The same holds for the pitch lines.
    Shape lines = Subtract(Rect(x0, y0, x1, y1), Rect(x0 + 2 * lw, y0 + 2 * lw, x1 - 2 * lw, y1 - 2 * lw));
    lines = Union(lines, Rect(mx - lw, y0, mx + lw, y1));
    lines = Union(lines, Ring(mx, my, h * 0.16, lw));
    const double pd = w * 0.16, ph = h * 0.58;
    // Each box's hole runs out to the outer frame, so the box draws only its three inner sides,
    // and the frame line closes it.
    lines = Union(lines, Subtract(Rect(x0, my - ph / 2, x0 + pd, my + ph / 2),
                                  Rect(x0, my - ph / 2 + 2 * lw, x0 + pd - 2 * lw, my + ph / 2 - 2 * lw)));
    lines = Union(lines, Subtract(Rect(x1 - pd, my - ph / 2, x1, my + ph / 2),
                                  Rect(x1 - pd + 2 * lw, my - ph / 2 + 2 * lw, x1, my + ph / 2 - 2 * lw)));
    c.Paint(lines, colour, alpha);
}

// Soft diagonal light bands across a background.
void Sheen(Canvas& c, double alpha, int seed) {
    c.Map([&](int x, int y, Rgb p) {
        const double u = (x + y * 0.6) / 90.0;
        // The sine inside a sine spaces the bands unevenly, and the seed shifts their phase. With
        // alpha 0.1 the multiplier spans 0.95..1.05, plus noise of about ±0.01.
        const double band = 0.5 + 0.5 * std::sin(u + 1.3 * std::sin(u * 0.37 + seed));
        const double k = 1.0 + alpha * (band - 0.5) + 0.02 * (Fbm(x / 60.0, y / 60.0, seed, 3) - 0.5);
        return Scale(p, k);
    });
}

// A television presenter behind the studio desk, drawn in a 350 × 262 frame and
// placed by scale s and offset (ox, oy).
void Presenter(Canvas& c, double s, double ox, double oy, bool desk) {
    // X and Y map frame coordinates to the canvas, and S scales lengths. Example: with s 0.78 and
    // ox −55.5, frame x 175 lands at canvas x 81.
    auto X = [&](double v) { return ox + v * s; };
    auto Y = [&](double v) { return oy + v * s; };
    auto S = [&](double v) { return v * s; };
    const Rgb skin = Hex(0xF1C7A4), skinShade = Hex(0xD9A47E);
    // The jacket spans frame x 88..262, so its blend from suitLight at x 175 toward suit never
    // passes 87/90 and stays inside the two colours.
    const Rgb hair = Hex(0x2B1D16), suit = Hex(0x1F2F5A), suitLight = Hex(0x2C4380);

    // Jacket and shoulders.
    c.Paint(Polygon({{X(88), Y(262)},
                     {X(96), Y(176)},
                     {X(120), Y(150)},
                     {X(150), Y(141)},
                     {X(200), Y(141)},
                     {X(230), Y(150)},
                     {X(254), Y(176)},
                     {X(262), Y(262)}}),
            [&](double x, double) { return Mix(suitLight, suit, std::abs(x - X(175)) / S(90)); });
    // Shirt and tie.
    c.Paint(Polygon({{X(152), Y(143)}, {X(198), Y(143)}, {X(175), Y(214)}}), Hex(0xF6F8FC));
    c.Paint(Polygon({{X(169), Y(150)},
                     {X(181), Y(150)},
                     {X(184), Y(160)},
                     {X(179), Y(200)},
                     {X(175), Y(207)},
                     {X(171), Y(200)},
                     {X(166), Y(160)}}),
            Hex(0xC8283C));
    // The knot is a darker quad over the top of the tie.
    c.Paint(Polygon({{X(168), Y(149)}, {X(182), Y(149)}, {X(179), Y(158)}, {X(171), Y(158)}}), Hex(0xA01C2E));
    // Lapels.
    c.Paint(Polygon({{X(150), Y(141)},
                     {X(166), Y(141)},
                     {X(175), Y(214)},
                     {X(140), Y(178)},
                     {X(152), Y(168)},
                     {X(138), Y(160)}}),
            Hex(0x17244A));
    // This lapel mirrors the first about x 175: each x pairs to 350, such as 150 with 200.
    c.Paint(Polygon({{X(200), Y(141)},
                     {X(184), Y(141)},
                     {X(175), Y(214)},
                     {X(210), Y(178)},
                     {X(198), Y(168)},
                     {X(212), Y(160)}}),
            Hex(0x17244A));
    // Microphone on the lapel and a pocket square.
    c.Paint(RoundRect(X(201), Y(176), X(207), Y(186), S(2)), Hex(0x2A2A2A));
    c.Paint(Polygon({{X(132), Y(190)}, {X(150), Y(190)}, {X(147), Y(196)}, {X(135), Y(196)}}), Hex(0xF5D76E));

    // Neck.
    c.Paint(RoundRect(X(160), Y(112), X(190), Y(150), S(8)), skinShade);
    // Hair behind the head.
    c.Paint(Ellipse(X(175), Y(82), S(40), S(44)), hair);
    // Ears and face.
    c.Paint(Ellipse(X(139), Y(92), S(7), S(10)), skinShade);
    c.Paint(Ellipse(X(211), Y(92), S(7), S(10)), skinShade);
    const Shape face = Ellipse(X(175), Y(92), S(35), S(41));
    c.Paint(face, [&](double x, double y) {
        // Using d² keeps most of the face near skin, and it reaches full shade 50 frame units from
        // the point (168, 80).
        const double d = std::hypot(x - X(168), y - Y(80)) / S(50);
        return Mix(skin, skinShade, std::clamp(d * d, 0.0, 1.0));
    });
    // Fringe.
    c.Paint(Intersect(Polygon({{X(134), Y(40)},
                               {X(218), Y(40)},
                               {X(216), Y(82)},
                               {X(200), Y(66)},
                               {X(176), Y(72)},
                               {X(150), Y(64)},
                               {X(136), Y(86)}}),
                      Ellipse(X(175), Y(80), S(42), S(44))),
            hair);
    // Brows, eyes, nose, smile, cheeks.
    c.Paint(Polyline({{X(152), Y(80)}, {X(160), Y(77)}, {X(168), Y(79)}}, S(1.8)), hair);
    c.Paint(Polyline({{X(182), Y(79)}, {X(190), Y(77)}, {X(198), Y(80)}}, S(1.8)), hair);
    // Each eye is painted as a white, then an iris, then a catchlight offset up and to the right.
    for (double ex : {160.0, 190.0}) {
        c.Paint(Ellipse(X(ex), Y(91), S(5.5), S(4.2)), Hex(0xFFFFFF));
        c.Paint(Circle(X(ex), Y(91), S(3.2)), Hex(0x3A2A20));
        c.Paint(Circle(X(ex + 1.2), Y(89.8), S(1.1)), Hex(0xFFFFFF));
    }
    c.Paint(Polyline({{X(176), Y(95)}, {X(173), Y(106)}, {X(178), Y(107)}}, S(1.3)), skinShade);
    // y grows downward, so the arc from 20 to 160 degrees is the lower half of the ellipse, a
    // smile; at 90 degrees it passes (175, 116).
    c.Paint(Polyline(ArcPoints(X(175), Y(108), S(12), S(8), 20, 160), S(2.0)), Hex(0xB0404A));
    c.Paint(Ellipse(X(153), Y(106), S(7), S(4)), Hex(0xF08A8A), 0.25);
    c.Paint(Ellipse(X(197), Y(106), S(7), S(4)), Hex(0xF08A8A), 0.25);

    // Without the desk the picture ends at the shoulders, which is how DrawCaster uses it.
    if (!desk) return;
    // The news desk with our logo on its front.
    c.Paint(Polygon({{X(26), Y(206)}, {X(324), Y(206)}, {X(334), Y(218)}, {X(16), Y(218)}}), Hex(0xDDE6F2));
    // The desk front darkens over its 44 frame units from y 218 to 262.
    c.Paint(Rect(X(22), Y(218), X(328), Y(262)),
            [&](double, double y) { return Mix(Hex(0x2B5FA8), Hex(0x102A55), (y - Y(218)) / S(44)); });
    c.Paint(Rect(X(22), Y(218), X(328), Y(221)), Hex(0x8FC4FF), 0.8);
    RimmedText(c, CentredText("Q2 NEWS", X(175), Y(250), Style(S(18), S(2.2), 1.0, 0.12)), Hex(0xFFFFFF), S(1.5),
               Hex(0x07152E), 1.0);
}

// Studio backdrop shared by the news picture and the small caster.
void StudioBackdrop(Canvas& c, double scale, double floor) {
    VerticalGradient(c, {{0.0, Hex(0x071A45)}, {0.55, Hex(0x1B4F9A)}, {1.0, Hex(0x0E2C63)}});
    const double w = c.Width(), h = c.Height();
    // A wire globe on the back wall.
    const double gx = w * 0.72, gy = h * 0.42, gr = h * 0.32;
    const double lw = std::max(0.6, 1.1 * scale);
    const Shape wall = Rect(0, 0, w, floor);
    // Clips every globe line to the wall above floor, so nothing is drawn behind the floor band.
    auto line = [&](const Shape& s, double alpha) { c.Paint(Intersect(s, wall), Hex(0x8EC5FF), alpha); };
    line(Ring(gx, gy, gr, lw), 0.22);
    for (int i = 1; i < 6; ++i) {
        // Meridians at multiples of 15 degrees become ellipses with rx = gr cos; i = 3 gives 0.707
        // gr. Each is drawn as two half arcs.
        const double rx = gr * std::cos(i * kPi / 12);
        line(Polyline(ArcPoints(gx, gy, rx, gr, -90, 90), lw), 0.16);
        line(Polyline(ArcPoints(gx, gy, rx, gr, 90, 270), lw), 0.16);
    }
    for (int i = -2; i <= 2; ++i) {
        // Parallels sit at latitudes −60..60 in steps of 30 degrees, each a chord of half length
        // gr cos.
        const double yy = gy + gr * std::sin(i * kPi / 6);
        const double half = gr * std::cos(i * kPi / 6);
        line(Polyline({{gx - half, yy}, {gx + half, yy}}, lw), 0.16);
    }
    // Light streaks.
    for (int i = 0; i < 5; ++i) {
        // Five streaks at 14%, 27%, 40%, 53% and 66% of the height alternate between alpha 0.06
        // and 0.08.
        const double yy = h * (0.14 + 0.13 * i);
        c.Paint(Rect(0, yy, w, yy + std::max(1.0, 2 * scale)), Hex(0x9FD0FF), 0.06 + 0.02 * (i % 2));
    }
    c.Glow(w * 0.25, h * 0.35, h * 0.7, Hex(0x3C78D8), 0.18);
}

}  // namespace

Bitmap DrawPitch() {
    Canvas c(640, 480, Hex(0x2E7A34));
    // Grass is sampled at pixel centres, with 40-pixel bands and seed 11.
    c.Map([](int x, int y, Rgb) { return Grass(x + 0.5, y + 0.5, 40.0, 11); });
    // A faint light from the stand side.
    c.Map([](int, int y, Rgb p) { return Scale(p, 1.03 - 0.05 * (y / 480.0)); });

    const double hw = 1.1;                                                       // lines two units wide
    Shape lines = Subtract(Rect(0, 0, 640, 480), Rect(2.2, 2.2, 637.8, 477.8));  // touch and goal lines
    lines = Union(lines, Rect(320 - hw, 0, 320 + hw, 480));                      // halfway line
    lines = Union(lines, Ring(320, 240, 58, hw));                                // centre circle
    // Boxes are built per side. Line centres sit at depth, y0 and y1, each 2 × hw wide; the
    // goal-line side stays open onto the touch line. The left penalty area is centred on x 100, y
    // 75 and y 405.
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        auto box = [&](double depth, double y0, double y1) {
            const double gx = left ? 0 : 640, inner = left ? depth : 640 - depth;
            const Shape outer = Rect(std::min(gx, inner) - (left ? 0 : hw), y0 - hw,
                                     std::max(gx, inner) + (left ? hw : 0), y1 + hw);
            const Shape hole = Rect(std::min(gx, inner) + (left ? 0 : hw), y0 + hw,
                                    std::max(gx, inner) - (left ? hw : 0), y1 - hw);
            return Subtract(outer, hole);
        };
        lines = Union(lines, box(100, 75, 405));  // penalty area
        lines = Union(lines, box(34, 165, 315));  // goal area
        // Penalty spots sit 67 from each goal line. The ring of radius 58 around each is clipped
        // to the pitch side of its penalty area's line, x > 100 + hw on the left and x < 540 − hw
        // on the right.
        const double spot = left ? 67 : 573;
        const Shape arc = Ring(spot, 240, 58, hw);
        lines = Union(lines,
                      left ? Intersect(arc, Rect(100 + hw, 0, 200, 480)) : Intersect(arc, Rect(440, 0, 540 - hw, 480)));
        for (double cy : {0.0, 480.0}) {
            const double cx = left ? 0 : 640;
            // A corner arc of radius 10 sits at each of the four corners, clipped to a 24-pixel
            // square there; the canvas edge cuts the rest.
            lines = Union(lines, Intersect(Ring(cx, cy, 10, hw), Rect(cx - 12, cy - 12, cx + 12, cy + 12)));
        }
    }
    c.Paint(lines, kLine, 0.92);
    for (double x : {67.0, 320.0, 573.0}) c.Paint(Circle(x, 240, x == 320 ? 3 : 2.4), kLine, 0.95);

    // The goals: the net's shade inside the mouth and the two posts at y 210 and 270.
    for (double gx : {0.0, 640.0}) {
        // in is +1 at the left goal and −1 at the right. The net shade reaches 7 pixels into the
        // pitch between posts 210 and 270, and the posts sit 2 pixels in.
        const double in = gx == 0 ? 1 : -1;
        c.Paint(Rect(std::min(gx, gx + in * 7), 210, std::max(gx, gx + in * 7), 270), Hex(0x000000), 0.22);
        for (double py : {210.0, 270.0}) {
            c.Paint(Circle(gx + in * 2, py, 3.2), Hex(0x202020), 0.5);
            c.Paint(Circle(gx + in * 2, py, 2.4), Hex(0xFFFFFF));
        }
    }
    return c.ToBitmap();
}

Bitmap DrawTitle() {
    Canvas c(640, 480, Hex(0x000000));
    VerticalGradient(c, {{0.0, Hex(0x050A1E)}, {0.42, Hex(0x14306E)}, {0.62, Hex(0x1E4A8C)}, {1.0, Hex(0x0A1A36)}});
    // Stars over the stadium.
    Rng rng(2024);
    for (int i = 0; i < 90; ++i) {
        const double x = rng.Range(0, 640), y = rng.Range(0, 150), r = rng.Range(0.4, 1.1);
        c.Paint(Circle(x, y, r), Hex(0xFFFFFF), rng.Range(0.25, 0.8));
    }
    // The stands: an upper tier with its roof, a lower tier, and the crowd's colours.
    const double roof = 212, tier = 262, front = 300;
    c.Paint(Polygon({{0, roof + 12},
                     {120, roof - 4},
                     {320, roof - 10},
                     {520, roof - 4},
                     {640, roof + 12},
                     {640, front},
                     {0, front}}),
            Hex(0x101626));
    c.Paint(Polyline({{0, roof + 12}, {120, roof - 4}, {320, roof - 10}, {520, roof - 4}, {640, roof + 12}}, 1.6),
            Hex(0x7088B0), 0.8);
    c.Paint(Rect(0, tier - 2, 640, tier + 1), Hex(0x2A3550));
    const Rgb scarves[] = {Hex(0xD22630), Hex(0xFFFFFF), Hex(0xFFD200), Hex(0x3C78D8), Hex(0x40B050)};
    for (int i = 0; i < 2600; ++i) {
        const double x = rng.Range(0, 640);
        // The crowd's top edge is higher within 200 pixels of the centre, where the roof rises.
        const double top = (std::abs(x - 320) < 200 ? roof - 4 : roof + 8) + 6;
        const double y = rng.Range(top, front - 2);
        // depth runs from 0 at the back to 1 at the front, so front dots are larger (up to 1.3)
        // and more opaque (up to 0.7).
        const double depth = (y - top) / (front - top);
        // One dot in five takes a scarf colour. That case draws twice more, so the number of draws
        // per dot varies.
        const Rgb col = rng.Int(5) == 0 ? scarves[rng.Int(5)] : Mix(Hex(0x3A4458), Hex(0xC8B8A0), rng.Real());
        c.Paint(Circle(x, y, 0.7 + depth * 0.6), col, 0.25 + 0.45 * depth);
    }
    // Floodlight towers with their glow and beams.
    for (double tx : {58.0, 582.0}) {
        c.Paint(Polygon({{tx - 3, 250}, {tx + 3, 250}, {tx + 1.5, 60}, {tx - 1.5, 60}}), Hex(0x1A2030));
        c.Paint(RoundRect(tx - 22, 40, tx + 22, 64, 3), Hex(0x2A3142));
        for (int gy = 0; gy < 3; ++gy)
            for (int gx = 0; gx < 6; ++gx) c.Paint(Circle(tx - 17.5 + gx * 7, 46 + gy * 7, 2.4), Hex(0xFFFCE8));
        c.Glow(tx, 52, 150, Hex(0xFFF2C8), 0.55, 2.6);
        const double dir = tx < 320 ? 1 : -1;
        // dir points each beam toward the middle, with the left tower's beam toward +x.
        c.Paint(Polygon({{tx, 56}, {tx + dir * 330, 470}, {tx + dir * 170, 480}}), Hex(0xFFF6DC), 0.05);
    }
    // The pitch in perspective, looking along the halfway line.
    const double vx = 320, vy = 150;
    c.Paint(Polygon({{0, front}, {640, front}, {640, 480}, {0, 480}}), [&](double x, double y) {
        // Bands across the pitch, narrowing with distance.
        const double depth = 400.0 / (y - vy);
        const int band = static_cast<int>(std::floor(depth * 2.2));
        double k = band % 2 == 0 ? 1.06 : 0.94;
        k *= 0.92 + 0.1 * Fbm(x / 30.0, y / 12.0, 5, 3);
        // Brightness falls to 0.7 at the stand edge (y 300) and is full at the bottom.
        k *= 0.7 + 0.3 * (y - front) / (480 - front);
        return Scale(Hex(0x2F8A38), k);
    });
    const double lw = 1.4;
    c.Paint(Polyline({{vx, front}, {vx, 480}}, lw), kLine, 0.85);
    c.Paint(Polyline({{0, front + 6}, {640, front + 6}}, lw * 0.8), kLine, 0.6);
    // The centre circle seen in perspective is a thin ellipse ring, 3 pixels wide at the sides and
    // 1.8 at the top and bottom.
    c.Paint(Subtract(Ellipse(vx, 404, 170, 52), Ellipse(vx, 404, 167, 50.2)), kLine, 0.8);
    c.Paint(Ellipse(vx, 404, 4, 1.8), kLine);
    c.Map([](int x, int y, Rgb p) {
        const double d = std::hypot((x - 320) / 400.0, (y - 240) / 330.0);
        // The vignette darkens beyond 0.55 of the elliptical distance; the corner (0,0) has d ≈
        // 1.08, which scales it to about 0.81.
        return Scale(p, 1.0 - 0.35 * std::max(0.0, d - 0.55));
    });

    // The title.
    const Shape title = CentredText("Quillomar 2", 320, 168, Style(62, 5.2, 0.9, 0.14));
    // The glow goes first so the lettering covers it. Top 100 and bottom 174 enclose the 62-pixel
    // capitals on baseline 168, with 6 pixels to spare either side.
    c.Glow(320, 140, 260, Hex(0x3C6EC8), 0.35, 1.5);
    GoldTitle(c, title, 168 - 62 - 6, 168 + 6, 3.2);
    RimmedText(c, CentredText("FOOTBALL CLUB MANAGER", 320, 205, Style(13, 1.3, 2.0)), Hex(0xE8F0FF), 1.6,
               Hex(0x061026), 0.8);
    c.Paint(Rect(150, 184, 490, 185.5), Hex(0xFFD65A), 0.8);
    DrawBall(c, 548, 430, 17, true);
    return c.ToBitmap();
}

Bitmap DrawClubHouse() {
    Canvas c(660, 461, Hex(0x000000));
    VerticalGradient(c, {{0.0, Hex(0x0B1E3C)}, {0.6, Hex(0x133A5E)}, {1.0, Hex(0x0E2A46)}});
    Sheen(c, 0.10, 3);
    PitchWatermark(c, 240, 6, 652, 398, Hex(0xBFE0FF), 0.10);
    // Left column: the club and the two divisions.
    Panel(c, 6, 8, 238, 400, Hex(0x06122A), 0.55);
    Plate(c, 32, 48, 222, 86);   // club name and emblem
    Plate(c, 62, 92, 236, 122);  // money
    // Each division block holds ten emblem frames in a 5 × 2 grid, 40 apart across and 32 down.
    // Example: the top block's n = 7 is centred at (120, 220).
    for (int div = 0; div < 2; ++div) {
        const double top = div == 0 ? 130 : 258;
        c.Paint(RoundRect(20, top, 226, top + 112, 8), Hex(0x000814), 0.35);
        c.Paint(Rect(36, top + 36, 210, top + 37.2), Hex(0x8EC5FF), 0.35);
        for (int n = 0; n < 10; ++n) {
            const double ex = 32 + 40 * (n % 5) + 8, ey = (div == 0 ? 180 : 316) + 32 * (n / 5) + 8;
            c.Paint(RoundRect(ex - 12, ey - 12, ex + 12, ey + 12, 4), Hex(0x02060E), 0.55);
            c.Paint(Subtract(RoundRect(ex - 12, ey - 12, ex + 12, ey + 12, 4),
                             RoundRect(ex - 11, ey - 11, ex + 11, ey + 11, 3)),
                    Hex(0x8EC5FF), 0.3);
        }
    }
    DrawBall(c, 560, 70, 44, false);
    // Bottom bar behind the buttons and the watch switch.
    c.Paint(Rect(0, 404, 660, 461), [](double, double y) { return Mix(Hex(0xE4E8DC), Hex(0xB8C2B0), (y - 404) / 57); });
    c.Paint(Rect(0, 404, 660, 406), Hex(0xFFD65A), 0.9);
    return c.ToBitmap();
}

Bitmap DrawSaveRoom() {
    Canvas c(700, 520, Hex(0x000000));
    VerticalGradient(c, {{0.0, Hex(0x111A2C)}, {0.5, Hex(0x22324E)}, {1.0, Hex(0x0E1624)}});
    Sheen(c, 0.12, 9);
    // A fine grid like a filing board.
    c.Map([](int x, int y, Rgb p) { return (x % 20 == 0 || y % 20 == 0) ? Scale(p, 1.12) : p; });
    // Spots behind the two club emblems and a glow behind the list.
    for (double cx : {108.5, 596.5}) {
        // Spots sit at x 108.5 and 596.5, with a ring of radius 66 around each.
        c.Glow(cx, 108, 110, Hex(0x5A8CD8), 0.35, 1.6);
        c.Paint(Ring(cx, 108, 66, 1.2), Hex(0xA8C8E8), 0.35);
    }
    c.Glow(354, 150, 220, Hex(0x3C6EC8), 0.22, 1.4);
    Panel(c, 226, 36, 482, 294, Hex(0x050A14), 0.45);
    RimmedText(c, CentredText("SAVE DATA", 354, 26, Style(15, 1.5, 2)), Hex(0xD8E4F4), 1.5, Hex(0x000000), 0.6);
    c.Paint(Rect(250, 300, 450, 301.2), Hex(0xFFD65A), 0.6);
    return c.ToBitmap();
}

Bitmap DrawStudio() {
    Canvas c(640, 480, Hex(0x000000));
    // The floor at 329 limits the globe to the wall above the floor band painted below.
    StudioBackdrop(c, 1.0, 329);
    // The title band at the top, where the page title is written in white.
    c.Paint(
        Rect(0, 0, 640, 40), [](double, double y) { return Mix(Hex(0x030A1E), Hex(0x0A2050), y / 40); }, 0.85);
    c.Paint(Rect(0, 40, 640, 42), Hex(0x39B8FF), 0.9);
    c.Paint(TextShape("Q2 NEWS", 10, 28, Style(14, 1.6, 1.0, 0.12)), Hex(0xFFD65A));
    // The floor line behind the desk and the lower third.
    c.Paint(Rect(0, 330, 640, 360), [](double, double y) { return Mix(Hex(0x0A2452), Hex(0x061634), (y - 330) / 30); });
    c.Paint(Rect(0, 329, 640, 331), Hex(0x8FC4FF), 0.5);
    c.Paint(Rect(0, 358, 640, 360), Hex(0x39B8FF), 0.9);
    return c.ToBitmap();
}

Bitmap DrawCaster() {
    Canvas c(162, 122, Hex(0x000000));
    StudioBackdrop(c, 0.4, 122);
    // The offsets place frame point (175, 38) at canvas (81, 8); the desk is omitted.
    Presenter(c, 0.78, 81 - 175 * 0.78, 8 - 38 * 0.78, false);
    // A 2-pixel border is the last layer, over the figure's edges.
    c.Paint(Subtract(Rect(0, 0, 162, 122), Rect(2, 2, 160, 120)), Hex(0x39B8FF), 0.9);
    return c.ToBitmap();
}

Bitmap DrawCasterLarge() {
    // Painted over the studio blue so that the edges blend toward the news backdrop;
    // whatever the figure does not cover becomes the key colour.
    Canvas c(350, 262, Hex(0x1B4F9A));
    Presenter(c, 1.0, 0, 0, true);
    Bitmap bmp = c.ToBitmap();
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            // Only Paint raises coverage, and the canvas fill adds none, so pixels less than half
            // covered by the figure become kCasterKey.
            if (c.Cover(x, y) < 0.5) {
                bmp.SetPixel(x, y, kCasterKey);
            } else if (bmp.Pixel(x, y) == kCasterKey) {
                bmp.SetPixel(x, y, RGBColor(254, 0, 254));  // never the key inside the figure
            }
        }
    return bmp;
}

Bitmap DrawMarket() {
    Canvas c(660, 461, Hex(0x000000));
    VerticalGradient(c, {{0.0, Hex(0x0C2A26)}, {0.55, Hex(0x14463C)}, {1.0, Hex(0x0A2420)}});
    Sheen(c, 0.10, 5);
    // Exchange arrows as a watermark.
    for (int i = 0; i < 2; ++i) {
        // The first arrow, at y 300, points right; the second, at y 356, points left. Each head's
        // tip lies 8 pixels past x1.
        const double y = 300 + i * 56, dir = i == 0 ? 1 : -1;
        const double x0 = dir > 0 ? 570 : 650, x1 = dir > 0 ? 650 : 570;
        c.Paint(Polyline({{x0, y}, {x1, y}}, 5), Hex(0xBFF0D8), 0.12);
        c.Paint(Polygon({{x1 + dir * 8, y}, {x1 - dir * 12, y - 16}, {x1 - dir * 12, y + 16}}), Hex(0xBFF0D8), 0.12);
    }
    // Light strip for the heading of the upper list.
    c.Paint(Rect(200, 0, 660, 17), Mix(kCream, Hex(0xFFFFFF), 0.4));
    c.Paint(Rect(200, 17, 660, 18.5), Hex(0x7A9A8C));
    // Left column: money on the dark, then the filter box on a light plate.
    Panel(c, 4, 4, 200, 196, Hex(0x02120E), 0.45);
    Plate(c, 4, 206, 202, 414);
    // The bottom bar's gradient runs over its 43 rows, 418..461.
    c.Paint(Rect(0, 418, 660, 461), [](double, double y) { return Mix(Hex(0x0A1E1A), Hex(0x051210), (y - 418) / 43); });
    c.Paint(Rect(0, 418, 660, 419.5), Hex(0xFFD65A), 0.8);
    c.Paint(CentredText("TRANSFER MARKET", 440, 445, Style(13, 1.4, 1.8)), Hex(0xFFD65A), 0.9);
    return c.ToBitmap();
}
