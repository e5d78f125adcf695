#pragma once
#include "notation/pitch.h"
#include "platform/canvas.h"

#include <QColor>
#include <QString>

namespace tonmarra {

// Music notation drawn from plain strokes: staves, clefs, whole notes, ledger lines and accidentals,
// in two fixed logical scales. Drill scale: (0, 0)-(9600, 6690), staff space 420, staff lines at
// 1470..3150. Screen scale: (-1, 0)-(641, 479), staff space 30. y grows downward in both.

// The classic 16-colour palette; an index outside 0..15 gives black.
QColor paletteColour(int index);

// Every clef below is drawn from its strokes, or when the user chose engraved notation as a filled
// outline shaped like printed music in the same place and size.
bool engravedClefs();

// ---- drill scale; colours are palette indexes ----

void useDrillScale(Canvas& canvas);
// Five lines from `left` to `left` + width with a bar at each end; width 0 means 9585.
// Leaves the fore colour set to the staff colour.
void drawDrillStaff(Canvas& canvas, int top, int colour, int left, int width);
// steps 0 draws the whole clef, 1..8 only its first strokes (the clef indicator grows one stroke
// per right answer). Restores the fore colour and sets the pen width back to 1.
void drawDrillClef(Canvas& canvas, int top, int colour, int steps, int left, Clef clef);
// A whole note centred at (x, y) with its ledger lines and the accidental of `name`; y is the
// position from drillStaffY. Leaves the fore colour set to the line colour.
void drawDrillNote(Canvas& canvas, int x, int y, const QString& name, int inner, int outer, int line,
                   bool withBar);
// Accidentals for the note centred at (x, y), drawn to its left in the current fore colour.
void drawSharp(Canvas& canvas, int x, int y);
void drawFlat(Canvas& canvas, int x, int y);

// ---- screen scale; colours are colour values and the fore colour is left as found ----

void useScreenScale(Canvas& canvas);
void drawScreenStaff(Canvas& canvas, int top, QColor colour);
// steps as for the drill clef: treble 1..9, bass 1..8, 0 the whole clef.
void drawScreenTrebleClef(Canvas& canvas, int top, QColor colour, int steps, int left);
void drawScreenBassClef(Canvas& canvas, int top, QColor colour, int steps, int left);
// A whole note in the chord colours of the clef, optionally with its display name over it.
void drawScreenNote(Canvas& canvas, int x, int y, const QString& name, Clef clef, bool withName);

// ---- page scale (staff space 180), of printed sheets and the scale display ----

// The clefs of a staff whose top line is at `top`, in the fore colour with strokes `penWidth` wide
// and filled balls and dots; the pen width is left at `penWidth`. The bass clef stands 15 below
// the staff top (the key signature and fingering of a bass staff are laid out for that).
void drawPageTrebleClef(Canvas& canvas, double left, double top, int penWidth);
void drawPageBassClef(Canvas& canvas, double left, double top, int penWidth);

} // namespace tonmarra
