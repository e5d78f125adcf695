#pragma once
// Music drawn on a printed page in twips (1440 to the inch, y downward, origin at the top left of
// the printable area), from lines, filled boxes, circles and ellipses. Every glyph takes an
// anchor in twips and leaves the line width at 2.
#include "platform/canvas.h"

#include <QString>
#include <optional>

namespace tonmarra {

// A note on a five-line staff is placed by a code: 6 the top line, 14 the bottom line, odd codes
// the spaces, 0..5 above the staff and 15..20 below it. One code step is this many twips.
inline constexpr int kCodeStep = 90;
inline constexpr int kStaffWidth = 9600;

// Margins `set_up_printer_page` reports.
struct PageMargins {
    int top = 500;
    int left = 500;
};
// Font "ARIAL" bold 12 point in black, text position (500, 200), solid black fill, line width 2.
PageMargins set_up_printer_page(Canvas& printer);
// Two lines at `x` from the current y: `print_string`, then the program's credit line.
void print_footer(Canvas& printer, int x);

// Five lines 180 apart from the top line `y`, from `x` to `x` + 9600, closed by a bar at each end.
void print_staff(Canvas& printer, int y, int x);
// y: the staff's top line; x: staff left + 30.
void print_treble_clef(Canvas& printer, int y, int x);
// y: the staff's top line; x: staff left + 75. Moves the caller's staff top 15 twips down, which
// the key signature and the fingering of a bass staff rely on.
void print_bass_clef(Canvas& printer, int& y, int x);

// Top-left reference points of the accidentals (the sharp and flat are the theory glyphs).
void print_natural(Canvas& printer, double x, double y);
void print_double_sharp(Canvas& printer, double x, double y);
// A finger "1".."5" in bold Arial, centred on x and standing on y + 90 (y is the top of the
// 90-twip box the fingering is laid out for); other text draws nothing. Keeps the page's font.
inline constexpr double kFingerDigitPoints = 9;
void print_finger_digit(Canvas& printer, double x, double y, const QString& digit);
void print_finger_digit(Canvas& printer, double x, double y, int digit);

// The random code of a fun-paper note for a user level (0..3) and clef.
int funPaperCode(int userLevel, bool bass);

// A note of `duration` 1, 2, 4 or 8 at staff code `code` (-1: a random fun-paper code for the
// current user level), centred at x and at y = code * 90 + baseY + offset + 90, with its stem,
// ledger lines and accidental ("#", "b", "n", "x", "*" natural then sharp, anything else none).
// The stem goes up (right of the head) or down (left of it) as `stemUp` says, else by the
// note's own place on the staff. Returns the y of the note's centre.
int print_note(Canvas& printer, int baseY, int x, int duration, int code, const QString& accidental,
               bool bass, int offset, std::optional<bool> stemUp = std::nullopt);
inline constexpr int kPrintStemLength = 600;

// The key signature of a scale name; x is staff left + 30, y the staff top as the caller holds it
// (after the bass clef's shift on a bass staff).
void print_key_signature(Canvas& printer, const QString& scaleName, bool bass, int x, int y);

} // namespace tonmarra
