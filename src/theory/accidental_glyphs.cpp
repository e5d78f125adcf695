#include "theory/accidental_glyphs.h"

#include <array>

namespace tonmarra {

namespace {

// The printed sharp draws every other stroke of the scale display's, thicker.
constexpr std::array<SharpStroke, 6> kPrintSharpBars{{
    {15, -45},
    {30, -30},
    {45, -15},
    {195, 135},
    {210, 150},
    {225, 165},
}};

} // namespace

void drawScaleSharp(Canvas& c, double x, double y) {
    ScopedPenWidth pen(c, 1);
    for (const SharpStroke& s : kScaleSharpBars)
        c.line(x, y + s.a, x + 165, y + s.b);
    c.line(x + 30, y - 75, x + 30, y + 285);
    c.line(x + 120, y - 105, x + 120, y + 255);
}

void drawScaleFlat(Canvas& c, double x, double y) {
    ScopedPenWidth pen(c, 1);
    const double A = x + 105, C = y + 140;
    c.line(A - 120, C - 162, A - 120, C + 228);
    c.line(A - 120, C + 234, A - 60, C + 198);
    c.line(A - 60, C + 198, A - 12, C + 114);
    c.line(A - 19, C + 114, A - 48, C + 54);
    c.line(A - 48, C + 54, A - 84, C + 54);
    c.line(A - 84, C + 54, A - 120, C + 80);
}

void print_sharp(Canvas& p, double x, double y) {
    ScopedPenWidth pen(p, 3);
    for (const SharpStroke& s : kPrintSharpBars)
        p.line(x, y + s.a, x + 150, y + s.b);
    p.drawWidth = 2;
    p.line(x + 30, y - 75, x + 30, y + 285);
    p.line(x + 120, y - 105, x + 120, y + 255);
}

void print_flat(Canvas& p, double x, double y) {
    ScopedPenWidth pen(p, 2);
    p.line(x - 15, y - 22, x - 15, y + 368);
    p.line(x - 15, y + 374, x + 45, y + 338);
    p.line(x + 51, y + 332, x + 93, y + 254);
    p.line(x + 93, y + 248, x + 57, y + 194);
    p.line(x + 57, y + 194, x + 21, y + 194);
    p.line(x + 21, y + 194, x - 15, y + 212);
}

} // namespace tonmarra
