// The pictures of the icon panel's buttons ("icons/but2_N.png", 37 x 37, transparent) and the
// small pictures of the help window. One visual language for all of them: flat colours, dark
// outlines, and on the buttons that serve one clef a small clef in the top-left corner, red for
// the bass clef and blue for the treble clef.
#include "generator.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <map>

namespace {

constexpr int kSize = 37;

const QColor kInk(38, 38, 44);
const QColor kBass(200, 56, 40);
const QColor kTreble(34, 96, 206);
const QColor kPaper(255, 255, 255);
const QColor kYellow(255, 206, 48);
const QColor kGreen(52, 168, 76);
const QColor kRed(220, 40, 40);
const QColor kGrey(170, 174, 182);
const QColor kLightGrey(222, 224, 228);
const QColor kWood(176, 112, 58);
const QColor kSkin(250, 196, 160);
const QColor kSea(70, 150, 220);
const QColor kLand(80, 180, 90);

enum class Side { None, Bass, Treble };

QColor accentOf(Side side) {
    return side == Side::Bass ? kBass : kTreble;
}

QPen inkPen(double width = 1.2) {
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void outlined(QPainter& p, const QColor& fill, double width = 1.2) {
    p.setPen(inkPen(width));
    p.setBrush(fill);
}

// ---- small glyphs ----

// A note head, slightly tilted, as printed music has it.
void noteHead(QPainter& p, QPointF c, const QColor& colour, double rx = 3.0, double ry = 2.2) {
    p.save();
    p.translate(c);
    p.rotate(-22);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(0, 0), rx, ry);
    p.restore();
}

// A quarter note with its stem up (or down), head centred at c.
void quarterNote(QPainter& p, QPointF c, const QColor& colour, double stem = 11, bool up = true,
                 double rx = 3.0, double ry = 2.2) {
    noteHead(p, c, colour, rx, ry);
    p.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::FlatCap));
    if (up)
        p.drawLine(QPointF(c.x() + rx - 0.5, c.y() - 0.6), QPointF(c.x() + rx - 0.5, c.y() - stem));
    else
        p.drawLine(QPointF(c.x() - rx + 0.5, c.y() + 0.6), QPointF(c.x() - rx + 0.5, c.y() + stem));
}

// An eighth note: a quarter note with a flag.
void eighthNote(QPainter& p, QPointF c, const QColor& colour, double stem = 12) {
    quarterNote(p, c, colour, stem);
    const double x = c.x() + 2.5, top = c.y() - stem;
    QPainterPath flag;
    flag.moveTo(x, top);
    flag.cubicTo(x + 1, top + 3, x + 5, top + 4, x + 4, top + 9);
    p.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flag);
}

void staffLines(QPainter& p, double x1, double x2, double top, double gap, int count = 5,
                const QColor& colour = kInk, double width = 0.9) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x1, top + i * gap), QPointF(x2, top + i * gap));
}

void sharpSign(QPainter& p, QPointF c, double h, const QColor& colour, double width = 1.3) {
    const double w = h * 0.55;
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - w * 0.22, c.y() - h / 2), QPointF(c.x() - w * 0.22, c.y() + h / 2 + 0.6));
    p.drawLine(QPointF(c.x() + w * 0.22, c.y() - h / 2 - 0.6), QPointF(c.x() + w * 0.22, c.y() + h / 2));
    p.setPen(QPen(colour, width * 1.35, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - w / 2, c.y() - h * 0.12), QPointF(c.x() + w / 2, c.y() - h * 0.24));
    p.drawLine(QPointF(c.x() - w / 2, c.y() + h * 0.24), QPointF(c.x() + w / 2, c.y() + h * 0.12));
}

void flatSign(QPainter& p, QPointF c, double h, const QColor& colour, double width = 1.3) {
    const double x = c.x() - h * 0.18;
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x, c.y() - h * 0.62), QPointF(x, c.y() + h * 0.38));
    QPainterPath bowl;
    bowl.moveTo(x, c.y() + h * 0.38);
    bowl.cubicTo(x + h * 0.55, c.y() + h * 0.1, x + h * 0.5, c.y() - h * 0.2, x, c.y() + h * 0.02);
    p.setPen(QPen(colour, width * 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bowl);
}

// The clefs, drawn as strokes in a unit box and scaled: the treble clef 11 x 28 units, the
// bass clef 14 x 15 units.
QPainterPath trebleClefPath() {
    QPainterPath s;
    s.moveTo(6.4, 16.6);
    s.cubicTo(4.6, 16.8, 4.0, 14.6, 5.6, 13.7);
    s.cubicTo(8.4, 12.6, 10.4, 16.0, 8.2, 18.5);
    s.cubicTo(6.0, 20.6, 1.0, 19.6, 1.0, 16.0);
    s.cubicTo(1.0, 12.4, 5.4, 10.4, 7.2, 7.4);
    s.cubicTo(8.6, 5.0, 8.4, 1.0, 6.8, 1.0);
    s.cubicTo(5.2, 1.0, 4.6, 4.0, 5.0, 7.6);
    s.lineTo(6.7, 23.6);
    s.cubicTo(7.0, 26.4, 4.4, 27.0, 3.4, 25.2);
    return s;
}

QPainterPath bassClefPath() {
    QPainterPath s;
    s.moveTo(1.6, 4.6);
    s.cubicTo(1.0, 1.0, 8.8, -0.2, 9.6, 4.8);
    s.cubicTo(10.2, 9.4, 6.0, 12.8, 1.0, 14.6);
    return s;
}

// A clef of the given height with its top-left corner at `at`, in the accent colour of the
// clef. The pictures keep that corner free.
void clefBadge(QPainter& p, Side side, QPointF at, double height) {
    if (side == Side::None) return;
    const QColor colour = accentOf(side);
    p.save();
    p.translate(at);
    if (side == Side::Treble) {
        const double k = height / 28.0;
        p.scale(k, k);
        const QPainterPath s = trebleClefPath();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 2.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(s);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(3.7, 24.6), 1.9, 1.9);
    } else {
        const double k = height / 15.0;
        p.scale(k, k);
        const QPainterPath s = bassClefPath();
        const QPointF dots[3] = {QPointF(2.6, 4.4), QPointF(12.4, 2.8), QPointF(12.4, 7.2)};
        const double radii[3] = {2.2, 1.25, 1.25};
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(s);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(dots[i], radii[i], radii[i]);
    }
    p.restore();
}

// The standard place of the clef: top-left corner.
void cornerClef(QPainter& p, Side side) {
    if (side == Side::Treble)
        clefBadge(p, side, QPointF(0.5, 0.5), 19);
    else
        clefBadge(p, side, QPointF(0.8, 1.5), 11);
}

// Text as a filled outline, so that letters stay crisp and do not depend on hinting.
void label(QPainter& p, const QString& text, QPointF centre, double pixelSize, const QColor& colour,
           bool bold = true, const QColor& outline = QColor()) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(std::lround(pixelSize)));
    f.setBold(bold);
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF r = path.boundingRect();
    path.translate(centre - r.center());
    if (outline.isValid()) {
        p.setPen(QPen(outline, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// ---- objects ----

void book(QPainter& p, const QRectF& r, const QColor& cover) {
    // Pages seen at the bottom edge, then the cover with its spine.
    outlined(p, kPaper);
    p.drawRoundedRect(r.adjusted(2, 2, 0, 0), 1.5, 1.5);
    outlined(p, cover);
    p.drawRoundedRect(r.adjusted(0, 0, -2, -2), 1.5, 1.5);
    p.setPen(QPen(cover.darker(140), 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(r.left() + 3, r.top() + 1), QPointF(r.left() + 3, r.bottom() - 3));
}

// A few piano keys starting at C; white key `marked` (-1 for none) is coloured.
void keyboard(QPainter& p, const QRectF& r, int whites, int marked = -1, const QColor& mark = QColor()) {
    const double kw = r.width() / whites;
    for (int i = 0; i < whites; ++i) {
        outlined(p, i == marked ? mark : kPaper, 1.1);
        p.drawRect(QRectF(r.left() + i * kw, r.top(), kw, r.height()));
    }
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < whites - 1; ++i) {
        const int pc = i % 7; // starting at C: no black key after E and B
        if (pc == 2 || pc == 6) continue;
        p.drawRect(QRectF(r.left() + (i + 1) * kw - kw * 0.32, r.top(), kw * 0.64, r.height() * 0.6));
    }
    p.setPen(inkPen(1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void stopwatch(QPainter& p, QPointF c, double r, double handAngle) {
    outlined(p, kGrey);
    p.drawRect(QRectF(c.x() - 2, c.y() - r - 4, 4, 3.5));
    p.drawLine(QPointF(c.x() + r * 0.72, c.y() - r * 0.72),
               QPointF(c.x() + r * 0.72 + 2.2, c.y() - r * 0.72 - 2.2));
    outlined(p, kPaper, 1.6);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(kInk, 1.0));
    for (int i = 0; i < 12; i += 3) {
        const double a = i * M_PI / 6;
        p.drawLine(QPointF(c.x() + std::sin(a) * (r - 2.4), c.y() - std::cos(a) * (r - 2.4)),
                   QPointF(c.x() + std::sin(a) * (r - 0.8), c.y() - std::cos(a) * (r - 0.8)));
    }
    p.setPen(QPen(kRed, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, QPointF(c.x() + std::sin(handAngle) * (r - 2), c.y() - std::cos(handAngle) * (r - 2)));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(c, 1.2, 1.2);
}

void globe(QPainter& p, QPointF c, double r) {
    outlined(p, kSea);
    p.drawEllipse(c, r, r);
    // Two continents.
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, r - 0.6, r - 0.6);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    p.setBrush(kLand);
    QPainterPath a;
    a.moveTo(c.x() - r * 0.8, c.y() - r * 0.5);
    a.cubicTo(c.x() - r * 0.2, c.y() - r * 0.9, c.x() + r * 0.1, c.y() - r * 0.3, c.x() - r * 0.3,
              c.y() + r * 0.1);
    a.cubicTo(c.x() - r * 0.5, c.y() + r * 0.5, c.x() - r * 0.9, c.y() + r * 0.2, c.x() - r * 0.8,
              c.y() - r * 0.5);
    p.drawPath(a);
    QPainterPath b;
    b.moveTo(c.x() + r * 0.2, c.y() + r * 0.2);
    b.cubicTo(c.x() + r * 0.7, c.y() - r * 0.1, c.x() + r * 1.0, c.y() + r * 0.4, c.x() + r * 0.6,
              c.y() + r * 0.8);
    b.cubicTo(c.x() + r * 0.3, c.y() + r * 1.0, c.x() + r * 0.0, c.y() + r * 0.5, c.x() + r * 0.2,
              c.y() + r * 0.2);
    p.drawPath(b);
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 150), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.45, r - 0.6);
    p.drawLine(QPointF(c.x() - r + 0.6, c.y()), QPointF(c.x() + r - 0.6, c.y()));
    p.setPen(inkPen());
    p.drawEllipse(c, r, r);
}

// A sheet of paper with a folded corner.
void sheet(QPainter& p, const QRectF& r) {
    QPolygonF outline;
    outline << r.topLeft() << QPointF(r.right() - 5, r.top()) << QPointF(r.right(), r.top() + 5)
            << r.bottomRight() << r.bottomLeft();
    outlined(p, kPaper);
    p.drawPolygon(outline);
    QPolygonF fold;
    fold << QPointF(r.right() - 5, r.top()) << QPointF(r.right() - 5, r.top() + 5)
         << QPointF(r.right(), r.top() + 5);
    outlined(p, kLightGrey, 1.0);
    p.drawPolygon(fold);
}

void printer(QPainter& p, const QRectF& r) {
    // Paper going in at the back, the body, the printed sheet coming out at the front.
    const double w = r.width(), h = r.height();
    outlined(p, kPaper);
    p.drawRect(QRectF(r.left() + w * 0.22, r.top(), w * 0.56, h * 0.4));
    p.setPen(QPen(kGrey, 1.0));
    for (int i = 0; i < 2; ++i)
        p.drawLine(QPointF(r.left() + w * 0.3, r.top() + 3 + i * 3),
                   QPointF(r.right() - w * 0.3, r.top() + 3 + i * 3));
    outlined(p, QColor(120, 126, 140));
    p.drawRoundedRect(QRectF(r.left(), r.top() + h * 0.32, w, h * 0.45), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(r.right() - 4, r.top() + h * 0.45), 1.3, 1.3);
    outlined(p, kPaper);
    p.drawRect(QRectF(r.left() + w * 0.2, r.top() + h * 0.6, w * 0.6, h * 0.4));
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(r.left() + 3, r.top() + h * 0.6), QPointF(r.right() - 3, r.top() + h * 0.6));
}

void ear(QPainter& p, const QRectF& r) {
    QPainterPath outer;
    const double x = r.left(), y = r.top(), w = r.width(), h = r.height();
    outer.moveTo(x + w * 0.25, y + h * 0.35);
    outer.cubicTo(x + w * 0.2, y - h * 0.02, x + w * 1.05, y - h * 0.05, x + w * 0.95, y + h * 0.42);
    outer.cubicTo(x + w * 0.9, y + h * 0.65, x + w * 0.6, y + h * 0.62, x + w * 0.6, y + h * 0.82);
    outer.cubicTo(x + w * 0.6, y + h * 1.02, x + w * 0.25, y + h * 1.05, x + w * 0.2, y + h * 0.82);
    outlined(p, kSkin, 1.3);
    p.drawPath(outer);
    QPainterPath inner;
    inner.moveTo(x + w * 0.42, y + h * 0.4);
    inner.cubicTo(x + w * 0.42, y + h * 0.15, x + w * 0.78, y + h * 0.15, x + w * 0.75, y + h * 0.4);
    inner.cubicTo(x + w * 0.72, y + h * 0.55, x + w * 0.5, y + h * 0.5, x + w * 0.5, y + h * 0.66);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSkin.darker(150), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(inner);
}

void car(QPainter& p, const QRectF& r, const QColor& body) {
    const double x = r.left(), y = r.top(), w = r.width(), h = r.height();
    QPainterPath shape;
    shape.moveTo(x, y + h * 0.75);
    shape.lineTo(x, y + h * 0.45);
    shape.lineTo(x + w * 0.22, y + h * 0.4);
    shape.lineTo(x + w * 0.34, y + h * 0.05);
    shape.lineTo(x + w * 0.7, y + h * 0.05);
    shape.lineTo(x + w * 0.84, y + h * 0.4);
    shape.lineTo(x + w, y + h * 0.48);
    shape.lineTo(x + w, y + h * 0.75);
    shape.closeSubpath();
    outlined(p, body);
    p.drawPath(shape);
    QPolygonF window;
    window << QPointF(x + w * 0.28, y + h * 0.4) << QPointF(x + w * 0.37, y + h * 0.14)
           << QPointF(x + w * 0.67, y + h * 0.14) << QPointF(x + w * 0.77, y + h * 0.4);
    outlined(p, QColor(190, 226, 250), 1.0);
    p.drawPolygon(window);
    p.setPen(QPen(kInk, 1.0));
    p.drawLine(QPointF(x + w * 0.52, y + h * 0.14), QPointF(x + w * 0.52, y + h * 0.4));
    outlined(p, kInk);
    const double wr = h * 0.2;
    for (double cx : {x + w * 0.24, x + w * 0.76}) {
        p.setBrush(kInk);
        p.drawEllipse(QPointF(cx, y + h * 0.77), wr, wr);
        p.setBrush(kGrey);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(cx, y + h * 0.77), wr * 0.45, wr * 0.45);
        p.setPen(inkPen());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(x + w - 1.6, y + h * 0.55), 1.2, 1.2);
}

void star(QPainter& p, QPointF c, double r, const QColor& colour) {
    QPolygonF s;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? r * 0.45 : r;
        s << QPointF(c.x() + std::cos(a) * rr, c.y() + std::sin(a) * rr);
    }
    outlined(p, colour, 1.0);
    p.drawPolygon(s);
}

// ---- the buttons ----

// Chord dictionary: a book with a chord on its cover.
void chordDictionary(QPainter& p, Side side) {
    book(p, QRectF(9.5, 5.5, 25, 29), accentOf(side));
    staffLines(p, 15, 30, 10.5, 5, 5, QColor(255, 255, 255, 150), 1.0);
    for (int i = 0; i < 3; ++i)
        noteHead(p, QPointF(21.5, 30.5 - i * 5), kPaper, 2.8, 1.9);
    p.setPen(QPen(kPaper, 1.2));
    p.drawLine(QPointF(23.9, 30.0), QPointF(23.9, 8.5));
    cornerClef(p, side);
}

// Chord reading: a chord on a staff under a pair of reading glasses.
void chordRead(QPainter& p, Side side) {
    staffLines(p, 10, 36, 14.5, 5);
    for (int i = 0; i < 3; ++i)
        noteHead(p, QPointF(23.5, 34.5 - i * 5), kInk, 2.8, 1.9);
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(25.9, 34), QPointF(25.9, 15));
    // Glasses.
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(200, 235, 255, 150));
    p.drawEllipse(QPointF(17, 7), 4.8, 4.0);
    p.drawEllipse(QPointF(29.5, 7), 4.8, 4.0);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(21.2, 4.8, 4.0, 3.6), 20 * 16, 140 * 16);
    p.drawLine(QPointF(12.2, 6), QPointF(11.0, 4));
    p.drawLine(QPointF(34.3, 6), QPointF(36.0, 4));
    cornerClef(p, side);
}

// Key signatures: a staff with a sharp and a flat, large.
void keySignatures(QPainter& p, Side side) {
    staffLines(p, 11, 36, 12.5, 4.0);
    sharpSign(p, QPointF(19.5, 18.5), 15, kInk, 1.6);
    flatSign(p, QPointF(30.5, 24.5), 15, kInk, 1.6);
    cornerClef(p, side);
}

// Piano keys: a keyboard, one key marked with a note.
void pianoKeys(QPainter& p, Side side) {
    const QRectF kb(3.5, 17.5, 30, 17);
    keyboard(p, kb, 5, 3, accentOf(side));
    quarterNote(p, QPointF(25, 12.5), kInk, 11);
    cornerClef(p, side);
}

// Scales: notes climbing a ladder.
void scales(QPainter& p, Side side) {
    staffLines(p, 10, 36, 16.5, 4.0);
    for (int i = 0; i < 5; ++i)
        noteHead(p, QPointF(14 + i * 5.1, 34.5 - i * 4.0), kInk, 2.4, 1.8);
    p.setPen(QPen(accentOf(side), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 29), QPointF(32, 13));
    p.drawLine(QPointF(32, 13), QPointF(29, 13.5));
    p.drawLine(QPointF(32, 13), QPointF(31.2, 16));
    cornerClef(p, side);
}

// Sight reading: an eye looking at a note.
void sightRead(QPainter& p, Side side) {
    staffLines(p, 10, 36, 24.5, 3.0);
    quarterNote(p, QPointF(26, 33.5), kInk, 11, true, 2.8, 2.0);
    // Eye.
    QPainterPath eye;
    eye.moveTo(11, 12);
    eye.cubicTo(16, 4, 28, 4, 33, 12);
    eye.cubicTo(28, 20, 16, 20, 11, 12);
    outlined(p, kPaper, 1.4);
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(accentOf(side));
    p.drawEllipse(QPointF(22, 12), 4.2, 4.2);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(22, 12), 2.0, 2.0);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(23.2, 10.8), 0.9, 0.9);
    cornerClef(p, side);
}

// Sight reading drill: a stopwatch and a note.
void sightReadDrill(QPainter& p, Side side) {
    stopwatch(p, QPointF(23, 20), 11.5, 1.0);
    eighthNote(p, QPointF(30, 33), accentOf(side), 11);
    cornerClef(p, side);
}

void exitDoor(QPainter& p) {
    outlined(p, QColor(120, 80, 50));
    p.drawRect(QRectF(6.5, 3.5, 18, 31));
    // The open door leaf.
    QPolygonF leaf;
    leaf << QPointF(6.5, 3.5) << QPointF(15.5, 7) << QPointF(15.5, 37.5) << QPointF(6.5, 34.5);
    outlined(p, kWood);
    p.drawPolygon(leaf);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(13.5, 21), 1.2, 1.2);
    // Light from outside, and an arrow out.
    p.setBrush(QColor(255, 240, 170));
    p.drawRect(QRectF(16.3, 4.2, 7.6, 29.6));
    p.setPen(QPen(kGreen.darker(120), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(19, 19), QPointF(33, 19));
    p.setBrush(kGreen.darker(120));
    p.setPen(QPen(kGreen.darker(120), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(QPolygonF() << QPointF(36, 19) << QPointF(29.5, 13) << QPointF(29.5, 25));
}

void language(QPainter& p) {
    globe(p, QPointF(15.5, 21.5), 13);
    // A speech bubble with letters.
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(17.5, 2.5, 18, 13), 3, 3);
    QPolygonF tail;
    tail << QPointF(21, 15) << QPointF(19.5, 20) << QPointF(26, 15);
    bubble.addPolygon(tail);
    bubble = bubble.simplified();
    outlined(p, kPaper);
    p.drawPath(bubble);
    label(p, QStringLiteral("Do"), QPointF(26.5, 9), 10, kInk);
}

void userLog(QPainter& p) {
    outlined(p, kYellow.lighter(130));
    p.drawRoundedRect(QRectF(8.5, 3.5, 23, 31), 1.5, 1.5);
    p.setPen(QPen(QColor(120, 160, 220), 1.0));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(13, 11.5 + i * 4.5), QPointF(28.5, 11.5 + i * 4.5));
    p.setPen(QPen(kRed, 1.0));
    p.drawLine(QPointF(15.5, 4), QPointF(15.5, 34));
    // Spiral rings.
    p.setPen(QPen(kInk, 1.3));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i)
        p.drawArc(QRectF(6, 5.5 + i * 5, 5, 3), 30 * 16, 300 * 16);
    // A pencil.
    p.save();
    p.translate(27, 25);
    p.rotate(-50);
    outlined(p, kYellow, 1.0);
    p.drawRect(QRectF(-2, -11, 4, 13));
    outlined(p, kSkin, 1.0);
    p.drawPolygon(QPolygonF() << QPointF(-2, 2) << QPointF(2, 2) << QPointF(0, 6));
    p.restore();
}

void playMusic(QPainter& p) {
    p.setPen(QPen(kGreen.darker(150), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF() << QPointF(4, 5) << QPointF(24, 18) << QPointF(4, 31));
    eighthNote(p, QPointF(27.5, 30), kInk, 16);
    eighthNote(p, QPointF(18, 33), kInk.lighter(160), 10);
}

void setup(QPainter& p) {
    // Three sliders with knobs at different heights.
    const double xs[3] = {9, 18.5, 28};
    const double knobs[3] = {24, 11, 18};
    const QColor colours[3] = {kRed, kGreen, kTreble};
    for (int i = 0; i < 3; ++i) {
        outlined(p, kLightGrey, 1.0);
        p.drawRoundedRect(QRectF(xs[i] - 1.5, 3.5, 3, 30), 1.5, 1.5);
        outlined(p, colours[i], 1.2);
        p.drawRoundedRect(QRectF(xs[i] - 4, knobs[i] - 2.5, 8, 5), 1.5, 1.5);
    }
}

void speaker(QPainter& p, const QColor& body) {
    outlined(p, body);
    QPolygonF s;
    s << QPointF(4, 13.5) << QPointF(10, 13.5) << QPointF(18, 6) << QPointF(18, 31) << QPointF(10, 23.5)
      << QPointF(4, 23.5);
    p.drawPolygon(s);
}

void stopSound(QPainter& p) {
    speaker(p, kGrey);
    p.setPen(QPen(kInk, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(14, 12, 8, 13), -60 * 16, 120 * 16);
    // Red cross.
    p.setPen(QPen(kRed.darker(130), 5.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 11), QPointF(33, 26));
    p.drawLine(QPointF(33, 11), QPointF(22, 26));
    p.setPen(QPen(kRed, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 11), QPointF(33, 26));
    p.drawLine(QPointF(33, 11), QPointF(22, 26));
}

void intervals(QPainter& p) {
    staffLines(p, 2, 35, 10.5, 4.0);
    noteHead(p, QPointF(12, 26.5), kInk, 3.2, 2.4);
    p.setPen(QPen(kInk, 1.3));
    p.drawLine(QPointF(14.7, 26), QPointF(14.7, 14));
    noteHead(p, QPointF(25, 14.5), kInk, 3.2, 2.4);
    p.drawLine(QPointF(27.7, 14), QPointF(27.7, 3));
    // The step between them.
    p.setPen(QPen(kRed, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(12, 31.5) << QPointF(12, 34.5) << QPointF(25, 34.5)
                               << QPointF(25, 20));
}

void noteIdentification(QPainter& p, Side side) {
    ear(p, QRectF(3, 12, 16, 24));
    eighthNote(p, QPointF(30, 27), accentOf(side), 14);
    // Sound travelling from the note to the ear.
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (double r : {5.0, 8.5})
        p.drawArc(QRectF(28 - r, 22 - r, 2 * r, 2 * r), 140 * 16, 80 * 16);
    cornerClef(p, side);
}

void rhythm(QPainter& p) {
    // A drum seen from the side, with two sticks.
    outlined(p, kRed);
    p.drawRect(QRectF(5.5, 15, 26, 14));
    p.drawEllipse(QRectF(5.5, 25, 26, 7.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRect(QRectF(6.1, 20, 24.8, 9));
    p.setPen(QPen(kYellow, 1.2));
    p.drawPolyline(QPolygonF() << QPointF(6, 17) << QPointF(10, 29) << QPointF(14.5, 17) << QPointF(18.5, 30)
                               << QPointF(22.5, 17) << QPointF(27, 29.5) << QPointF(31, 17));
    outlined(p, kPaper);
    p.drawEllipse(QRectF(5.5, 11, 26, 8));
    p.setPen(QPen(kWood.darker(130), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 14), QPointF(4, 3));
    p.drawLine(QPointF(23, 14), QPointF(33, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(kWood);
    p.drawEllipse(QPointF(13, 14), 1.6, 1.6);
    p.drawEllipse(QPointF(23, 14), 1.6, 1.6);
}

void scaleIdentification(QPainter& p) {
    staffLines(p, 9, 36, 5.5, 4.0);
    for (int i = 0; i < 5; ++i)
        noteHead(p, QPointF(16 + i * 4.8, 21.5 - i * 2), kInk, 2.3, 1.7);
    ear(p, QRectF(1.5, 14, 14, 22));
}

void helpBook(QPainter& p) {
    book(p, QRectF(6.5, 3.5, 25, 31), QColor(40, 140, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(19.5, 17), 8.5, 8.5);
    label(p, QStringLiteral("?"), QPointF(19.5, 17), 15, kInk);
}

void driveGame(QPainter& p, Side side) {
    // Road, car and a note flying by.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 96));
    p.drawRect(QRectF(0, 29, 37, 8));
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::FlatCap));
    for (double x = 1; x < 37; x += 8)
        p.drawLine(QPointF(x, 33.5), QPointF(x + 4, 33.5));
    car(p, QRectF(3.5, 16, 30, 15), accentOf(side));
    eighthNote(p, QPointF(28.5, 12), kInk, 10);
    cornerClef(p, side);
}

void noteGame(QPainter& p, Side side) {
    // A rocket climbing, trailing notes.
    p.save();
    p.translate(22.5, 17);
    p.rotate(40);
    outlined(p, kPaper);
    QPainterPath body;
    body.moveTo(0, -14);
    body.cubicTo(5, -9, 5, 0, 4, 6);
    body.lineTo(-4, 6);
    body.cubicTo(-5, 0, -5, -9, 0, -14);
    p.drawPath(body);
    outlined(p, accentOf(side));
    p.drawPolygon(QPolygonF() << QPointF(-4, 0) << QPointF(-8, 8) << QPointF(-4, 6));
    p.drawPolygon(QPolygonF() << QPointF(4, 0) << QPointF(8, 8) << QPointF(4, 6));
    outlined(p, QColor(150, 210, 250), 1.0);
    p.drawEllipse(QPointF(0, -5), 2.2, 2.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 150, 30));
    p.drawPolygon(QPolygonF() << QPointF(-3, 7) << QPointF(0, 14) << QPointF(3, 7));
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF() << QPointF(-1.6, 7) << QPointF(0, 11) << QPointF(1.6, 7));
    p.restore();
    quarterNote(p, QPointF(6, 34), kInk, 8, true, 2.4, 1.8);
    quarterNote(p, QPointF(16.5, 34.5), kInk, 8, true, 2.4, 1.8);
    cornerClef(p, side);
}

void pianoGame(QPainter& p) {
    keyboard(p, QRectF(2.5, 16.5, 32, 18), 5);
    star(p, QPointF(24, 9.5), 8.5, kYellow);
    star(p, QPointF(9, 7), 4.5, kYellow.lighter(115));
}

void symbolGame(QPainter& p) {
    // Four signs a child learns by name: a note, a sharp, a flat and "f" (forte).
    eighthNote(p, QPointF(8, 15), kInk, 11);
    sharpSign(p, QPointF(27, 9), 13, kTreble, 1.5);
    flatSign(p, QPointF(10, 27.5), 13, kBass, 1.6);
    label(p, QStringLiteral("f"), QPointF(26, 27), 17, kGreen.darker(130), true);
}

void printerSetup(QPainter& p) {
    printer(p, QRectF(3.5, 7.5, 30, 24));
    // A small gear on the printer's side.
    const QPointF c(29, 26);
    outlined(p, kYellow, 1.0);
    QPolygonF gear;
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = (i % 2) ? 4.3 : 6.0;
        gear << QPointF(c.x() + std::cos(a) * r, c.y() + std::sin(a) * r);
    }
    p.drawPolygon(gear);
    outlined(p, kPaper, 1.0);
    p.drawEllipse(c, 1.8, 1.8);
}

void printedScale(QPainter& p) {
    // The printed sheet with notes on it, coming out of the printer.
    sheet(p, QRectF(8.5, 1.5, 21, 27));
    for (int s = 0; s < 2; ++s) {
        staffLines(p, 11, 27, 6.5 + s * 10, 2, 5, QColor(90, 90, 100), 0.8);
        for (int i = 0; i < 4; ++i)
            noteHead(p, QPointF(14 + i * 3.8, 14.5 - i * 1 + s * 10), kInk, 1.6, 1.2);
    }
    outlined(p, QColor(120, 126, 140));
    p.drawRoundedRect(QRectF(2.5, 24.5, 32, 10), 2.5, 2.5);
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7, 27), QPointF(30, 27));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(30, 31), 1.3, 1.3);
}

void webSite(QPainter& p) {
    globe(p, QPointF(18.5, 18.5), 16.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRoundedRect(QRectF(2.5, 13, 32, 11), 3, 3);
    label(p, QStringLiteral("www"), QPointF(18.5, 18.5), 11, kTreble.darker(130));
}

QImage blankIcon() {
    QImage img = newPicture(kSize, kSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

QImage render(const std::function<void(QPainter&)>& draw) {
    QImage img = blankIcon();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p);
    p.end();
    return img;
}

// Button index to picture. Buttons 35 to 38 show the pictures of 34, 33 and 26 and button 25
// has no command, so they have no file of their own.
std::map<int, std::function<void(QPainter&)>> iconPainters() {
    std::map<int, std::function<void(QPainter&)>> m;
    for (Side side : {Side::Bass, Side::Treble}) {
        const int base = side == Side::Bass ? 0 : 7;
        m[base + 0] = [side](QPainter& p) { chordDictionary(p, side); };
        m[base + 1] = [side](QPainter& p) { chordRead(p, side); };
        m[base + 2] = [side](QPainter& p) { keySignatures(p, side); };
        m[base + 3] = [side](QPainter& p) { pianoKeys(p, side); };
        m[base + 4] = [side](QPainter& p) { scales(p, side); };
        m[base + 5] = [side](QPainter& p) { sightRead(p, side); };
        m[base + 6] = [side](QPainter& p) { sightReadDrill(p, side); };
    }
    m[14] = exitDoor;
    m[15] = language;
    m[16] = userLog;
    m[17] = playMusic;
    m[18] = setup;
    m[19] = stopSound;
    m[20] = intervals;
    m[21] = [](QPainter& p) { noteIdentification(p, Side::Bass); };
    m[22] = [](QPainter& p) { noteIdentification(p, Side::Treble); };
    m[23] = rhythm;
    m[24] = scaleIdentification;
    m[26] = helpBook;
    m[27] = [](QPainter& p) { driveGame(p, Side::Bass); };
    m[28] = [](QPainter& p) { driveGame(p, Side::Treble); };
    m[29] = [](QPainter& p) { noteGame(p, Side::Bass); };
    m[30] = [](QPainter& p) { noteGame(p, Side::Treble); };
    m[31] = pianoGame;
    m[32] = symbolGame;
    m[33] = printerSetup;
    m[34] = printedScale;
    m[39] = webSite;
    return m;
}

// ---- pictures of the help window ----

// A friendly eighth note with a smiling face on its head.
QImage helpNote() {
    QImage img = newPicture(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    p.translate(12, 23);
    p.rotate(-20);
    outlined(p, kYellow, 1.4);
    p.drawEllipse(QPointF(0, 0), 9, 7);
    p.restore();
    p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20.5, 20), QPointF(20.5, 2.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath flag;
    flag.moveTo(20.5, 2.5);
    flag.cubicTo(22, 7, 29, 8, 27, 16);
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(flag);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(9, 21.5), 1.1, 1.4);
    p.drawEllipse(QPointF(14, 19.8), 1.1, 1.4);
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(8, 21, 8, 5.5), 200 * 16, 140 * 16);
    p.end();
    return img;
}

// A little smiling face, shown beside "F A C E".
QImage helpFace() {
    QImage img = newPicture(17, 17, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 140, 0), 1.0));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(8.5, 8.5), 7.6, 7.6);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(6, 6.5), 1.0, 1.3);
    p.drawEllipse(QPointF(11, 6.5), 1.0, 1.3);
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4.5, 6, 8, 6.5), 200 * 16, 140 * 16);
    p.end();
    return img;
}

RegisterGenerator iconPictures("icon pictures", [](const QString& dataDir) {
    const QString folder = dataDir + QStringLiteral("/icons");
    if (!QDir().mkpath(folder)) return false;
    bool ok = true;
    for (const auto& [index, draw] : iconPainters())
        ok &= savePicture(render(draw), dataDir, QStringLiteral("icons/but2_%1.png").arg(index));
    ok &= savePicture(helpNote(), dataDir, QStringLiteral("help_note.png"));
    ok &= savePicture(helpFace(), dataDir, QStringLiteral("help_face.png"));
    return ok;
});

} // namespace
