// Pictures of the Music Symbol game: the 64 music symbols the player matches with their names,
// Vandermolt at his window, the garbage truck, the butterfly with its wings open and closed, and
// the drag icon of the name labels.
//
// Symbol sizes: a symbol is 64 x 48 pixels, room for a clef, one or two notes or a short word on a
// five-line staff with 7 pixels between lines. Symbols that only make sense across a stretch of
// staff or page (the staff itself, a measure, bar lines, repeats around music, endings, hairpins,
// a slur over several notes, the octave line, long Italian words) are 96 x 48 so they are not
// squeezed out of shape.
//
// Everything musical is drawn here from paths: the fonts on the build machines carry no music
// glyphs, so fonts are used only for letters and digits.
#include "generator.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

const QColor kInk(0, 0, 0);

// ---------------------------------------------------------------------------------------------
// Calligraphic strokes: a chain of cubic pieces whose width swells and thins smoothly along each
// piece, the way an engraver's clefs, flags, rests and slurs are shaped. Every piece becomes a
// polygon of the same turning sense, so filling them all with the winding rule gives their union.

struct Piece {
    QPointF a, c1, c2, b;
    double w0, w1;
};

QPointF bezier(const Piece& s, double t) {
    const double u = 1 - t;
    return u * u * u * s.a + 3 * u * u * t * s.c1 + 3 * u * t * t * s.c2 + t * t * t * s.b;
}

QPointF bezierSlope(const Piece& s, double t) {
    const double u = 1 - t;
    return 3 * u * u * (s.c1 - s.a) + 6 * u * t * (s.c2 - s.c1) + 3 * t * t * (s.b - s.c2);
}

double signedArea(const QPolygonF& poly) {
    double a = 0;
    for (int i = 0; i < poly.size(); ++i) {
        const QPointF& p = poly[i];
        const QPointF& q = poly[(i + 1) % poly.size()];
        a += p.x() * q.y() - q.x() * p.y();
    }
    return a / 2;
}

void addPositive(QPainterPath& path, QPolygonF poly) {
    if (signedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
    path.addPolygon(poly);
    path.closeSubpath();
}

void addDisc(QPainterPath& path, QPointF c, double r) {
    QPolygonF poly;
    for (int i = 0; i < 28; ++i) {
        const double a = 2 * M_PI * i / 28;
        poly << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    addPositive(path, poly);
}

// Builds a stroke in a local frame (units of staff spaces, y down) mapped by `frame`.
class Brush {
public:
    Brush(const QTransform& frame, QPointF start, double width) : frame_(frame), at_(start), width_(width) {
        path_.setFillRule(Qt::WindingFill);
    }
    Brush& curve(QPointF c1, QPointF c2, QPointF end, double width) {
        pieces_.push_back({at_, c1, c2, end, width_, width});
        at_ = end;
        width_ = width;
        return *this;
    }
    Brush& line(QPointF end, double width) {
        return curve(at_ + (end - at_) / 3, at_ + (end - at_) * 2 / 3, end, width);
    }
    Brush& moveTo(QPointF start, double width) {
        at_ = start;
        width_ = width;
        return *this;
    }
    Brush& disc(QPointF c, double r) {
        addDisc(path_, c, r);
        return *this;
    }
    QPainterPath path() const {
        QPainterPath out = path_;
        for (const Piece& s : pieces_) {
            constexpr int n = 40;
            QPolygonF left, right;
            QPointF normal(0, -1);
            for (int i = 0; i <= n; ++i) {
                const double t = double(i) / n;
                const QPointF d = bezierSlope(s, t);
                const double len = std::hypot(d.x(), d.y());
                if (len > 1e-9) normal = QPointF(-d.y() / len, d.x() / len);
                const double ease = (1 - std::cos(M_PI * t)) / 2;
                const double w = s.w0 + (s.w1 - s.w0) * ease;
                left << bezier(s, t) + normal * (w / 2);
                right << bezier(s, t) - normal * (w / 2);
            }
            std::reverse(right.begin(), right.end());
            addPositive(out, left + right);
            // Round joints so pieces meet without notches.
            addDisc(out, s.b, s.w1 / 2);
            addDisc(out, s.a, s.w0 / 2);
        }
        return frame_.map(out);
    }
    void fill(QPainter& p, QColor ink = kInk) const {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(path());
    }

private:
    QTransform frame_;
    QPointF at_;
    double width_;
    std::vector<Piece> pieces_;
    QPainterPath path_;
};

// A frame for local drawings: origin at (x, y) in pixels, one unit = `unit` pixels.
QTransform frameAt(double x, double y, double unit, bool mirrorX = false, bool mirrorY = false) {
    QTransform t;
    t.translate(x, y);
    t.scale(mirrorX ? -unit : unit, mirrorY ? -unit : unit);
    return t;
}

// ---------------------------------------------------------------------------------------------
// The staff. Lines are 7 pixels apart; a "step" is a line or a space, step 0 the bottom line and
// step 8 the top line, so in the treble clef step 2 is G4 and step 4 is B4.

struct Staff {
    double top = 10.5;
    double space = 7;
    double y(double step) const { return top + (8 - step) * space / 2; }
    double bottom() const { return y(0); }
};

// Stems and bar lines sit on pixel centres so they stay crisp instead of greying over two columns.
double snap(double x) {
    return std::round(x - 0.5) + 0.5;
}

void drawStaffLines(QPainter& p, const Staff& s, double x0, double x1) {
    p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(x0, s.top + i * s.space), QPointF(x1, s.top + i * s.space));
}

void drawBarLine(QPainter& p, const Staff& s, double x, double width) {
    p.fillRect(QRectF(snap(x) - width / 2, s.top - 0.5, width, s.bottom() - s.top + 1), kInk);
}

constexpr double kThin = 1.3;
constexpr double kThick = 3.6;

void drawRepeatDots(QPainter& p, const Staff& s, double x) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(x, s.y(5)), 1.7, 1.7);
    p.drawEllipse(QPointF(x, s.y(3)), 1.7, 1.7);
}

// End of a repeated passage (:||), its thick line centred on x.
void drawEndRepeat(QPainter& p, const Staff& s, double x) {
    drawBarLine(p, s, x, kThick);
    drawBarLine(p, s, x - 4.6, kThin);
    drawRepeatDots(p, s, x - 9.2);
}

// Start of a repeated passage (||:), its thick line centred on x.
void drawStartRepeat(QPainter& p, const Staff& s, double x) {
    drawBarLine(p, s, x, kThick);
    drawBarLine(p, s, x + 4.6, kThin);
    drawRepeatDots(p, s, x + 9.2);
}

void drawFinalBar(QPainter& p, const Staff& s, double x) {
    drawBarLine(p, s, x, kThick);
    drawBarLine(p, s, x - 4.6, kThin);
}

// ---------------------------------------------------------------------------------------------
// Notes. Heads are tilted ovals as engraved: black and half-note heads lean up to the right, the
// half note's hollow is a slanted sliver; the whole note is wider, upright, with its hollow
// leaning the other way. Stems go up on the right of the head and down on the left.

enum class Head { Black, Half, Whole };

constexpr double kHeadTilt = -22;
constexpr double kHeadRx = 4.7;
constexpr double kHeadRy = 3.25;
// Horizontal half-extent of the tilted black head, where its stem attaches.
const double kHeadHalfWidth =
    std::hypot(kHeadRx * std::cos(kHeadTilt * M_PI / 180), kHeadRy* std::sin(kHeadTilt* M_PI / 180));

QPainterPath ellipsePath(QPointF c, double rx, double ry, double angle) {
    QPainterPath e;
    e.addEllipse(QPointF(0, 0), rx, ry);
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(angle);
    return t.map(e);
}

void drawHead(QPainter& p, QPointF c, Head kind) {
    QPainterPath head;
    head.setFillRule(Qt::OddEvenFill);
    switch (kind) {
    case Head::Black:
        head = ellipsePath(c, kHeadRx, kHeadRy, kHeadTilt);
        break;
    case Head::Half:
        head = ellipsePath(c, kHeadRx, kHeadRy, kHeadTilt);
        head.addPath(ellipsePath(c, 3.8, 1.55, -33));
        break;
    case Head::Whole:
        head = ellipsePath(c, 6.1, 3.55, 0);
        head.addPath(ellipsePath(c, 2.9, 1.75, 55));
        break;
    }
    head.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(head);
}

double stemX(double headX, bool up) {
    return up ? headX + kHeadHalfWidth - 0.6 : headX - kHeadHalfWidth + 0.6;
}

void drawStem(QPainter& p, double x, double y0, double y1) {
    p.fillRect(QRectF(snap(x) - 0.7, std::min(y0, y1), 1.4, std::abs(y1 - y0)), kInk);
}

// A flag hanging from the end of an up stem (or rising from a down stem, mirrored), in spaces.
void drawFlags(QPainter& p, double x, double stemEnd, bool up, int count, double space) {
    for (int i = 0; i < count; ++i) {
        const double along = i * 0.85;
        const double stretch = count == 1 ? 1.0 : 0.82;
        Brush(frameAt(x - 0.5, stemEnd, space, false, !up), QPointF(0.05, along), 0.35)
            .curve(QPointF(0.15, along + 0.75 * stretch), QPointF(1.25, along + 1.15 * stretch),
                   QPointF(1.2, along + 2.05 * stretch), 0.34)
            .curve(QPointF(1.17, along + 2.45 * stretch), QPointF(1.05, along + 2.75 * stretch),
                   QPointF(0.9, along + 3.0 * stretch), 0.08)
            .fill(p);
    }
}

// One note on the staff: head, stem and flags; stem length in spaces.
struct Note {
    double x;
    double step;
    Head head = Head::Black;
    int stem = 0; // +1 up, -1 down, 0 none
    int flags = 0;
    double stemLength = 3.5;
};

void drawNote(QPainter& p, const Staff& s, const Note& n) {
    const double y = s.y(n.step);
    drawHead(p, QPointF(n.x, y), n.head);
    if (n.stem == 0) return;
    const bool up = n.stem > 0;
    const double sx = snap(stemX(n.x, up));
    const double end = up ? y - n.stemLength * s.space : y + n.stemLength * s.space;
    drawStem(p, sx, up ? y - 1 : y + 1, end);
    if (n.flags > 0) drawFlags(p, sx, end, up, n.flags, s.space);
}

void drawLedger(QPainter& p, double x, double y, double halfWidth = 7.5) {
    p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(x - halfWidth, y), QPointF(x + halfWidth, y));
}

void drawDot(QPainter& p, QPointF c, double r = 1.6) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(c, r, r);
}

// ---------------------------------------------------------------------------------------------
// Clefs, accidentals, rests and marks, each in a local frame measured in staff spaces.

// Treble clef; origin on the G line at the clef's main stroke.
void drawTrebleClef(QPainter& p, double x, double gLineY, double space) {
    Brush(frameAt(x, gLineY, space), QPointF(-0.62, 2.05), 0.2)
        // Tail: from the ball round the bottom and up into the main stroke.
        .curve(QPointF(-0.55, 2.5), QPointF(0.3, 2.62), QPointF(0.42, 1.9), 0.2)
        .curve(QPointF(0.52, 0.9), QPointF(0.0, -1.0), QPointF(0.02, -2.35), 0.2)
        // Up to the top of the loop, leaning right.
        .curve(QPointF(0.03, -3.35), QPointF(0.45, -4.25), QPointF(0.78, -4.2), 0.2)
        .curve(QPointF(1.08, -4.12), QPointF(1.12, -3.35), QPointF(0.62, -2.8), 0.36)
        // The thick diagonal down to the left side of the body.
        .curve(QPointF(0.05, -2.2), QPointF(-1.2, -1.55), QPointF(-1.22, -0.15), 0.56)
        .curve(QPointF(-1.24, 0.85), QPointF(-0.25, 1.25), QPointF(0.55, 1.0), 0.32)
        // Round the right side and curl in to end at the G line.
        .curve(QPointF(1.35, 0.7), QPointF(1.4, -0.85), QPointF(0.45, -1.02), 0.3)
        .curve(QPointF(-0.3, -1.1), QPointF(-0.72, -0.35), QPointF(-0.32, 0.15), 0.26)
        .curve(QPointF(-0.12, 0.4), QPointF(0.2, 0.32), QPointF(0.3, 0.12), 0.14)
        .disc(QPointF(-0.62, 2.02), 0.44)
        .fill(p);
}

// Bass clef; origin on the F line at the clef's left edge. Its dots sit either side of the F line.
void drawBassClef(QPainter& p, double x, double fLineY, double space) {
    Brush(frameAt(x, fLineY, space), QPointF(0.2, -0.05), 0.14)
        .curve(QPointF(0.15, -0.8), QPointF(0.8, -1.08), QPointF(1.25, -1.02), 0.22)
        .curve(QPointF(1.95, -0.95), QPointF(2.22, -0.35), QPointF(2.12, 0.3), 0.52)
        .curve(QPointF(1.98, 1.2), QPointF(1.1, 1.95), QPointF(0.08, 2.45), 0.1)
        .disc(QPointF(0.47, 0.02), 0.43)
        .disc(QPointF(2.72, -0.5), 0.2)
        .disc(QPointF(2.72, 0.5), 0.2)
        .fill(p);
}

// Sharp centred on (x, y), the line or space it raises.
void drawSharp(QPainter& p, double x, double y, double space) {
    const QTransform f = frameAt(x, y, space);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    auto rect = [&](QPolygonF poly) { addPositive(path, poly); };
    const double sw = 0.16;
    // Two upright strokes, the right one set a little higher.
    rect(QPolygonF({QPointF(-0.32 - sw / 2, -1.25), QPointF(-0.32 + sw / 2, -1.25),
                    QPointF(-0.32 + sw / 2, 1.45), QPointF(-0.32 - sw / 2, 1.45)}));
    rect(QPolygonF({QPointF(0.32 - sw / 2, -1.45), QPointF(0.32 + sw / 2, -1.45),
                    QPointF(0.32 + sw / 2, 1.25), QPointF(0.32 - sw / 2, 1.25)}));
    // Two heavy bars rising to the right.
    for (double yc : {-0.5, 0.5}) {
        rect(QPolygonF({QPointF(-0.62, yc + 0.2 - 0.22), QPointF(0.62, yc - 0.2 - 0.22),
                        QPointF(0.62, yc - 0.2 + 0.22), QPointF(-0.62, yc + 0.2 + 0.22)}));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(f.map(path));
}

// Flat with its bowl on (x, y); x is the stem.
void drawFlat(QPainter& p, double x, double y, double space) {
    const QTransform f = frameAt(x, y, space);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(f.map([] {
        QPainterPath r;
        r.addRect(QRectF(-0.08, -1.75, 0.16, 2.3));
        return r;
    }()));
    Brush(f, QPointF(0.0, -0.05), 0.1)
        .curve(QPointF(0.4, -0.55), QPointF(1.05, -0.55), QPointF(0.88, -0.02), 0.3)
        .curve(QPointF(0.75, 0.3), QPointF(0.35, 0.4), QPointF(0.0, 0.55), 0.12)
        .fill(p);
}

void drawNatural(QPainter& p, double x, double y, double space) {
    const QTransform f = frameAt(x, y, space);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const double sw = 0.16;
    auto poly = [&](QPolygonF pts) { addPositive(path, pts); };
    poly(QPolygonF({QPointF(-0.35 - sw / 2, -1.55), QPointF(-0.35 + sw / 2, -1.55),
                    QPointF(-0.35 + sw / 2, 0.62), QPointF(-0.35 - sw / 2, 0.62)}));
    poly(QPolygonF({QPointF(0.35 - sw / 2, -0.62), QPointF(0.35 + sw / 2, -0.62),
                    QPointF(0.35 + sw / 2, 1.55), QPointF(0.35 - sw / 2, 1.55)}));
    for (double yc : {-0.42, 0.42})
        poly(QPolygonF({QPointF(-0.43, yc + 0.1 - 0.2), QPointF(0.43, yc - 0.1 - 0.2),
                        QPointF(0.43, yc - 0.1 + 0.2), QPointF(-0.43, yc + 0.1 + 0.2)}));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(f.map(path));
}

void drawDoubleSharp(QPainter& p, double x, double y, double space) {
    const QTransform f = frameAt(x, y, space);
    for (int sx : {-1, 1})
        Brush(f, QPointF(-0.42 * sx, -0.42), 0.2)
            .line(QPointF(0, 0), 0.12)
            .line(QPointF(0.42 * sx, 0.42), 0.2)
            .fill(p);
    // Square heavy ends on the four arms.
    QPainterPath corners;
    corners.setFillRule(Qt::WindingFill);
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            addPositive(corners, QPolygonF({QPointF(0.56 * sx, 0.56 * sy), QPointF(0.26 * sx, 0.56 * sy),
                                            QPointF(0.26 * sx, 0.26 * sy), QPointF(0.56 * sx, 0.26 * sy)}));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(f.map(corners));
}

// Quarter rest, centred on the middle line at y.
void drawQuarterRest(QPainter& p, double x, double y, double space) {
    Brush(frameAt(x, y, space), QPointF(-0.3, -1.5), 0.14)
        .line(QPointF(0.4, -0.68), 0.3)
        .curve(QPointF(0.1, -0.38), QPointF(-0.18, -0.15), QPointF(-0.32, 0.08), 0.62)
        .curve(QPointF(-0.12, 0.36), QPointF(0.15, 0.6), QPointF(0.4, 0.84), 0.2)
        .curve(QPointF(-0.25, 0.58), QPointF(-0.62, 1.0), QPointF(-0.02, 1.52), 0.36)
        .fill(p);
}

// Eighth (hooks = 1) or sixteenth (hooks = 2) rest; y is the middle line.
void drawFlagRest(QPainter& p, double x, double y, double space, int hooks) {
    const QTransform f = frameAt(x, y, space);
    const double slope = 0.3;
    const double top = -0.62;
    const double bottom = hooks == 1 ? 1.05 : 2.05;
    Brush stem(f, QPointF(0.55, top - 0.05), 0.17);
    stem.line(QPointF(0.55 - slope * (bottom - top), bottom), 0.2);
    for (int h = 0; h < hooks; ++h) {
        const double hy = top + h;
        const double hx = 0.55 - slope * h;
        stem.moveTo(QPointF(hx - 0.7, hy + 0.28), 0.2)
            .curve(QPointF(hx - 0.4, hy + 0.48), QPointF(hx - 0.12, hy + 0.3), QPointF(hx + 0.02, hy - 0.02),
                   0.15)
            .disc(QPointF(hx - 0.8, hy + 0.08), 0.34);
    }
    stem.fill(p);
}

// The older quarter rest: an eighth rest turned round.
void drawOtherQuarterRest(QPainter& p, double x, double y, double space) {
    p.save();
    p.translate(x, 0);
    p.scale(-1, 1);
    drawFlagRest(p, 0, y, space, 1);
    p.restore();
}

// Fermata: an arch over its dot, `unit` pixels to a staff space; below = true turns it over.
void drawFermata(QPainter& p, double cx, double baseY, double unit, bool below) {
    const QTransform f = frameAt(cx, baseY, unit, false, below);
    Brush(f, QPointF(-1.25, 0.0), 0.16)
        .curve(QPointF(-1.2, -1.7), QPointF(1.2, -1.7), QPointF(1.25, 0.0), 0.16)
        .fill(p);
    // The arch is heavier over the crown.
    Brush(f, QPointF(-0.6, -1.15), 0.3)
        .curve(QPointF(-0.25, -1.3), QPointF(0.25, -1.3), QPointF(0.6, -1.15), 0.3)
        .fill(p);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(f.map(QPointF(0, -0.25)), 0.24 * unit, 0.24 * unit);
}

void drawWavyLine(QPainter& p, QPointF from, QPointF to, double amplitude, double period, double width) {
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    const QPointF along = d / len;
    const QPointF across(-along.y(), along.x());
    QPainterPath wave;
    for (int i = 0; i <= int(len * 4); ++i) {
        const double t = i / 4.0;
        const QPointF pt = from + along * t + across * (amplitude * std::sin(2 * M_PI * t / period));
        if (i == 0)
            wave.moveTo(pt);
        else
            wave.lineTo(pt);
    }
    p.setPen(QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
}

// A slur or tie: a crescent, fine at the ends and `thickness` pixels thick in the middle.
void drawArc(QPainter& p, QPointF a, QPointF c1, QPointF c2, QPointF b, double thickness) {
    const Piece curve{a, c1, c2, b, 0, 0};
    Brush(QTransform(), a, 0.5).curve(c1, c2, b, 0.5).fill(p);
    Brush(QTransform(), bezier(curve, 0.12), 0.6)
        .curve(bezier(curve, 0.12) + bezierSlope(curve, 0.12) * 0.25,
               bezier(curve, 0.88) - bezierSlope(curve, 0.88) * 0.25, bezier(curve, 0.88), 0.6)
        .fill(p);
    QPainterPath centre;
    for (int i = 0; i <= 24; ++i) {
        const QPointF pt = bezier(curve, 0.22 + 0.56 * i / 24);
        if (i == 0)
            centre.moveTo(pt);
        else
            centre.lineTo(pt);
    }
    p.setPen(QPen(kInk, thickness, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(centre);
}

// ---------------------------------------------------------------------------------------------
// Letters and digits: a text as a path fitted into a box.

QFont termFont(bool italic = true) {
    QFont f(QStringLiteral("Liberation Serif"));
    f.setBold(true);
    f.setItalic(italic);
    f.setPixelSize(100);
    return f;
}

// Draws `text` centred in `box`, scaled down from `maxPixelSize` until it fits.
void drawFittedText(QPainter& p, const QString& text, const QRectF& box, const QFont& font,
                    double maxPixelSize) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    const double scale =
        std::min({box.width() / b.width(), box.height() / b.height(), maxPixelSize / font.pixelSize()});
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-b.center().x(), -b.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(t.map(path));
}

// Time-signature digit, two spaces high, centred on (cx, cy).
void drawTimeDigit(QPainter& p, QChar digit, double cx, double cy, double space) {
    QFont f(QStringLiteral("Liberation Serif"));
    f.setBold(true);
    f.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, f, QString(digit));
    const QRectF b = path.boundingRect();
    const double scale = 2 * space / b.height();
    QTransform t;
    t.translate(cx, cy);
    t.scale(scale * 1.12, scale);
    t.translate(-b.center().x(), -b.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(t.map(path));
}

void drawTimeSignature(QPainter& p, const Staff& s, double cx, QChar top, QChar bottom) {
    drawTimeDigit(p, top, cx, s.y(6), s.space);
    drawTimeDigit(p, bottom, cx, s.y(2), s.space);
}

// ---------------------------------------------------------------------------------------------
// The 64 symbols.

constexpr int kHeight = 48;

struct SymbolCanvas {
    QImage image;
    QPainter p;
    explicit SymbolCanvas(int width) : image(emptyPicture(width, kHeight)), p(&image) {
        p.setRenderHint(QPainter::Antialiasing);
    }
};

QImage drawSymbol(int index) {
    const bool wide = [index] {
        switch (index) {
        case 6:
        case 22:
        case 25:
        case 26:
        case 31:
        case 32:
        case 33:
        case 36:
        case 37:
        case 49:
        case 50:
        case 51:
        case 52:
        case 55:
        case 57:
        case 58:
        case 59:
            return true;
        default:
            return false;
        }
    }();
    SymbolCanvas c(wide ? 96 : 64);
    QPainter& p = c.p;
    const int w = c.image.width();
    const Staff s;
    const double sp = s.space;
    auto staff = [&] { drawStaffLines(p, s, 0, w); };
    auto term = [&](const char* text, double maxPx, bool italic = true) {
        drawFittedText(p, QString::fromUtf8(text), QRectF(3, 4, w - 6, kHeight - 8), termFont(italic), maxPx);
    };
    const double mid = w / 2.0;

    switch (index) {
    case 0: // Bass (F) Clef
        staff();
        drawBassClef(p, 17, s.y(6), sp);
        break;
    case 1: // Time Signature
        staff();
        drawTimeSignature(p, s, mid, QLatin1Char('4'), QLatin1Char('4'));
        break;
    case 2: // Eighth Rest
        staff();
        drawFlagRest(p, mid, s.y(4), sp, 1);
        break;
    case 3: // Eighth Note
        staff();
        drawNote(p, s, {mid - 3, 2, Head::Black, 1, 1});
        break;
    case 4: { // Eighth Notes, beamed
        staff();
        const double x1 = 20, x2 = 44;
        drawNote(p, s, {x1, 1});
        drawNote(p, s, {x2, 3});
        const double s1 = snap(stemX(x1, true)), s2 = snap(stemX(x2, true));
        const double t1 = s.y(1) - 3.5 * sp, t2 = t1 - 0.5 * sp;
        drawStem(p, s1, s.y(1) - 1, t1 + 2);
        drawStem(p, s2, s.y(3) - 1, t2 + 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawPolygon(QPolygonF({QPointF(s1 - 0.65, t1), QPointF(s2 + 0.65, t2),
                                 QPointF(s2 + 0.65, t2 + 0.5 * sp), QPointF(s1 - 0.65, t1 + 0.5 * sp)}));
        break;
    }
    case 5: // Flat
        drawFlat(p, mid - 5, 30, 12);
        break;
    case 6: // Staff
        staff();
        break;
    case 7: // Natural
        drawNatural(p, mid, 24, 12);
        break;
    case 8: // Half Note (down)
        staff();
        drawNote(p, s, {mid, 6, Head::Half, -1});
        break;
    case 9: // Dotted Half Note
        staff();
        drawNote(p, s, {mid - 5, 3, Head::Half, 1});
        drawDot(p, QPointF(mid - 5 + kHeadRx + 4.5, s.y(3)));
        break;
    case 10: // Half Note (up)
        staff();
        drawNote(p, s, {mid - 3, 2, Head::Half, 1});
        break;
    case 11: // Sharp
        drawSharp(p, mid, 24, 13);
        break;
    case 12: // Quarter Note (down)
        staff();
        drawNote(p, s, {mid, 6, Head::Black, -1});
        break;
    case 13: // Quarter Note (up)
        staff();
        drawNote(p, s, {mid - 3, 2, Head::Black, 1});
        break;
    case 14: // Quarter Rest
        staff();
        drawQuarterRest(p, mid, s.y(4), sp);
        break;
    case 15: // Treble (G) Clef
        staff();
        drawTrebleClef(p, mid - 2, s.y(2), 6.5);
        break;
    case 16: // Time Signature 3/4
        staff();
        drawTimeSignature(p, s, mid, QLatin1Char('3'), QLatin1Char('4'));
        break;
    case 17: // The End
        term("Fine", 30);
        break;
    case 18: // 16th Note (up)
        staff();
        drawNote(p, s, {mid - 3, 2, Head::Black, 1, 2, 3.6});
        break;
    case 19: // 16th Rest
        staff();
        drawFlagRest(p, mid + 1, s.y(4), sp, 2);
        break;
    case 20: // Whole Note
        staff();
        drawNote(p, s, {mid, 3, Head::Whole});
        break;
    case 21: { // Coda
        const QPointF cc(mid, 24);
        Brush(frameAt(cc.x(), cc.y(), 1), QPointF(0, -12), 1.0)
            .curve(QPointF(-10, -12), QPointF(-10, 12), QPointF(0, 12), 1.0)
            .fill(p);
        Brush(frameAt(cc.x(), cc.y(), 1), QPointF(0, -12), 1.0)
            .curve(QPointF(10, -12), QPointF(10, 12), QPointF(0, 12), 1.0)
            .fill(p);
        // Heavier sides of the ring.
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        QPainterPath ring = ellipsePath(cc, 8.2, 12.3, 0);
        ring.addPath(ellipsePath(cc, 5.4, 11.0, 0));
        ring.setFillRule(Qt::OddEvenFill);
        p.drawPath(ring);
        p.fillRect(QRectF(cc.x() - 0.8, cc.y() - 20, 1.6, 40), kInk);
        p.fillRect(QRectF(cc.x() - 16, cc.y() - 0.8, 32, 1.6), kInk);
        break;
    }
    case 22: { // Measure: one full bar of four beats between two bar lines
        staff();
        drawBarLine(p, s, 9, kThin);
        drawBarLine(p, s, 87, kThin);
        drawNote(p, s, {22, 2, Head::Black, 1});
        drawNote(p, s, {39, 3, Head::Black, 1});
        drawNote(p, s, {56, 5, Head::Black, -1});
        drawNote(p, s, {73, 4, Head::Black, -1});
        break;
    }
    case 23: // Other Quarter Rest
        staff();
        drawOtherQuarterRest(p, mid, s.y(4), sp);
        break;
    case 24: // Whole Rest: hangs from the fourth line
        staff();
        p.fillRect(QRectF(mid - 5, s.y(6), 10, sp / 2), kInk);
        break;
    case 25:   // Crescendo Sign
    case 26: { // Diminuendo Sign
        const bool opens = index == 25;
        const double narrow = opens ? 8 : w - 8, wideEnd = opens ? w - 8 : 8;
        p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(narrow, 24), QPointF(wideEnd, 15));
        p.drawLine(QPointF(narrow, 24), QPointF(wideEnd, 33));
        break;
    }
    case 27: // Fermata
        drawFermata(p, mid, 36, 15, false);
        break;
    case 28: // Half Rest: sits on the middle line
        staff();
        p.fillRect(QRectF(mid - 5, s.y(4) - sp / 2, 10, sp / 2), kInk);
        break;
    case 29: // Pedal
        term("Ped.", 34);
        break;
    case 30: // Repeat: the sign at the end of the passage
        staff();
        drawNote(p, s, {18, 3, Head::Half, 1});
        drawEndRepeat(p, s, w - 4);
        break;
    case 31: { // Repeat 1st - 2nd: first and second endings
        const Staff low{17.5, 7};
        drawStaffLines(p, low, 0, w);
        drawNote(p, low, {20, 3, Head::Half, 1, 0, 2.2});
        drawEndRepeat(p, low, 49);
        drawNote(p, low, {70, 1, Head::Whole});
        drawFinalBar(p, low, w - 3);
        p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::FlatCap));
        p.drawPolyline(QPolygonF({QPointF(4, 10), QPointF(4, 2.5), QPointF(49, 2.5), QPointF(49, 10)}));
        p.drawPolyline(QPolygonF({QPointF(55, 10), QPointF(55, 2.5), QPointF(w - 3, 2.5)}));
        QFont f(QStringLiteral("Liberation Serif"));
        f.setBold(true);
        f.setPixelSize(10);
        p.setFont(f);
        p.drawText(QPointF(7, 12), QStringLiteral("1."));
        p.drawText(QPointF(58, 12), QStringLiteral("2."));
        break;
    }
    case 32: // Repeat Between: the passage between the two signs is played twice
        staff();
        drawStartRepeat(p, s, 3);
        drawNote(p, s, {34, 2, Head::Black, 1});
        drawNote(p, s, {54, 3, Head::Black, 1});
        drawEndRepeat(p, s, w - 4);
        break;
    case 33: { // Slur: several different notes joined smoothly
        staff();
        const double xs[] = {16, 36, 56, 76};
        const double steps[] = {5, 6, 7, 6};
        for (int i = 0; i < 4; ++i)
            drawNote(p, s, {xs[i], steps[i], Head::Black, -1});
        drawArc(p, QPointF(14, s.y(5) - 6), QPointF(28, 1.5), QPointF(64, 1.5), QPointF(79, s.y(6) - 6), 2.3);
        break;
    }
    case 34: { // Tie: two notes of the same pitch held as one
        staff();
        drawNote(p, s, {19, 5, Head::Black, -1});
        drawNote(p, s, {45, 5, Head::Black, -1});
        const double y = s.y(5) - 4.5;
        drawArc(p, QPointF(22, y), QPointF(28, y - 4), QPointF(36, y - 4), QPointF(42, y), 2.1);
        break;
    }
    case 35: // Key Signature: three flats after the clef
        staff();
        drawTrebleClef(p, 12, s.y(2), 6.5);
        drawFlat(p, 30, s.y(4), sp);
        drawFlat(p, 39, s.y(7), sp);
        drawFlat(p, 48, s.y(3), sp);
        break;
    case 36: { // Octave Sign
        QPainterPath eight, va;
        eight.addText(0, 0, termFont(), QStringLiteral("8"));
        QFont small = termFont();
        small.setPixelSize(62);
        va.addText(52, -38, small, QStringLiteral("va"));
        QTransform t;
        t.translate(4, 26);
        t.scale(0.24, 0.24);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawPath(t.map(eight));
        p.drawPath(t.map(va));
        QPen dash(kInk, 1.3, Qt::CustomDashLine, Qt::FlatCap);
        dash.setDashPattern({3, 2.5});
        p.setPen(dash);
        p.drawLine(QPointF(36, 9), QPointF(w - 6, 9));
        p.setPen(QPen(kInk, 1.3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(w - 6, 9), QPointF(w - 6, 18));
        // The music it lifts: a few notes on the staff below.
        const Staff low{26.5, 5};
        drawStaffLines(p, low, 0, w);
        for (int i = 0; i < 4; ++i) {
            const double x = 14 + i * 20;
            const double step = 4 + i;
            const double y = low.y(step);
            p.save();
            p.translate(x, y);
            p.scale(5.0 / 7.0, 5.0 / 7.0);
            drawHead(p, QPointF(0, 0), Head::Black);
            p.restore();
            drawStem(p, x - kHeadHalfWidth * 5 / 7 + 0.5, y + 1, y + 3.3 * 5);
        }
        break;
    }
    case 37: // Bar Lines
        staff();
        drawBarLine(p, s, 24, kThin);
        drawBarLine(p, s, 48, kThin);
        drawBarLine(p, s, 70, kThin);
        drawBarLine(p, s, 74, kThin);
        drawFinalBar(p, s, w - 3);
        break;
    case 38: { // Common Time
        staff();
        const QTransform f = frameAt(mid - 5, s.y(4), sp);
        Brush(f, QPointF(1.35, -0.55), 0.14)
            .curve(QPointF(1.1, -1.2), QPointF(0.0, -1.15), QPointF(0.0, 0.0), 0.46)
            .curve(QPointF(0.0, 1.05), QPointF(0.9, 1.25), QPointF(1.45, 0.55), 0.12)
            .disc(QPointF(1.1, -0.5), 0.3)
            .fill(p);
        break;
    }
    case 39: // Fermata (over a held note)
        drawFermata(p, mid, 21, 10, false);
        drawHead(p, QPointF(mid, 35), Head::Whole);
        break;
    case 40: // 32nd Note
        staff();
        drawNote(p, s, {mid - 3, 2, Head::Black, 1, 3, 4.2});
        break;
    case 41: // Piano, Soft
        term("p", 40);
        break;
    case 42: // Staccato
        staff();
        drawNote(p, s, {mid, 5, Head::Black, -1});
        drawDot(p, QPointF(mid, s.y(7)), 1.7);
        break;
    case 43: // Repeat From: the sign at the start of the passage
        staff();
        drawStartRepeat(p, s, 3);
        drawNote(p, s, {44, 3, Head::Half, 1});
        break;
    case 44: { // Chord: C, E and G sounding together, on one stem
        const Staff high{7.5, 7};
        drawStaffLines(p, high, 0, w);
        drawLedger(p, mid, high.y(-2));
        for (double step : {-2.0, 0.0, 2.0})
            drawHead(p, QPointF(mid, high.y(step)), Head::Black);
        drawStem(p, stemX(mid, true), high.y(-2) - 1, high.y(2) - 3.4 * sp);
        break;
    }
    case 45: // Forte, Loud
        term("f", 40);
        break;
    case 46: // Double Flat
        drawFlat(p, mid - 11, 30, 12);
        drawFlat(p, mid + 1, 30, 12);
        break;
    case 47: // Double Sharp
        drawDoubleSharp(p, mid, 24, 21);
        break;
    case 48: { // Accent
        staff();
        drawNote(p, s, {mid, 5, Head::Black, -1});
        p.setPen(QPen(kInk, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(mid - 6, 1.5), QPointF(mid + 6, 5), QPointF(mid - 6, 8.5)}));
        break;
    }
    case 49: // Moderately Fast
        term("Allegretto", 30);
        break;
    case 50: // Fast
        term("Allegro", 30);
        break;
    case 51: // Slowly
        term("Adagio", 30);
        break;
    case 52: { // Arpeggio: the wavy line before a chord
        staff();
        for (double step : {0.0, 2.0, 4.0, 6.0})
            drawNote(p, s, {mid + 6, step, Head::Whole});
        drawWavyLine(p, QPointF(mid - 6, s.y(-0.6)), QPointF(mid - 6, s.y(6.8)), 1.7, 5, 1.4);
        break;
    }
    case 53: // Crescendo
        term("cresc.", 32);
        break;
    case 54: // Diminish
        term("dim.", 32);
        break;
    case 55: // Play - Start to Fine
        term("D.C. al Fine", 30);
        break;
    case 56: // Very Loud
        term("ff", 40);
        break;
    case 57: // Original Speed
        term("a tempo", 30);
        break;
    case 58: // Very Slowly
        term("Largo", 30);
        break;
    case 59: // Smoothly Connected
        term("legato", 30);
        break;
    case 60: { // Trill
        drawFittedText(p, QStringLiteral("tr"), QRectF(2, 10, 24, 28), termFont(), 36);
        drawWavyLine(p, QPointF(28, 22), QPointF(w - 3, 22), 2.2, 6, 1.8);
        break;
    }
    case 61: // Slow Down
        term("rit.", 32);
        break;
    case 62: // Moderate Loud
        term("mf", 40);
        break;
    case 63: // Moderate Soft
        term("mp", 40);
        break;
    default:
        break;
    }
    p.end();
    return c.image;
}

// ---------------------------------------------------------------------------------------------
// The butterfly, 40 x 32, flying to the right: wings spread, and wings folded up over its back.

void drawButterflyBody(QPainter& p, QPointF head, QPointF tail) {
    p.setPen(QPen(QColor(40, 25, 20), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(head, tail);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 25, 20));
    p.drawEllipse(head, 2.4, 2.4);
    p.setPen(QPen(QColor(40, 25, 20), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath antennae;
    antennae.moveTo(head);
    antennae.cubicTo(head + QPointF(2, -4), head + QPointF(4, -6), head + QPointF(6, -7));
    antennae.moveTo(head);
    antennae.cubicTo(head + QPointF(3, -2), head + QPointF(5, -3), head + QPointF(8, -3.5));
    p.drawPath(antennae);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 25, 20));
    p.drawEllipse(head + QPointF(6, -7), 1.1, 1.1);
    p.drawEllipse(head + QPointF(8, -3.5), 1.1, 1.1);
}

QPainterPath wingPath(QPointF root, QPointF c1, QPointF c2, QPointF tip, QPointF c3, QPointF c4) {
    QPainterPath w;
    w.moveTo(root);
    w.cubicTo(c1, c2, tip);
    w.cubicTo(c3, c4, root);
    return w;
}

QPainterPath wingPath(QPointF root, QPointF c1, QPointF c2, QPointF tip, QPointF c3, QPointF c4,
                      QPointF end) {
    QPainterPath w;
    w.moveTo(root);
    w.cubicTo(c1, c2, tip);
    w.cubicTo(c3, c4, end);
    w.closeSubpath();
    return w;
}

void paintWing(QPainter& p, const QPainterPath& wing, QColor inner, QColor outer, QPointF focus) {
    QRadialGradient g(focus, 16);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.setPen(QPen(QColor(30, 20, 40), 1.2));
    p.setBrush(g);
    p.drawPath(wing);
}

QImage drawButterfly(bool open) {
    QImage img = emptyPicture(40, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor light(120, 210, 255), deep(60, 40, 200), hindLight(255, 170, 230), hindDeep(190, 40, 150);
    if (open) {
        // Seen from above-behind, the four wings spread wide.
        const QPointF root(21, 17);
        paintWing(p, wingPath(root, {14, 4}, {4, 0}, {3, 5}, {2, 12}, {12, 17}), light, deep, {10, 8});
        paintWing(p, wingPath(root, {26, 4}, {36, 0}, {37, 5}, {38, 12}, {28, 17}), light, deep, {30, 8});
        paintWing(p, wingPath(root, {13, 18}, {6, 24}, {11, 30}, {16, 31}, {19, 24}), hindLight, hindDeep,
                  {14, 23});
        paintWing(p, wingPath(root, {27, 18}, {34, 24}, {29, 30}, {24, 31}, {22, 24}), hindLight, hindDeep,
                  {26, 23});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 120));
        for (QPointF spot : {QPointF(8, 6), QPointF(32, 6), QPointF(12, 10), QPointF(28, 10)})
            p.drawEllipse(spot, 1.6, 1.6);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(13, 26), 1.3, 1.3);
        p.drawEllipse(QPointF(27, 26), 1.3, 1.3);
        drawButterflyBody(p, QPointF(21, 9), QPointF(20.5, 27));
    } else {
        // From the side, the wings folded together above the body.
        paintWing(p, wingPath({19, 23}, {13, 19}, {4, 12}, {7, 7}, {12, 3}, {21, 12}), hindLight, hindDeep,
                  {12, 12});
        paintWing(p, wingPath({20, 23}, {19, 12}, {22, 3}, {30, 2}, {38, 2}, {33, 16}, {23, 22}), light, deep,
                  {28, 8});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 120));
        p.drawEllipse(QPointF(30, 6), 1.7, 1.7);
        p.drawEllipse(QPointF(26, 12), 1.4, 1.4);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(10, 9), 1.2, 1.2);
        drawButterflyBody(p, QPointF(29, 23), QPointF(10, 25));
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// The drag icon, 32 x 32: a hand holding a small name card.

QImage drawDragIcon() {
    QImage img = emptyPicture(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The card, tilted a little.
    p.save();
    p.translate(15, 10);
    p.rotate(-12);
    p.setPen(QPen(QColor(40, 40, 90), 1.3));
    p.setBrush(QColor(255, 250, 200));
    p.drawRoundedRect(QRectF(-13, -8, 26, 15), 2, 2);
    p.setPen(QPen(QColor(200, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-9, -3.5), QPointF(6, -3.5));
    p.setPen(QPen(QColor(40, 80, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-9, 1.5), QPointF(9, 1.5));
    p.restore();
    // The hand below it, thumb over the card's lower edge.
    const QColor skin(255, 205, 160), outline(140, 80, 40);
    p.setPen(QPen(outline, 1.2));
    p.setBrush(skin);
    QPainterPath hand;
    hand.moveTo(8, 31);
    hand.cubicTo(6, 26, 6, 21, 9, 18);
    hand.cubicTo(11, 15.5, 15, 15, 19, 16);
    hand.cubicTo(23, 17, 27, 19, 28, 22);
    hand.cubicTo(29, 26, 26, 29, 24, 31);
    hand.closeSubpath();
    p.drawPath(hand);
    // Fingers curled behind the card and the thumb pressing on it.
    for (double fx : {13.0, 17.5, 22.0}) {
        p.drawEllipse(QPointF(fx, 16.5), 2.6, 3.2);
    }
    QPainterPath thumb;
    thumb.moveTo(9, 21);
    thumb.cubicTo(6, 17, 6, 13, 9, 12);
    thumb.cubicTo(12, 11.5, 13, 15, 13, 18);
    p.drawPath(thumb);
    p.setPen(QPen(outline, 1.0));
    p.setBrush(QColor(255, 235, 220));
    p.drawEllipse(QPointF(9.5, 13.2), 1.6, 1.2);
    return img;
}

// ---------------------------------------------------------------------------------------------
// The garbage truck, 120 x 60, side view, driving to the left.

QImage drawTruck() {
    QImage img = emptyPicture(120, 60);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(30, 40, 30);

    // Chassis.
    p.setPen(QPen(outline, 1.2));
    p.setBrush(QColor(70, 70, 80));
    p.drawRect(QRectF(8, 40, 106, 5));

    // The body: a rounded green container with a yellow stripe.
    QLinearGradient body(0, 10, 0, 42);
    body.setColorAt(0, QColor(90, 210, 90));
    body.setColorAt(1, QColor(30, 140, 50));
    p.setBrush(body);
    QPainterPath box;
    box.moveTo(40, 41);
    box.lineTo(40, 12);
    box.quadTo(40, 8, 44, 8);
    box.lineTo(108, 8);
    box.quadTo(116, 8, 116, 16);
    box.lineTo(116, 41);
    box.closeSubpath();
    p.drawPath(box);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 215, 40));
    p.drawRect(QRectF(41, 28, 74.5, 5));
    // Ribs on the container.
    p.setPen(QPen(QColor(20, 100, 40), 1.2));
    for (double x : {58.0, 76.0, 94.0})
        p.drawLine(QPointF(x, 11), QPointF(x, 27));
    // A music note painted on the side, for Vandermolt.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(ellipsePath(QPointF(69, 22), 4.2, 3.0, -22));
    p.fillRect(QRectF(72.3, 11, 1.6, 10), Qt::white);
    Brush(frameAt(73, 11, 4), QPointF(0.1, 0), 0.4)
        .curve(QPointF(0.2, 0.8), QPointF(1.3, 1.1), QPointF(1.1, 2.4), 0.1)
        .fill(p, Qt::white);

    // The cab at the front (left): orange with a big window.
    p.setPen(QPen(outline, 1.2));
    p.setBrush(QColor(255, 140, 30));
    QPainterPath cab;
    cab.moveTo(39, 42);
    cab.lineTo(39, 14);
    cab.lineTo(22, 14);
    cab.quadTo(17, 14, 15, 19);
    cab.lineTo(10, 28);
    cab.quadTo(6, 29, 5, 33);
    cab.lineTo(5, 42);
    cab.closeSubpath();
    p.drawPath(cab);
    p.setBrush(QColor(170, 225, 255));
    QPainterPath window;
    window.moveTo(35, 17);
    window.lineTo(23, 17);
    window.quadTo(19.5, 17, 18, 20.5);
    window.lineTo(14, 28);
    window.lineTo(35, 28);
    window.closeSubpath();
    p.drawPath(window);
    // The driver: a smiling face at the window.
    p.setPen(QPen(outline, 0.9));
    p.setBrush(QColor(255, 205, 160));
    p.drawEllipse(QPointF(27, 23.5), 4, 4);
    p.setBrush(QColor(40, 90, 200));
    p.drawChord(QRectF(22.8, 18.8, 8.4, 6), 0, 180 * 16);
    p.setPen(QPen(outline, 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(23.8, 23, 4, 3), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawEllipse(QPointF(24.8, 22.8), 0.6, 0.6);
    // Door line, handle, headlight and bumper.
    p.setPen(QPen(QColor(170, 80, 10), 1));
    p.drawLine(QPointF(30, 30), QPointF(30, 41));
    p.drawLine(QPointF(32, 32), QPointF(35, 32));
    p.setPen(QPen(outline, 0.8));
    p.setBrush(QColor(255, 250, 170));
    p.drawEllipse(QPointF(7.5, 34), 2.2, 2.2);
    p.setBrush(QColor(190, 190, 200));
    p.drawRoundedRect(QRectF(2, 39, 8, 4), 1.5, 1.5);
    // Exhaust pipe behind the cab.
    p.setBrush(QColor(150, 150, 160));
    p.drawRect(QRectF(37, 4, 2.5, 11));

    // Wheels.
    for (double x : {20.0, 84.0, 102.0}) {
        p.setPen(QPen(QColor(10, 10, 10), 1));
        p.setBrush(QColor(35, 35, 40));
        p.drawEllipse(QPointF(x, 48), 9, 9);
        p.setBrush(QColor(220, 220, 230));
        p.drawEllipse(QPointF(x, 48), 4, 4);
        p.setBrush(QColor(255, 200, 40));
        p.drawEllipse(QPointF(x, 48), 1.6, 1.6);
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Vandermolt at his open window, 640 x 480. The floor in the lower middle stays plain so the
// game's thank-you line can be printed there.

void drawSheetOfMusic(QPainter& p, const QRectF& r, double angle, int seed) {
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF page(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(QPen(QColor(150, 130, 100), 1));
    p.setBrush(QColor(255, 252, 238));
    p.drawRect(page);
    const double gap = 2.6;
    const int systems = int((page.height() - 8) / (gap * 4 + 8));
    for (int sIdx = 0; sIdx < systems; ++sIdx) {
        const double top = page.top() + 6 + sIdx * (gap * 4 + 8);
        p.setPen(QPen(QColor(90, 80, 70), 0.6));
        for (int l = 0; l < 5; ++l)
            p.drawLine(QPointF(page.left() + 4, top + l * gap), QPointF(page.right() - 4, top + l * gap));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 25, 20));
        for (double x = page.left() + 9; x < page.right() - 6; x += 7) {
            const int k = int(x * 7 + sIdx * 13 + seed * 5) % 9;
            const double y = top + k * gap / 2;
            p.drawEllipse(QPointF(x, y), 1.6, 1.2);
            p.fillRect(QRectF(x + 1.1, y - 7, 0.7, 7), QColor(30, 25, 20));
        }
    }
    p.restore();
}

QImage drawVandermolt() {
    QImage img = newPicture(640, 480, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Warm wall and wooden floor.
    QLinearGradient wall(0, 0, 0, 380);
    wall.setColorAt(0, QColor(255, 222, 170));
    wall.setColorAt(1, QColor(245, 196, 140));
    p.fillRect(QRectF(0, 0, 640, 380), wall);
    // Gentle wallpaper stripes.
    for (int x = 0; x < 640; x += 40)
        p.fillRect(QRectF(x, 0, 14, 370), QColor(255, 235, 200, 90));
    QLinearGradient floor(0, 380, 0, 480);
    floor.setColorAt(0, QColor(196, 128, 72));
    floor.setColorAt(1, QColor(170, 105, 58));
    p.fillRect(QRectF(0, 380, 640, 100), floor);
    p.setPen(QPen(QColor(150, 92, 50), 1));
    for (int y : {400, 424, 452})
        p.drawLine(0, y, 640, y);
    p.fillRect(QRectF(0, 368, 640, 12), QColor(150, 85, 45));

    // The open window, left, with the sunny garden outside.
    const QRectF win(40, 50, 200, 230);
    QLinearGradient sky(0, win.top(), 0, win.bottom());
    sky.setColorAt(0, QColor(110, 180, 255));
    sky.setColorAt(1, QColor(200, 235, 255));
    p.fillRect(win, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 80));
    p.drawEllipse(QPointF(190, 95), 24, 24);
    p.setBrush(Qt::white);
    for (QPointF c : {QPointF(80, 100), QPointF(100, 92), QPointF(118, 102)})
        p.drawEllipse(c, 18, 11);
    p.setBrush(QColor(110, 190, 90));
    QPainterPath hills;
    hills.moveTo(win.left(), 230);
    hills.cubicTo(90, 190, 150, 210, 180, 215);
    hills.cubicTo(210, 205, 230, 200, win.right(), 210);
    hills.lineTo(win.right(), win.bottom());
    hills.lineTo(win.left(), win.bottom());
    hills.closeSubpath();
    p.drawPath(hills);
    p.setBrush(QColor(80, 160, 70));
    p.drawEllipse(QPointF(90, 232), 40, 16);
    // A little tree outside.
    p.fillRect(QRectF(196, 195, 6, 30), QColor(120, 80, 40));
    p.setBrush(QColor(60, 150, 60));
    p.drawEllipse(QPointF(199, 188), 18, 20);
    // Frame, sill and the two casements swung open into the room.
    p.setPen(QPen(QColor(120, 70, 35), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(win);
    p.setPen(QPen(QColor(120, 70, 35), 1.5));
    p.setBrush(QColor(230, 245, 255, 140));
    p.drawPolygon(QPolygonF({QPointF(40, 50), QPointF(8, 70), QPointF(8, 262), QPointF(40, 280)}));
    p.drawPolygon(QPolygonF({QPointF(240, 50), QPointF(272, 70), QPointF(272, 262), QPointF(240, 280)}));
    p.drawLine(QPointF(24, 60), QPointF(24, 271));
    p.drawLine(QPointF(256, 60), QPointF(256, 271));
    p.setPen(QPen(QColor(120, 70, 35), 1));
    p.setBrush(QColor(235, 215, 190));
    p.drawRect(QRectF(28, 280, 224, 12));
    // A flower pot on the sill.
    p.setBrush(QColor(200, 90, 50));
    p.drawPolygon(QPolygonF({QPointF(60, 262), QPointF(84, 262), QPointF(80, 280), QPointF(64, 280)}));
    p.setPen(QPen(QColor(50, 130, 50), 2));
    p.drawLine(QPointF(72, 262), QPointF(72, 246));
    p.drawLine(QPointF(72, 255), QPointF(64, 248));
    p.setPen(Qt::NoPen);
    for (QPointF c : {QPointF(72, 242), QPointF(63, 245), QPointF(79, 249)}) {
        p.setBrush(QColor(230, 60, 90));
        p.drawEllipse(c, 5, 5);
        p.setBrush(QColor(255, 220, 60));
        p.drawEllipse(c, 1.8, 1.8);
    }

    // A framed picture of a lyre on the wall.
    p.setPen(QPen(QColor(160, 110, 40), 4));
    p.setBrush(QColor(255, 245, 225));
    p.drawRect(QRectF(300, 40, 70, 56));
    p.setPen(QPen(QColor(190, 140, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath lyre;
    lyre.moveTo(322, 50);
    lyre.cubicTo(310, 62, 318, 84, 335, 86);
    lyre.cubicTo(352, 84, 360, 62, 348, 50);
    p.drawPath(lyre);
    p.setPen(QPen(QColor(160, 120, 60), 1));
    for (double x : {329.0, 335.0, 341.0})
        p.drawLine(QPointF(x, 58), QPointF(x, 82));

    // The music desk, right: a slanted board on a stand holding an open book of music.
    p.setPen(QPen(QColor(90, 50, 20), 2));
    p.setBrush(QColor(140, 80, 35));
    p.drawRect(QRectF(551, 230, 10, 140));
    p.drawPolygon(QPolygonF({QPointF(520, 372), QPointF(592, 372), QPointF(584, 362), QPointF(528, 362)}));
    p.setBrush(QColor(160, 95, 45));
    p.drawPolygon(QPolygonF({QPointF(482, 150), QPointF(628, 140), QPointF(622, 240), QPointF(490, 250)}));
    drawSheetOfMusic(p, QRectF(492, 140, 62, 96), -4, 1);
    drawSheetOfMusic(p, QRectF(558, 136, 62, 96), -4, 2);
    // A quill in an inkpot on the ledge.
    p.setPen(QPen(QColor(30, 30, 40), 1));
    p.setBrush(QColor(40, 40, 70));
    p.drawRoundedRect(QRectF(596, 228, 14, 14), 3, 3);
    p.setPen(QPen(QColor(240, 240, 245), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(603, 228), QPointF(618, 196));

    // Vandermolt.
    const QColor outline(70, 40, 30);
    // Legs and shoes.
    p.setPen(QPen(outline, 2));
    p.setBrush(QColor(70, 60, 110));
    p.drawRoundedRect(QRectF(372, 300, 24, 70), 6, 6);
    p.drawRoundedRect(QRectF(404, 300, 24, 70), 6, 6);
    p.setBrush(QColor(50, 30, 25));
    p.drawEllipse(QRectF(360, 362, 40, 16));
    p.drawEllipse(QRectF(404, 362, 40, 16));
    // The coat: deep red with gold buttons, tails flaring.
    QLinearGradient coat(340, 0, 460, 0);
    coat.setColorAt(0, QColor(200, 40, 40));
    coat.setColorAt(1, QColor(150, 20, 30));
    p.setBrush(coat);
    QPainterPath body;
    body.moveTo(370, 200);
    body.cubicTo(350, 210, 345, 260, 342, 330);
    body.lineTo(458, 330);
    body.cubicTo(455, 260, 450, 210, 430, 200);
    body.closeSubpath();
    p.drawPath(body);
    // Waistcoat and cravat.
    p.setBrush(QColor(255, 210, 90));
    p.drawPolygon(QPolygonF({QPointF(388, 205), QPointF(412, 205), QPointF(408, 300), QPointF(392, 300)}));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(400, 212), 14, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 150, 30));
    for (double y : {240.0, 262.0, 284.0})
        p.drawEllipse(QPointF(400, y), 3, 3);
    // Left arm down, holding a rolled page of music.
    p.setPen(QPen(outline, 2));
    p.setBrush(QColor(175, 30, 35));
    QPainterPath armL;
    armL.moveTo(362, 212);
    armL.cubicTo(340, 230, 330, 265, 335, 295);
    armL.lineTo(352, 295);
    armL.cubicTo(352, 270, 360, 245, 372, 228);
    armL.closeSubpath();
    p.drawPath(armL);
    p.setBrush(QColor(255, 252, 235));
    p.drawRoundedRect(QRectF(322, 290, 40, 14), 6, 6);
    p.setPen(QPen(QColor(60, 50, 40), 0.8));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(328, 294 + i * 2.2), QPointF(356, 294 + i * 2.2));
    p.setPen(QPen(outline, 2));
    p.setBrush(QColor(255, 210, 170));
    p.drawEllipse(QPointF(343, 298), 7, 7);
    // Right arm raised, conducting with a pencil.
    p.setBrush(QColor(175, 30, 35));
    QPainterPath armR;
    armR.moveTo(430, 208);
    armR.cubicTo(452, 200, 470, 180, 478, 150);
    armR.lineTo(462, 144);
    armR.cubicTo(456, 170, 442, 186, 426, 192);
    armR.closeSubpath();
    p.drawPath(armR);
    p.setBrush(QColor(255, 210, 170));
    p.drawEllipse(QPointF(471, 140), 9, 9);
    p.setPen(QPen(QColor(60, 60, 70), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(474, 134), QPointF(490, 108));
    // Little notes floating from the pencil.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 50, 140));
    for (QPointF n : {QPointF(500, 96), QPointF(520, 76)}) {
        p.drawPath(ellipsePath(n, 5, 3.6, -22));
        p.fillRect(QRectF(n.x() + 3.6, n.y() - 18, 1.8, 17), QColor(120, 50, 140));
        Brush(frameAt(n.x() + 4.5, n.y() - 18, 5), QPointF(0, 0), 0.35)
            .curve(QPointF(0.15, 0.8), QPointF(1.25, 1.1), QPointF(1.1, 2.3), 0.1)
            .fill(p, QColor(120, 50, 140));
    }

    // Head: round and friendly, with wild white hair, spectacles and rosy cheeks.
    const QPointF head(400, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(248, 248, 250));
    for (QPointF c :
         {QPointF(348, 130), QPointF(352, 160), QPointF(358, 105), QPointF(452, 130), QPointF(448, 160),
          QPointF(442, 105), QPointF(400, 92), QPointF(375, 95), QPointF(425, 95)})
        p.drawEllipse(c, 20, 18);
    p.setPen(QPen(QColor(200, 200, 210), 1.5));
    p.setBrush(Qt::NoBrush);
    for (QPointF c : {QPointF(350, 140), QPointF(450, 140), QPointF(365, 100), QPointF(435, 100)})
        p.drawArc(QRectF(c.x() - 10, c.y() - 8, 20, 16), 30 * 16, 120 * 16);
    p.setPen(QPen(outline, 2));
    QRadialGradient skin(head + QPointF(-12, -14), 70);
    skin.setColorAt(0, QColor(255, 225, 195));
    skin.setColorAt(1, QColor(245, 185, 145));
    p.setBrush(skin);
    p.drawEllipse(head, 46, 50);
    // Ears.
    p.drawEllipse(QPointF(354, 155), 8, 11);
    p.drawEllipse(QPointF(446, 155), 8, 11);
    // Cheeks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 110, 120));
    p.drawEllipse(QPointF(372, 170), 11, 8);
    p.drawEllipse(QPointF(428, 170), 11, 8);
    // Eyes behind round spectacles, eyebrows lifted happily.
    p.setBrush(QColor(40, 30, 30));
    p.drawEllipse(QPointF(383, 145), 4, 5);
    p.drawEllipse(QPointF(417, 145), 4, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(384.5, 143), 1.4, 1.4);
    p.drawEllipse(QPointF(418.5, 143), 1.4, 1.4);
    p.setPen(QPen(QColor(150, 110, 50), 2));
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawEllipse(QPointF(383, 146), 12, 11);
    p.drawEllipse(QPointF(417, 146), 12, 11);
    p.drawLine(QPointF(395, 145), QPointF(405, 145));
    p.setPen(QPen(QColor(220, 220, 225), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(371, 122, 24, 10), 20 * 16, 140 * 16);
    p.drawArc(QRectF(405, 122, 24, 10), 20 * 16, 140 * 16);
    // Nose and a broad smile.
    p.setPen(QPen(outline, 1.5));
    p.setBrush(QColor(250, 170, 140));
    p.drawEllipse(QPointF(400, 160), 7, 6);
    p.setPen(QPen(outline, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(170, 40, 50));
    QPainterPath smile;
    smile.moveTo(380, 177);
    smile.cubicTo(388, 192, 412, 192, 420, 177);
    smile.cubicTo(410, 181, 390, 181, 380, 177);
    p.drawPath(smile);

    // Pages of music fallen to the floor at both sides, leaving the middle clear.
    drawSheetOfMusic(p, QRectF(22, 396, 56, 40), -14, 3);
    drawSheetOfMusic(p, QRectF(70, 420, 56, 40), 9, 4);
    drawSheetOfMusic(p, QRectF(528, 404, 56, 40), 12, 5);
    drawSheetOfMusic(p, QRectF(574, 426, 56, 40), -7, 6);
    return img;
}

RegisterGenerator symbolPictures("symbol game pictures", [](const QString& dataDir) {
    bool ok = true;
    for (int i = 0; i < 64; ++i)
        ok &= savePicture(drawSymbol(i), dataDir, QStringLiteral("sym%1.png").arg(i));
    ok &= savePicture(drawVandermolt(), dataDir, QStringLiteral("symgam.gra"));
    ok &= savePicture(drawTruck(), dataDir, QStringLiteral("symgamtr.gra"));
    ok &= savePicture(drawButterfly(true), dataDir, QStringLiteral("butterfly_open.png"));
    ok &= savePicture(drawButterfly(false), dataDir, QStringLiteral("butterfly_closed.png"));
    ok &= savePicture(drawDragIcon(), dataDir, QStringLiteral("sym_drag.png"));
    return ok;
});

} // namespace
