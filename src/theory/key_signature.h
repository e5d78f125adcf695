#pragma once
// Key signatures: how many sharps or flats a key has, and where they stand on a treble or bass
// staff, drawn in the drill scale, the scale display's scale or in printer twips.
#include "platform/canvas.h"

#include <QChar>
#include <QString>
#include <vector>

namespace tonmarra {

// A key named as "C", "G", "F#", "Bb" (major) or "A m", "E m", "F#m", "Bbm" (minor). Longer names
// ("C mM") are decided by their first three characters.
struct KeySignature {
    bool sharps = true; // false: flats
    int count = 0;      // 0..7 sharps or 0..6 flats
    bool operator==(const KeySignature&) const = default;
};
KeySignature keySignatureOf(const QString& name);

// One accidental of a signature: its letter and its staff step, counted downward from the top
// line of the treble staff (F5 = 0, negative above).
struct KeySignatureMark {
    QChar letter;
    bool sharp = true;
    int step = 0;
    bool operator==(const KeySignatureMark&) const = default;
};
// The accidentals in the order they are drawn.
std::vector<KeySignatureMark> keySignatureMarks(const QString& name);

// Minor keys held as "Em" are named "E m" for the decision; majors and longer names stay.
QString drillKeyName(const QString& name, bool majorMode);

// Where the k-th accidental (k from 1) goes in a variant, for the top treble line at y0. Every
// variant's glyph takes a point of its own, so sharps and flats of one step differ in y.
struct MarkPoint {
    int x = 0, y = 0;
    bool operator==(const MarkPoint&) const = default;
};
MarkPoint drillMarkPoint(const KeySignatureMark& mark, int k, bool bass, int x0, int y0);
MarkPoint screenMarkPoint(const KeySignatureMark& mark, int k, bool bass, int x0, int y0);

// The key signature drill's variant, drawn with drawSharp and drawFlat in the palette colour
// `colour` (left as the fore colour).
void drawDrillKeySignature(Canvas& surface, const QString& name, bool bass, int x0, int y0, int colour,
                           bool majorMode);
// The scale display's variant, with its own thin glyphs, in the palette colour `colour`.
void drawScreenKeySignature(Canvas& surface, const QString& name, bool bass, int x0, int y0, int colour);
// The printed sheets' variant on a page in twips, in whatever colour the page has.
void printKeySignature(Canvas& printer, const QString& name, bool bass, int x0, int y0);

} // namespace tonmarra
