#pragma once
#include "notation/pitch.h"
#include "platform/canvas.h"

#include <QPainterPath>
#include <vector>

namespace tonmarra {

// Treble and bass clefs shaped like those of printed music, as filled outlines of cubic curves.
// Units are staff spaces, y grows downward and y 0 is the clef's own line: the G line for the
// treble clef (the curl winds around it), the F line for the bass clef (its head sits on it and
// its dots stand either side of it).
struct EngravedClefShape {
    QPainterPath body;              // winding fill: the stroke crosses itself
    std::vector<QPainterPath> dots; // the bass clef's two dots
};
const EngravedClefShape& engravedClefShape(Clef clef);

// Fills the clef into `box` (the canvas's logical units, y downward) with its own line at `lineY`:
// stretched across the box's width and scaled upright as far as the box allows on both sides of
// the line. `shown` (0..1) is the share of the body drawn, the treble clef growing from its foot
// and the bass clef from its top; the bass clef's dots only `withDots`.
void fillEngravedClef(Canvas& canvas, Clef clef, const QRectF& box, double lineY, QColor colour,
                      double shown = 1, bool withDots = true);

} // namespace tonmarra
