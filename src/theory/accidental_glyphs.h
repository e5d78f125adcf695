#pragma once
// The sharp and flat glyphs of the scale display (thin strokes, logical (0, 0)-(9600, 7200)) and
// of the printed sheets (twips). Each takes the glyph's own reference point, not the note's
// centre: one step above the note for a sharp, three for a flat. The pen width each glyph
// needs is set for it and put back afterwards; colours are left alone.
#include "platform/canvas.h"

namespace tonmarra {

void drawScaleSharp(Canvas& canvas, double x, double y);
void drawScaleFlat(Canvas& canvas, double x, double y);

void print_sharp(Canvas& printer, double x, double y);
void print_flat(Canvas& printer, double x, double y);

} // namespace tonmarra
