#include "theory/scale_glyphs.h"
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
    const bool fill = c.fillSolid;
    c.fillSolid = true;
    c.circle(L + 30, T + 825, 22);
    c.fillSolid = fill;
    const Segment strokes[] = {
        {L + 30, T + 825, L + 90, T + 900},   {L + 150, T + 825, L + 90, T + 900},
        {L + 150, T + 825, L + 150, T - 225}, {L + 255, T, L + 150, T - 225},
        {L + 255, T, L + 150, T + 180},       {L + 29, T + 450, L + 150, T + 180},
        {L + 29, T + 450, L + 150, T + 720},  {L + 255, T + 540, L + 150, T + 720},
        {L + 255, T + 540, L + 150, T + 360}, {L + 90, T + 450, L + 150, T + 360},
    };
    for (const Segment& s : strokes)
        c.line(s.x1, s.y1, s.x2, s.y2);
}

void drawScaleBassClef(Canvas& c, double L, double T) {
    ScopedPenWidth pen(c, 2);
    T += 15;
    const bool fill = c.fillSolid;
    c.fillSolid = true;
    c.circle(L - 15, T + 150, 22);
    const Segment strokes[] = {
        {L - 15, T + 150, L + 75, T},        {L + 180, T, L + 75, T},
        {L + 180, T, L + 240, T + 150},      {L + 150, T + 375, L + 240, T + 150},
        {L + 150, T + 375, L - 15, T + 555},
    };
    for (const Segment& s : strokes)
        c.line(s.x1, s.y1, s.x2, s.y2);
    c.circle(L + 300, T + 75, 15);
    c.circle(L + 300, T + 225, 15);
    c.fillSolid = fill;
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
