#pragma once
// The scale display's own glyphs, in its logical (0, 0)-(9600, 7200): clefs, the natural and
// double sharp beside the key signature's sharp and flat, and the fingering digits drawn as
// strokes. Each takes the anchor the display computes for it; colours are left as found.
#include "platform/canvas.h"

namespace tonmarra {

// Top line of the staff at `top`; the bass clef draws 15 lower, as its callers account for.
void drawScaleTrebleClef(Canvas& canvas, double left, double top);
void drawScaleBassClef(Canvas& canvas, double left, double top);
void drawScaleNatural(Canvas& canvas, double x, double y);
void drawScaleDoubleSharp(Canvas& canvas, double x, double y);
// A digit 1..5 centred on x with its top at y; any other digit draws nothing.
void drawFingerDigit(Canvas& canvas, double x, double y, int digit);

} // namespace tonmarra
