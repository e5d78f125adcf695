#pragma once
// The sharp and flat glyphs of the scale display (thin strokes, logical (0, 0)-(9600, 7200)) and
// of the printed sheets (twips). Each takes the glyph's own reference point, not the note's
// centre: one step above the note for a sharp, three for a flat. The pen width each glyph
// needs is set for it and put back afterwards; colours are left alone.
#include "platform/canvas.h"

#include <array>

namespace tonmarra {

// One short stroke of a sharp's rising bars: from (x, y + a) to (x + length, y + b).
struct SharpStroke {
    int a, b;
};
// The two rising bars of the scale display's sharp; its natural draws the same strokes, narrowed
// to run between its two verticals.
inline constexpr std::array<SharpStroke, 10> kScaleSharpBars{{
    {15, -45},
    {23, -37},
    {30, -30},
    {38, -22},
    {45, -15},
    {195, 135},
    {203, 143},
    {210, 150},
    {218, 158},
    {225, 165},
}};

void drawScaleSharp(Canvas& canvas, double x, double y);
void drawScaleFlat(Canvas& canvas, double x, double y);

void print_sharp(Canvas& printer, double x, double y);
void print_flat(Canvas& printer, double x, double y);

} // namespace tonmarra
