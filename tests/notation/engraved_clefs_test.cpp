#include "notation/engraved_clefs.h"
#include "notation/staff_painter.h"
#include "settings/extra_settings.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

class EngravedSetting {
public:
    explicit EngravedSetting(bool on) : old_(extraSettings().engraved_notation) {
        extraSettings().engraved_notation = on;
    }
    ~EngravedSetting() { extraSettings().engraved_notation = old_; }

private:
    bool old_;
};

// A clef painter of one scale, and the staff it draws on: its top line and one staff space.
struct Painter {
    const char* name;
    Clef clef;
    double top, space;
    std::function<void(Canvas&)> draw;
};
void PrintTo(const Painter& p, std::ostream* os) {
    *os << p.name;
}

const QColor kScreenColour(200, 10, 10);
const QColor kPageColour(0, 0, 128);

const std::vector<Painter> kTreblePainters{
    {"drill treble", Clef::Treble, 1470, 420,
     [](Canvas& c) { drawDrillClef(c, 1470, 12, 0, 300, Clef::Treble); }},
    {"screen treble", Clef::Treble, 105, 30,
     [](Canvas& c) { drawScreenTrebleClef(c, 105, kScreenColour, 0, 10); }},
    {"page treble", Clef::Treble, 1000, 180, [](Canvas& c) { drawPageTrebleClef(c, 530, 1000, 4); }},
};
const std::vector<Painter> kBassPainters{
    {"drill bass", Clef::Bass, 1470, 420, [](Canvas& c) { drawDrillClef(c, 1470, 12, 0, 300, Clef::Bass); }},
    {"screen bass", Clef::Bass, 105, 30, [](Canvas& c) { drawScreenBassClef(c, 105, kScreenColour, 0, 10); }},
    {"page bass", Clef::Bass, 1000, 180, [](Canvas& c) { drawPageBassClef(c, 575, 1000, 4); }},
};
std::vector<Painter> allPainters() {
    std::vector<Painter> all = kTreblePainters;
    all.insert(all.end(), kBassPainters.begin(), kBassPainters.end());
    return all;
}
std::string nameOf(const testing::TestParamInfo<Painter>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

Canvas drawn(const Painter& painter, bool engraved) {
    const EngravedSetting setting(engraved);
    Canvas c;
    c.foreColour = kPageColour;
    c.fillColour = QColor(1, 2, 3);
    c.fillSolid = false;
    c.drawWidth = 3;
    painter.draw(c);
    return c;
}

bool samePrimitive(const Primitive& a, const Primitive& b) {
    return a.kind == b.kind && a.scale == b.scale && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 &&
           a.y2 == b.y2 && a.radius == b.radius && a.aspect == b.aspect && a.arc == b.arc && a.pen == b.pen &&
           a.fill == b.fill && a.filled == b.filled && a.penWidth == b.penWidth && a.path == b.path;
}

QRectF strokeBox(const Canvas& c) {
    QRectF box;
    for (const Primitive& p : c.primitives()) {
        const QRectF r = p.kind == Kind::Line
                             ? QRectF(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2)).normalized()
                             : QRectF(p.x1 - p.radius, p.y1 - p.radius, 2 * p.radius, 2 * p.radius);
        box = box.isNull() ? r : box.united(r);
    }
    return box;
}

std::vector<QPainterPath> paths(const Canvas& c) {
    std::vector<QPainterPath> out;
    for (const Primitive& p : c.primitives())
        if (p.kind == Kind::Path) out.push_back(p.path);
    return out;
}

QRectF pathBox(const Canvas& c) {
    QRectF box;
    for (const QPainterPath& p : paths(c))
        box |= p.boundingRect();
    return box;
}

class EveryClefPainter : public testing::TestWithParam<Painter> {};

TEST_P(EveryClefPainter, OffDrawsTheStrokesAsBeforeEvenAfterBeingOn) {
    const Canvas before = drawn(GetParam(), false);
    drawn(GetParam(), true);
    const Canvas after = drawn(GetParam(), false);
    ASSERT_EQ(after.primitives().size(), before.primitives().size());
    for (std::size_t i = 0; i < before.primitives().size(); ++i) {
        EXPECT_NE(before.primitives()[i].kind, Kind::Path);
        EXPECT_TRUE(samePrimitive(after.primitives()[i], before.primitives()[i])) << "primitive " << i;
    }
}

TEST_P(EveryClefPainter, EngravedClefFillsTheStrokeClefsBoxInItsColour) {
    const Canvas strokes = drawn(GetParam(), false);
    const Canvas engraved = drawn(GetParam(), true);
    const QRectF box = strokeBox(strokes);
    const QRectF outline = pathBox(engraved);
    const double slack = 0.02 * box.height();
    EXPECT_TRUE(box.adjusted(-slack, -slack, slack, slack).contains(outline))
        << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " outline "
        << outline.x() << "," << outline.y() << " " << outline.width() << "x" << outline.height();
    // The same size, not a small clef somewhere inside the box.
    EXPECT_GT(outline.width(), 0.95 * box.width());
    EXPECT_GT(outline.height(), 0.8 * box.height());

    for (const Primitive& p : engraved.primitives()) {
        EXPECT_EQ(p.kind, Kind::Path);
        EXPECT_EQ(p.fill, strokes.primitives().front().pen);
    }
    // The caller finds the canvas as the strokes would have left it.
    EXPECT_EQ(engraved.foreColour, strokes.foreColour);
    EXPECT_EQ(engraved.fillSolid, strokes.fillSolid);
    EXPECT_EQ(engraved.drawWidth, strokes.drawWidth);
}

class TrebleClefPainter : public testing::TestWithParam<Painter> {};
class BassClefPainter : public testing::TestWithParam<Painter> {};

// A white region the outline closes in, found on a raster of 40 pixels to the staff space.
struct Hollow {
    int area = 0;
    double top = 1e9, bottom = -1e9, sumY = 0; // logical units
};

std::vector<Hollow> hollowsCrossing(const QPainterPath& outline, double lineY, double space) {
    const double k = 40 / space;
    const QRectF box = outline.boundingRect();
    QImage image(int(box.width() * k) + 5, int(box.height() * k) + 5, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.translate(2, 2);
        p.scale(k, k);
        p.translate(-box.topLeft());
        p.fillPath(outline, Qt::black);
    }
    const int w = image.width(), h = image.height();
    std::vector<int> label(std::size_t(w * h), -1); // -2 ink, -3 outside, else a hollow's index
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) label[std::size_t(y * w + x)] = -2;
    std::vector<Hollow> found;
    std::vector<bool> crosses;
    auto flood = [&](int sx, int sy, int mark) {
        std::vector<QPoint> todo{{sx, sy}};
        label[std::size_t(sy * w + sx)] = mark;
        while (!todo.empty()) {
            const QPoint q = todo.back();
            todo.pop_back();
            if (mark >= 0) {
                Hollow& hollow = found[std::size_t(mark)];
                const double y = box.top() + (q.y() - 2 + 0.5) / k;
                ++hollow.area;
                hollow.sumY += y;
                hollow.top = std::min(hollow.top, y);
                hollow.bottom = std::max(hollow.bottom, y);
            }
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint n = q + d;
                if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) continue;
                int& l = label[std::size_t(n.y() * w + n.x())];
                if (l != -1) continue;
                l = mark;
                todo.push_back(n);
            }
        }
    };
    flood(0, 0, -3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (label[std::size_t(y * w + x)] == -1) {
                found.emplace_back();
                flood(x, y, int(found.size()) - 1);
            }
    std::vector<Hollow> out;
    for (const Hollow& hollow : found)
        if (hollow.top <= lineY && hollow.bottom >= lineY) out.push_back(hollow);
    return out;
}

// The treble clef's curl winds round the G line: of the hollows the outline closes in across that
// line, the smallest (the curl's eye) is centred on it.
TEST_P(TrebleClefPainter, CurlIsCentredOnTheGLine) {
    const Painter& painter = GetParam();
    const Canvas engraved = drawn(painter, true);
    const double g = painter.top + 3 * painter.space;
    const auto hollows = hollowsCrossing(paths(engraved).front(), g, painter.space);
    ASSERT_FALSE(hollows.empty()) << "nothing closed in across the G line";
    const Hollow eye = *std::ranges::min_element(hollows, {}, &Hollow::area);
    EXPECT_LT(eye.bottom - eye.top, painter.space);
    EXPECT_NEAR(eye.sumY / eye.area, g, 0.15 * painter.space);
    EXPECT_NEAR((eye.top + eye.bottom) / 2, g, 0.15 * painter.space);
}

// The bass clef's head sits on the F line and its two dots stand in the spaces either side of it.
TEST_P(BassClefPainter, DotsStraddleTheFLine) {
    const Painter& painter = GetParam();
    const Canvas engraved = drawn(painter, true);
    const auto all = paths(engraved);
    ASSERT_EQ(all.size(), 3u);
    const double f = painter.top + painter.space;
    const QRectF body = all[0].boundingRect();
    EXPECT_TRUE(all[0].contains(QPointF(body.left() + 0.1 * painter.space, f)));
    const QPointF above = all[1].boundingRect().center(), below = all[2].boundingRect().center();
    EXPECT_NEAR(above.y(), f - painter.space / 2, 0.2 * painter.space);
    EXPECT_NEAR(below.y(), f + painter.space / 2, 0.2 * painter.space);
    for (const QPointF dot : {above, below}) {
        EXPECT_GT(dot.x(), body.right());
        EXPECT_FALSE(all[0].contains(dot));
    }
}

INSTANTIATE_TEST_SUITE_P(Clefs, EveryClefPainter, testing::ValuesIn(allPainters()), nameOf);
INSTANTIATE_TEST_SUITE_P(Clefs, TrebleClefPainter, testing::ValuesIn(kTreblePainters), nameOf);
INSTANTIATE_TEST_SUITE_P(Clefs, BassClefPainter, testing::ValuesIn(kBassPainters), nameOf);

// The clef indicator grows with the right answers: the treble clef from its foot, the bass clef
// from its top, and the bass clef's dots come last.
TEST(EngravedClefIndicator, GrowsStepByStep) {
    const EngravedSetting on(true);
    auto draw = [](Clef clef, int steps) {
        Canvas c;
        drawDrillClef(c, 1470, 13, steps, 0, clef);
        return c;
    };
    const QRectF treble = pathBox(draw(Clef::Treble, 0));
    double previous = 0;
    for (int steps = 1; steps <= 8; ++steps) {
        const QRectF part = pathBox(draw(Clef::Treble, steps));
        EXPECT_GT(part.height(), previous) << "steps " << steps;
        EXPECT_NEAR(part.bottom(), treble.bottom(), 1) << "steps " << steps;
        previous = part.height();
    }
    EXPECT_NEAR(previous, treble.height(), 1);

    const QRectF bassFirst = pathBox(draw(Clef::Bass, 1));
    const Canvas bassBody = draw(Clef::Bass, 7);
    EXPECT_NEAR(bassFirst.top(), pathBox(bassBody).top(), 1);
    EXPECT_LT(bassFirst.height(), 0.5 * pathBox(bassBody).height());
    EXPECT_EQ(paths(bassBody).size(), 1u);
    EXPECT_EQ(paths(draw(Clef::Bass, 8)).size(), 3u);
}

} // namespace
} // namespace tonmarra
