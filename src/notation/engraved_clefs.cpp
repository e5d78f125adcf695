#include "notation/engraved_clefs.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <span>

namespace tonmarra {

namespace {

// A point of a pen stroke's centre line and the stroke's width there, in staff spaces with y
// growing upward (as the shapes are easier to reason about), flipped when the outline is built.
struct Knot {
    double x, y, width;
};

// Catmull-Rom through the points, as cubic Béziers appended to `path` (already at points[0]).
void smoothThrough(QPainterPath& path, const std::vector<QPointF>& pts) {
    const auto at = [&](std::ptrdiff_t i) {
        return pts[std::size_t(std::clamp<std::ptrdiff_t>(i, 0, std::ptrdiff_t(pts.size()) - 1))];
    };
    for (std::ptrdiff_t i = 0; i + 1 < std::ptrdiff_t(pts.size()); ++i)
        path.cubicTo(at(i) + (1.0 / 6) * (at(i + 1) - at(i - 1)), at(i + 1) - (1.0 / 6) * (at(i + 2) - at(i)),
                     at(i + 1));
}

// The outline of a stroke along a Catmull-Rom curve through the knots, its width following the
// knots' widths, with rounded ends. The centre line is sampled finely and each edge is smoothed
// again into cubics, so the outline stays a curve at any size.
void addStroke(QPainterPath& path, std::span<const Knot> knots) {
    constexpr int kSamples = 6; // per span between knots
    std::vector<QPointF> centre;
    std::vector<double> widths;
    const auto knot = [&](std::ptrdiff_t i) {
        const Knot& k =
            knots[std::size_t(std::clamp<std::ptrdiff_t>(i, 0, std::ptrdiff_t(knots.size()) - 1))];
        return std::pair{QPointF(k.x, -k.y), k.width};
    };
    for (std::ptrdiff_t i = 0; i + 1 < std::ptrdiff_t(knots.size()); ++i) {
        const QPointF p0 = knot(i - 1).first, p1 = knot(i).first, p2 = knot(i + 1).first,
                      p3 = knot(i + 2).first;
        for (int s = 0; s < kSamples; ++s) {
            const double t = double(s) / kSamples, t2 = t * t, t3 = t2 * t;
            centre.push_back(0.5 * (2 * p1 + t * (p2 - p0) + t2 * (2 * p0 - 5 * p1 + 4 * p2 - p3) +
                                    t3 * (3 * p1 - p0 - 3 * p2 + p3)));
            const double ease = t2 * (3 - 2 * t);
            widths.push_back(knot(i).second + (knot(i + 1).second - knot(i).second) * ease);
        }
    }
    centre.push_back(knot(std::ptrdiff_t(knots.size()) - 1).first);
    widths.push_back(knots.back().width);

    std::vector<QPointF> left, right;
    for (std::size_t i = 0; i < centre.size(); ++i) {
        const QPointF d = centre[std::min(i + 1, centre.size() - 1)] - centre[i == 0 ? 0 : i - 1];
        const double len = std::hypot(d.x(), d.y());
        const QPointF normal = len > 0 ? QPointF(-d.y() / len, d.x() / len) : QPointF();
        left.push_back(centre[i] + widths[i] / 2 * normal);
        right.push_back(centre[i] - widths[i] / 2 * normal);
    }
    // A round end: one cubic from edge to edge bulging half a width beyond the end.
    const auto cap = [&](QPointF from, QPointF to, QPointF outward, double width) {
        const double k = width / 2 * 4.0 / 3.0;
        path.cubicTo(from + k * outward, to + k * outward, to);
    };
    const auto unit = [](QPointF d) {
        const double len = std::hypot(d.x(), d.y());
        return len > 0 ? (1 / len) * d : QPointF();
    };
    path.moveTo(left.front());
    smoothThrough(path, left);
    cap(left.back(), right.back(), unit(centre.back() - centre[centre.size() - 2]), widths.back());
    std::vector<QPointF> back(right.rbegin(), right.rend());
    smoothThrough(path, back);
    cap(right.front(), left.front(), unit(centre.front() - centre[1]), widths.front());
    path.closeSubpath();
}

// Turned the way the strokes' outlines turn, so that where a ball meets its stroke the winding
// fill adds the two instead of cancelling them.
void addBall(QPainterPath& path, double x, double y, double radius) {
    QPainterPath ball;
    ball.addEllipse(QPointF(x, -y), radius, radius);
    path.addPath(ball.toReversed());
}

// clang-format off
// One pen stroke from the inner end of the curl round the G line, out round the bowl, up
// through the loop at the top and down the spine to the hook.
constexpr Knot kTreble[] = {
    {-0.56, -0.70, 0.06}, {-0.29, -0.50, 0.11}, {0.01, -0.36, 0.14}, {0.21, -0.04, 0.17},
    {0.08, 0.32, 0.16}, {-0.25, 0.42, 0.17}, {-0.53, 0.20, 0.29}, {-0.66, -0.22, 0.36},
    {-0.59, -0.66, 0.34}, {-0.29, -1.07, 0.19}, {0.19, -1.22, 0.12}, {0.63, -0.97, 0.22},
    {0.83, -0.35, 0.34}, {0.71, 0.30, 0.31}, {0.39, 0.95, 0.29}, {0.03, 1.60, 0.29},
    {-0.29, 2.30, 0.24}, {-0.33, 3.00, 0.19}, {-0.09, 3.65, 0.14}, {0.23, 4.00, 0.11},
    {0.39, 3.75, 0.12}, {0.35, 3.20, 0.14}, {0.21, 2.30, 0.17}, {0.15, 1.00, 0.17},
    {0.17, -0.50, 0.18}, {0.21, -1.60, 0.17}, {0.13, -2.00, 0.14}, {-0.13, -2.12, 0.12},
    {-0.37, -1.95, 0.10},
};

// The head on the F line, the arch over it and the sweep down to the tail.
constexpr Knot kBass[] = {
    {0.05, 0.20, 0.14}, {0.32, 0.75, 0.11}, {0.77, 0.95, 0.11}, {1.17, 0.70, 0.23},
    {1.35, 0.15, 0.37}, {1.22, -0.60, 0.37}, {0.85, -1.30, 0.28}, {0.36, -1.85, 0.16},
    {-0.05, -2.20, 0.06},
};
// clang-format on

EngravedClefShape makeTreble() {
    EngravedClefShape shape;
    shape.body.setFillRule(Qt::WindingFill);
    addStroke(shape.body, kTreble);
    addBall(shape.body, -0.37, -1.75, 0.27);
    return shape;
}

EngravedClefShape makeBass() {
    EngravedClefShape shape;
    shape.body.setFillRule(Qt::WindingFill);
    addStroke(shape.body, kBass);
    addBall(shape.body, 0.11, 0.0, 0.28);
    for (const double y : {0.5, -0.5}) {
        QPainterPath dot;
        addBall(dot, 1.75, y, 0.15);
        shape.dots.push_back(dot);
    }
    return shape;
}

} // namespace

const EngravedClefShape& engravedClefShape(Clef clef) {
    static const EngravedClefShape treble = makeTreble(), bass = makeBass();
    return clef == Clef::Bass ? bass : treble;
}

void fillEngravedClef(Canvas& canvas, Clef clef, const QRectF& box, double lineY, QColor colour, double shown,
                      bool withDots) {
    const EngravedClefShape& shape = engravedClefShape(clef);
    QRectF design = shape.body.boundingRect();
    for (const QPainterPath& dot : shape.dots)
        design |= dot.boundingRect();
    const double sx = box.width() / design.width();
    const double sy = std::min((lineY - box.top()) / -design.top(), (box.bottom() - lineY) / design.bottom());
    const QTransform place(sx, 0, 0, sy, box.left() - design.left() * sx, lineY);

    QPainterPath body = place.map(shape.body);
    if (shown <= 0) {
        body = {};
    } else if (shown < 1) {
        const QRectF whole = body.boundingRect();
        const double h = whole.height() * shown;
        QPainterPath visible;
        visible.addRect(clef == Clef::Bass ? QRectF(whole.left(), whole.top(), whole.width(), h)
                                           : QRectF(whole.left(), whole.bottom() - h, whole.width(), h));
        body = body.intersected(visible);
    }
    if (!body.isEmpty()) canvas.fillPath(body, colour);
    if (withDots)
        for (const QPainterPath& dot : shape.dots)
            canvas.fillPath(place.map(dot), colour);
}

} // namespace tonmarra
