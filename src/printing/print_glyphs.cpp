#include "printing/print_glyphs.h"

#include "notation/staff_painter.h"
#include "notation/stems.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "theory/accidental_glyphs.h"
#include "theory/key_signature.h"

#include <QFontMetricsF>
#include <array>

namespace tonmarra {

namespace {

constexpr int kDefaultWidth = 2;

// The rising bars of the sharp and the natural: (d1, d2) pairs below the reference point.
constexpr std::array<std::array<int, 2>, 6> kBars{
    {{15, -45}, {30, -30}, {45, -15}, {195, 135}, {210, 150}, {225, 165}}};

// Ledger lines of each code, relative to the note's centre; kNone marks an empty slot.
constexpr int kNone = 99;
constexpr std::array<std::array<int, 3>, 21> kLedgers{{
    {0, 180, 360},      // 0
    {90, 270, kNone},   // 1
    {0, 180, kNone},    // 2
    {90, kNone, kNone}, // 3
    {0, kNone, kNone},  // 4
    {kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone},
    {kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone},
    {kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}, // 5..15
    {0, kNone, kNone},                                                   // 16
    {-90, kNone, kNone},                                                 // 17
    {0, -180, kNone},                                                    // 18
    {-90, -270, kNone},                                                  // 19
    {0, -180, -360},                                                     // 20
}};

struct CodeRange {
    int low, high;
};
// Per user level: treble, bass.
constexpr std::array<std::array<CodeRange, 2>, 4> kFunRanges{{
    {{{12, 16}, {7, 11}}},
    {{{9, 16}, {4, 11}}},
    {{{4, 16}, {4, 16}}},
    {{{0, 20}, {0, 20}}},
}};

} // namespace

PageMargins set_up_printer_page(Canvas& p) {
    p.setFont(QStringLiteral("ARIAL"), 12, true);
    p.foreColour = Qt::black;
    p.currentX = 500;
    p.currentY = 200;
    p.fillSolid = true;
    p.fillColour = Qt::black;
    p.drawWidth = kDefaultWidth;
    return {};
}

void print_footer(Canvas& p, int x) {
    p.currentX = x;
    p.print(appState().print_string);
    p.currentX = x;
    p.print(QStringLiteral("Printed using \"A Tonmarra\""));
}

void print_staff(Canvas& p, int y, int x) {
    // Every staff of a page alike, whatever a glyph drawn before it left behind.
    p.drawWidth = kDefaultWidth;
    for (int line = 0; line < 5; ++line)
        p.line(x, y + 180 * line, x + kStaffWidth, y + 180 * line);
    p.line(x, y, x, y + 720);
    p.line(x + kStaffWidth, y, x + kStaffWidth, y + 720);
}

void print_treble_clef(Canvas& p, int y, int x) {
    drawPageTrebleClef(p, x, y, 4);
    p.drawWidth = kDefaultWidth;
}

void print_bass_clef(Canvas& p, int& y, int x) {
    drawPageBassClef(p, x, y, 4);
    y += 15;
    p.drawWidth = kDefaultWidth;
}

void print_natural(Canvas& p, double x, double y) {
    p.drawWidth = 3;
    for (const auto& bar : kBars)
        p.line(x + 30, y + bar[0], x + 120, y + bar[1]);
    p.drawWidth = kDefaultWidth;
    p.line(x + 30, y - 75, x + 30, y + 195);
    p.line(x + 120, y - 30, x + 120, y + 255);
}

void print_double_sharp(Canvas& p, double x, double y) {
    p.drawWidth = kDefaultWidth;
    p.line(x + 15, y, x + 135, y + 180);
    p.line(x + 135, y, x + 15, y + 180);
    for (const auto& [dx, dy] : {std::pair{0, 0}, {120, 0}, {0, 150}, {120, 150}})
        p.filledBox(x + dx, y + dy, x + dx + 30, y + dy + 30, Qt::black);
}

void print_finger_digit(Canvas& p, double x, double y, const QString& digit) {
    if (digit.size() != 1 || digit[0] < QLatin1Char('1') || digit[0] > QLatin1Char('5')) return;
    // Printed figures in a real font: drawn strokes this small read 5, 3 and 2 as S, E and Z.
    const QFont pageFont = p.font;
    p.setFont(QStringLiteral("Arial"), kFingerDigitPoints, true);
    // The figure stands on the bottom of the old 90-twip box and grows upward from it.
    const QFontMetricsF metrics(p.font);
    const double ascent = p.textHeight(digit) * metrics.ascent() / metrics.height();
    p.currentX = x - p.textWidth(digit) / 2;
    p.currentY = y + 90 - ascent;
    p.print(digit, false);
    p.font = pageFont;
}

void print_finger_digit(Canvas& p, double x, double y, int digit) {
    print_finger_digit(p, x, y, QString::number(digit));
}

int funPaperCode(int userLevel, bool bass) {
    const CodeRange r = kFunRanges[std::size_t(std::clamp(userLevel, 0, 3))][bass ? 1 : 0];
    return r.low + int(random().rnd() * (r.high - r.low + 1));
}

int print_note(Canvas& p, int baseY, int x, int duration, int code, const QString& accidental, bool bass,
               int offset, std::optional<bool> up) {
    if (code == -1) code = funPaperCode(appState().user_level, bass);
    const int Y = code * kCodeStep + baseY + offset + kCodeStep;

    int half = 143; // ledger half-width
    if (duration == 1) {
        p.fillColour = Qt::black;
        p.circle(x, Y, 150, {}, 0.5);
        p.fillColour = Qt::white;
        p.circle(x, Y, 75, {}, 0.75);
        p.fillColour = Qt::black;
        half = 210;
    } else if (duration == 2) {
        p.fillColour = Qt::white;
        p.fillSolid = false;
        p.circle(x, Y, 90, {}, 0.9);
        p.fillColour = Qt::black;
        p.fillSolid = true;
    } else {
        p.circle(x, Y, 90, {}, 0.9);
    }

    if (duration != 1) {
        if (up.value_or(stemUp(code)))
            p.line(x + 90, Y, x + 90, Y - kPrintStemLength);
        else
            p.line(x - 90, Y, x - 90, Y + kPrintStemLength);
    }

    if (code >= 0 && code < int(kLedgers.size())) {
        for (int d : kLedgers[std::size_t(code)])
            if (d != kNone) p.line(x - half - 15, Y + d, x + half - 15, Y + d);
    }

    const double ax = x - 270;
    if (accidental == QLatin1String("#")) {
        print_sharp(p, ax, Y - 90);
    } else if (accidental == QLatin1String("b")) {
        print_flat(p, ax, Y - 270);
    } else if (accidental == QLatin1String("n")) {
        print_natural(p, ax, Y - 90);
    } else if (accidental == QLatin1String("x")) {
        print_double_sharp(p, ax, Y - 90);
    } else if (accidental == QLatin1String("*")) {
        print_sharp(p, ax, Y - 90);
        print_natural(p, x - 450, Y - 90);
    }
    p.drawWidth = kDefaultWidth;
    return Y;
}

void print_key_signature(Canvas& p, const QString& scaleName, bool bass, int x, int y) {
    printKeySignature(p, scaleName, bass, x, y);
    p.drawWidth = kDefaultWidth;
}

} // namespace tonmarra
