#include "theory/scale_glyphs.h"
#include "notation/staff_painter.h"
#include "theory/accidental_glyphs.h"

#include <array>
#include <vector>

namespace tonmarra {

namespace {

struct Segment {
    double x1, y1, x2, y2;
};

// Digit strokes relative to (x, y): the bars are 90 wide, the digit 90 high.
constexpr Segment kTop{-45, 0, 45, 0}, kMiddle{-45, 45, 45, 45}, kBottom{-45, 90, 45, 90};
constexpr Segment kUpperRight{45, 0, 45, 45}, kLowerRight{45, 45, 45, 90};
constexpr Segment kUpperLeft{-45, 0, -45, 45}, kLowerLeft{-45, 45, -45, 90};

} // namespace

void drawScaleTrebleClef(Canvas& c, double L, double T) {
    ScopedPenWidth pen(c, 2);
    drawPageTrebleClef(c, L, T, 2);
}

void drawScaleBassClef(Canvas& c, double L, double T) {
    ScopedPenWidth pen(c, 2);
    drawPageBassClef(c, L, T, 2);
}

void drawScaleNatural(Canvas& c, double x, double y) {
    ScopedPenWidth pen(c, 1);
    for (const SharpStroke& s : kScaleSharpBars)
        c.line(x + 30, y + s.a, x + 120, y + s.b);
    c.line(x + 30, y - 75, x + 30, y + 195);
    c.line(x + 120, y - 30, x + 120, y + 255);
}

void drawScaleDoubleSharp(Canvas& c, double x, double y) {
    ScopedPenWidth pen(c, 1);
    c.line(x + 15, y, x + 135, y + 180);
    c.line(x + 135, y, x + 15, y + 180);
    const std::array<std::array<double, 2>, 4> corners{
        {{x, y}, {x + 120, y}, {x, y + 150}, {x + 120, y + 150}}};
    for (const auto& [cx, cy] : corners)
        c.filledBox(cx, cy, cx + 30, cy + 30, c.foreColour);
}

void drawFingerDigit(Canvas& c, double x, double y, int digit) {
    static const std::array<std::vector<Segment>, 5> kDigits{{
        {{0, 0, 0, 90}},
        {kTop, kUpperRight, kMiddle, kLowerLeft, kBottom},
        {kTop, kUpperRight, kMiddle, kLowerRight, kBottom},
        {kUpperLeft, kMiddle, {30, 0, 30, 90}},
        {kTop, kUpperLeft, kMiddle, kLowerRight, kBottom},
    }};
    if (digit < 1 || digit > 5) return;
    ScopedPenWidth pen(c, 2);
    for (const Segment& s : kDigits[std::size_t(digit - 1)])
        c.line(x + s.x1, y + s.y1, x + s.x2, y + s.y2);
}

} // namespace tonmarra
