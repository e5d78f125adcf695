#include "notation/staff_painter.h"

#include "notation/engraved_clefs.h"
#include "settings/app_state.h"
#include "settings/extra_settings.h"

#include <array>
#include <span>

namespace tonmarra {

namespace {

constexpr std::array<QRgb, 16> kPalette{
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

// A clef is a list of strokes, each shown once the clef indicator has reached its step; steps 0
// means the finished clef and shows them all.
enum class Test { Above, Exactly };
enum class Shape { Line, Dot };
struct Stroke {
    Test test;
    int steps;
    int penWidth; // 0 keeps the pen width in effect
    Shape shape;
    int x1, y1, x2, y2; // offsets from (left, top); a dot is centred at (x1, y1) with radius x2
};

constexpr Stroke stroke(Test test, int steps, int width, int x1, int y1, int x2, int y2) {
    return {test, steps, width, Shape::Line, x1, y1, x2, y2};
}
constexpr Stroke dot(Test test, int steps, int width, int x, int y, int radius) {
    return {test, steps, width, Shape::Dot, x, y, radius, 0};
}
constexpr Test Above = Test::Above;
constexpr Test Exactly = Test::Exactly;

// One row per stroke: drawn when steps > n (or = n), its pen width, then its offsets from (left, top).
// clang-format off
constexpr std::array kDrillTreble{
    dot(Above, 0, 5, 112, 1875, 90),
    stroke(Above, 1, 5, 45, 1905, 255, 2115),
    stroke(Above, 1, 5, 480, 1890, 255, 2115),
    stroke(Above, 2, 6, 480, 1890, 480, -420),
    stroke(Above, 3, 5, 480, -420, 705, 0),
    stroke(Above, 3, 5, 705, 0, 480, 420),
    stroke(Above, 4, 5, 30, 1050, 480, 420),
    stroke(Above, 5, 5, 30, 1050, 480, 1680),
    stroke(Above, 6, 5, 705, 1260, 480, 1680),
    stroke(Above, 7, 5, 705, 1260, 480, 840),
    stroke(Above, 7, 5, 255, 1065, 480, 840),
};

constexpr std::array kDrillBass{
    dot(Above, 0, 0, 165, 420, 90),
    stroke(Above, 1, 5, 120, 420, 330, 30),
    stroke(Above, 2, 5, 510, 30, 330, 30),
    stroke(Above, 3, 5, 510, 30, 660, 420),
    stroke(Above, 4, 5, 480, 900, 660, 420),
    stroke(Above, 5, 5, 480, 900, 285, 1200),
    stroke(Above, 6, 5, 90, 1400, 285, 1200),
    dot(Exactly, 8, 1, 750, 210, 45),
    dot(Exactly, 8, 1, 750, 675, 45),
};

constexpr std::array kScreenTreble{
    dot(Above, 0, 0, 6, 134, 6),
    stroke(Above, 1, 5, 3, 135, 18, 151),
    stroke(Above, 1, 5, 33, 135, 18, 151),
    stroke(Above, 2, 5, 32, 135, 32, -30),
    stroke(Above, 2, 5, 33, 135, 33, -30),
    stroke(Above, 3, 5, 33, -30, 48, 0),
    stroke(Above, 3, 5, 48, 0, 33, 30),
    stroke(Above, 4, 5, 2, 75, 33, 30),
    stroke(Above, 5, 5, 2, 75, 33, 120),
    stroke(Above, 6, 5, 48, 90, 33, 120),
    stroke(Above, 7, 5, 48, 90, 33, 60),
    stroke(Exactly, 9, 5, 18, 75, 33, 60),
};

constexpr std::array kScreenBass{
    dot(Above, 0, 0, 8, 30, 5),
    stroke(Above, 1, 5, 8, 30, 22, 2),
    stroke(Above, 2, 5, 32, 2, 22, 2),
    stroke(Above, 3, 5, 32, 2, 44, 30),
    stroke(Above, 4, 5, 30, 60, 44, 30),
    stroke(Above, 5, 5, 30, 60, 16, 80),
    stroke(Above, 6, 5, 5, 98, 16, 80),
    dot(Exactly, 8, 1, 48, 15, 3),
    dot(Exactly, 8, 1, 48, 45, 3),
};

// Page scale: the pen width is the caller's, so no row sets one.
constexpr std::array kPageTreble{
    dot(Above, 0, 0, 30, 825, 22),
    stroke(Above, 0, 0, 30, 825, 90, 900),
    stroke(Above, 0, 0, 150, 825, 90, 900),
    stroke(Above, 0, 0, 150, 825, 150, -225),
    stroke(Above, 0, 0, 255, 0, 150, -225),
    stroke(Above, 0, 0, 255, 0, 150, 180),
    stroke(Above, 0, 0, 29, 450, 150, 180),
    stroke(Above, 0, 0, 29, 450, 150, 720),
    stroke(Above, 0, 0, 255, 540, 150, 720),
    stroke(Above, 0, 0, 255, 540, 150, 360),
    stroke(Above, 0, 0, 90, 450, 150, 360),
};

// Offsets from 15 below the staff top.
constexpr std::array kPageBass{
    dot(Above, 0, 0, -15, 150, 22),
    stroke(Above, 0, 0, -15, 150, 75, 0),
    stroke(Above, 0, 0, 180, 0, 75, 0),
    stroke(Above, 0, 0, 180, 0, 240, 150),
    stroke(Above, 0, 0, 150, 375, 240, 150),
    stroke(Above, 0, 0, 150, 375, -15, 555),
    dot(Exactly, 0, 0, 300, 75, 15),
    dot(Exactly, 0, 0, 300, 225, 15),
};
// clang-format on
constexpr int kPageBassDrop = 15;

// A stroke clef and where its own line (G or F) lies below the (left, top) it is drawn from.
struct ClefTable {
    std::span<const Stroke> strokes;
    Clef clef;
    int lineY;
};
constexpr ClefTable kDrillTrebleClef{kDrillTreble, Clef::Treble, 1260};
constexpr ClefTable kDrillBassClef{kDrillBass, Clef::Bass, 420};
constexpr ClefTable kScreenTrebleClef{kScreenTreble, Clef::Treble, 90};
constexpr ClefTable kScreenBassClef{kScreenBass, Clef::Bass, 30};
constexpr ClefTable kPageTrebleClef{kPageTreble, Clef::Treble, 540};
constexpr ClefTable kPageBassClef{kPageBass, Clef::Bass, 180 - kPageBassDrop};

bool shows(const Stroke& s, int steps) {
    if (steps == 0) return true;
    return s.test == Test::Above ? steps > s.steps : steps == s.steps;
}

// The box the stroke clef covers, as offsets from the point it is drawn from.
QRectF strokeBox(std::span<const Stroke> strokes) {
    QRectF box;
    for (const Stroke& s : strokes) {
        const QRectF r = s.shape == Shape::Dot
                             ? QRectF(s.x1 - s.x2, s.y1 - s.x2, 2 * s.x2, 2 * s.x2)
                             : QRectF(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2)).normalized();
        box = box.isNull() ? r : box.united(r);
    }
    return box;
}

// The engraved form in the stroke clef's box. The clef indicator's steps show the same share of
// the body as of the strokes; the bass clef's dots come with their own step.
void drawEngravedClef(Canvas& canvas, const ClefTable& t, QColor colour, int steps, double left, double top) {
    int body = 0, bodyShown = 0;
    bool dots = false;
    for (const Stroke& s : t.strokes) {
        if (s.shape == Shape::Dot && s.test == Test::Exactly) {
            dots = dots || shows(s, steps);
        } else {
            ++body;
            bodyShown += shows(s, steps) ? 1 : 0;
        }
    }
    fillEngravedClef(canvas, t.clef, strokeBox(t.strokes).translated(left, top), top + t.lineY, colour,
                     double(bodyShown) / body, dots);
}

// Draws the strokes the steps allow in the fore colour, filled dots in the fill colour; restores
// the fore colour and puts the pen width back to 1.
void drawClef(Canvas& canvas, const ClefTable& table, QColor colour, int steps, int left, int top) {
    const QColor previousFore = canvas.foreColour;
    const bool previousSolid = canvas.fillSolid;
    canvas.foreColour = colour;
    canvas.fillColour = colour;
    canvas.fillSolid = true;
    if (engravedClefs()) {
        drawEngravedClef(canvas, table, colour, steps, left, top);
        canvas.drawWidth = 1;
        canvas.fillSolid = previousSolid;
        canvas.foreColour = previousFore;
        return;
    }
    for (const Stroke& s : table.strokes) {
        if (!shows(s, steps)) continue;
        if (s.penWidth > 0) canvas.drawWidth = s.penWidth;
        if (s.shape == Shape::Dot)
            canvas.circle(left + s.x1, top + s.y1, s.x2);
        else
            canvas.line(left + s.x1, top + s.y1, left + s.x2, top + s.y2);
    }
    canvas.drawWidth = 1;
    canvas.fillSolid = previousSolid;
    canvas.foreColour = previousFore;
}

// Ledger lines of a note `space` units per staff step whose step number p counts from the top
// position (p 5 is the space above the top line, 6 the top line, 14 the bottom line). On a line
// of the staff the line is redrawn across the hollow of the whole note instead.
struct Ledgers {
    int space;      // one diatonic step
    int halfWidth;  // of a ledger line
    int hollowLeft; // the short line through the hollow, x - hollowLeft .. x + hollowRight
    int hollowRight;
};

void drawLedgers(Canvas& canvas, const Ledgers& g, int x, int y, int p, bool onStaffLine, QColor colour) {
    const int odd = p % 2 != 0 ? g.space : 0;
    if (p <= 4) {
        for (int i = 0; i <= 4 - p; i += 2)
            canvas.line(x - g.halfWidth, y + g.space * i + odd, x + g.halfWidth, y + g.space * i + odd,
                        colour);
    } else if (p > 15) {
        for (int i = 0; i <= p - 16; i += 2)
            canvas.line(x - g.halfWidth, y - g.space * i - odd, x + g.halfWidth, y - g.space * i - odd,
                        colour);
    } else if (onStaffLine) {
        canvas.line(x - g.hollowLeft, y, x + g.hollowRight, y, colour);
    }
}

} // namespace

QColor paletteColour(int index) {
    if (index < 0 || index >= int(kPalette.size())) return QColor(kPalette[0]);
    return QColor(kPalette[std::size_t(index)]);
}

void useDrillScale(Canvas& canvas) {
    canvas.setScale(0, 0, 9600, 6690);
}

void drawDrillStaff(Canvas& canvas, int top, int colour, int left, int width) {
    if (width == 0) width = 9585;
    canvas.foreColour = paletteColour(colour);
    canvas.line(left, top, left, top + 1680);
    canvas.line(left + width, top, left + width, top + 1695);
    for (int i = 0; i < 5; ++i)
        canvas.line(left, top + 420 * i, left + width, top + 420 * i);
}

bool engravedClefs() {
    return extraSettings().engraved_notation;
}

void drawDrillClef(Canvas& canvas, int top, int colour, int steps, int left, Clef clef) {
    drawClef(canvas, clef == Clef::Bass ? kDrillBassClef : kDrillTrebleClef, paletteColour(colour), steps,
             left, top);
}

void drawDrillNote(Canvas& canvas, int x, int y, const QString& name, int inner, int outer, int line,
                   bool withBar) {
    const bool previousSolid = canvas.fillSolid;
    canvas.fillSolid = true;
    canvas.foreColour = canvas.fillColour = paletteColour(outer);
    // The middle space is drawn a touch flatter so the head clears the lines around it.
    canvas.circle(x, y, 390, {}, y == 2520 ? 0.49 : 0.5);
    canvas.foreColour = canvas.fillColour = paletteColour(inner);
    canvas.circle(x, y, 195, {}, 0.75);
    canvas.fillSolid = previousSolid;

    canvas.foreColour = paletteColour(line);
    drawLedgers(canvas, {210, 480, 195, 210}, x, y, y / 210 - 1, y % 420 != 0, canvas.foreColour);
    if (withBar) canvas.line(x + 503, 1470, x + 503, 3150);

    const QString accidental = name.mid(1);
    if (accidental == QLatin1String("#") || accidental == QLatin1String("##")) {
        drawSharp(canvas, x, y);
        if (accidental.size() == 2) drawSharp(canvas, x - 400, y);
    } else if (accidental == QLatin1String("b") || accidental == QLatin1String("bb")) {
        drawFlat(canvas, x, y);
        if (accidental.size() == 2) drawFlat(canvas, x - 400, y);
    }
}

void drawSharp(Canvas& canvas, int x, int y) {
    canvas.drawWidth = 2;
    canvas.line(x - 800, y - 350, x - 800, y + 400);
    canvas.line(x - 650, y - 395, x - 650, y + 355);
    canvas.drawWidth = 4;
    canvas.line(x - 875, y - 170, x - 575, y - 260);
    canvas.line(x - 875, y + 250, x - 575, y + 160);
    canvas.drawWidth = 1;
}

void drawFlat(Canvas& canvas, int x, int y) {
    canvas.drawWidth = 2;
    canvas.line(x - 800, y - 740, x - 800, y + 235);
    canvas.line(x - 800, y + 250, x - 650, y + 160);
    canvas.line(x - 635, y + 145, x - 530, y - 50);
    canvas.line(x - 530, y - 65, x - 620, y - 200);
    canvas.line(x - 620, y - 200, x - 710, y - 200);
    canvas.line(x - 710, y - 200, x - 800, y - 155);
    canvas.drawWidth = 1;
}

void useScreenScale(Canvas& canvas) {
    canvas.setScale(-1, 0, 641, 479);
}

void drawScreenStaff(Canvas& canvas, int top, QColor colour) {
    for (int i = 0; i < 5; ++i)
        canvas.line(0, top + 30 * i, 640, top + 30 * i, colour);
    canvas.line(0, top, 0, top + 120, colour);
    canvas.line(639, top, 639, top + 120, colour);
}

void drawScreenTrebleClef(Canvas& canvas, int top, QColor colour, int steps, int left) {
    drawClef(canvas, kScreenTrebleClef, colour, steps, left, top);
}

void drawScreenBassClef(Canvas& canvas, int top, QColor colour, int steps, int left) {
    // The pen goes back to 1 here too, not only after the dots of step 8, so that the caller's next
    // lines are not drawn 5 pixels wide.
    drawClef(canvas, kScreenBassClef, colour, steps, left, top);
}

void drawScreenNote(Canvas& canvas, int x, int y, const QString& name, Clef clef, bool withName) {
    const ColourScheme& scheme =
        clef == Clef::Bass ? appState().bass_chord_colours : appState().treble_chord_colours;
    const QColor note = paletteColour(scheme.note);
    const QColor background = paletteColour(scheme.background);

    const bool previousSolid = canvas.fillSolid;
    canvas.fillSolid = true;
    canvas.fillColour = note;
    canvas.circle(x, y, 26, note, y == 150 || y == 90 ? 0.49 : 0.5);
    canvas.fillColour = background;
    canvas.circle(x, y, 13, background, 0.75);
    canvas.fillSolid = previousSolid;

    const int p = (y - 15) / 15;
    drawLedgers(canvas, {15, 32, 13, 14}, x, y, p, p % 2 == 0, paletteColour(scheme.staff));

    if (withName) {
        canvas.currentX = x - 8;
        canvas.currentY = y - 13;
        canvas.print(displayName(name));
    }
}

namespace {
void drawPageClef(Canvas& canvas, const ClefTable& table, double left, double top, int penWidth) {
    canvas.drawWidth = penWidth;
    if (engravedClefs()) {
        drawEngravedClef(canvas, table, canvas.foreColour, 0, left, top);
        return;
    }
    const bool solid = canvas.fillSolid;
    for (const Stroke& s : table.strokes) {
        if (s.shape == Shape::Dot) {
            canvas.fillSolid = true;
            canvas.circle(left + s.x1, top + s.y1, s.x2);
            canvas.fillSolid = solid;
        } else {
            canvas.line(left + s.x1, top + s.y1, left + s.x2, top + s.y2);
        }
    }
}
} // namespace

void drawPageTrebleClef(Canvas& canvas, double left, double top, int penWidth) {
    drawPageClef(canvas, kPageTrebleClef, left, top, penWidth);
}

void drawPageBassClef(Canvas& canvas, double left, double top, int penWidth) {
    drawPageClef(canvas, kPageBassClef, left, top + kPageBassDrop, penWidth);
}

} // namespace tonmarra
