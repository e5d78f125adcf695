#include "platform/canvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>

using namespace tonmarra;

TEST(Canvas, RecordsPrimitivesWithTheStateInForce) {
    Canvas c;
    c.setScale(0, 0, 9600, 6690);
    c.foreColour = Qt::red;
    c.drawWidth = 5;
    c.line(10, 20, 30, 40);
    c.fillSolid = true;
    c.fillColour = Qt::blue;
    c.circle(100, 200, 90, QColor(Qt::green), 0.5);
    ASSERT_EQ(c.primitives().size(), 2u);
    const Primitive& l = c.primitives()[0];
    EXPECT_EQ(l.kind, Primitive::Kind::Line);
    EXPECT_EQ(l.pen, QColor(Qt::red));
    EXPECT_EQ(l.penWidth, 5);
    EXPECT_EQ((ScaleRect{0, 0, 9600, 6690}), l.scale);
    const Primitive& e = c.primitives()[1];
    EXPECT_EQ(e.kind, Primitive::Kind::Ellipse);
    EXPECT_EQ(e.pen, QColor(Qt::green));
    EXPECT_TRUE(e.filled);
    EXPECT_EQ(e.fill, QColor(Qt::blue));
    EXPECT_DOUBLE_EQ(e.aspect, 0.5);
    c.cls();
    EXPECT_TRUE(c.primitives().empty());
    EXPECT_EQ(c.clearCount(), 1);
}

TEST(Canvas, PrintMovesTheCurrentPosition) {
    Canvas c;
    c.setScale(0, 0, 640, 480);
    c.setDesignSize(QSizeF(640, 480));
    c.currentX = 100;
    c.currentY = 50;
    c.print(QStringLiteral("Hello"), false);
    EXPECT_GT(c.currentX, 100);
    EXPECT_DOUBLE_EQ(c.currentY, 50);
    c.print(QStringLiteral("World"));
    EXPECT_DOUBLE_EQ(c.currentX, 0); // the next line starts at the left edge
    EXPECT_GT(c.currentY, 50);
    EXPECT_EQ(c.primitives()[1].x1, c.primitives()[0].x1 + c.textWidth(QStringLiteral("Hello")));
}

TEST(Canvas, ReplayDrawsInLogicalUnitsAtAnySize) {
    Canvas c;
    c.setScale(0, 0, 100, 100);
    c.filledBox(50, 50, 100, 100, QColor(Qt::red));
    for (int size : {100, 400}) {
        QImage img(size, size, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        c.replay(p, QSizeF(size, size));
        p.end();
        EXPECT_EQ(img.pixelColor(size * 3 / 4, size * 3 / 4), QColor(Qt::red)) << size;
        EXPECT_EQ(img.pixelColor(size / 4, size / 4), QColor(Qt::white)) << size;
    }
}

// An outline is placed by the scale like every other primitive, here with y growing upward and the
// origin off the surface's corner, and is filled without a pen around it.
TEST(Canvas, FilledPathFollowsTheScale) {
    Canvas c;
    c.setScale(-50, 100, 150, 0);
    c.setDesignSize(QSizeF(200, 100));
    c.drawWidth = 8; // would show 4 pixels beyond the edge if it were used
    QPainterPath path;
    path.addRect(0, 60, 50, 30);
    c.fillPath(path, QColor(Qt::darkGreen));
    ASSERT_EQ(c.primitives().size(), 1u);
    EXPECT_EQ(c.primitives()[0].kind, Primitive::Kind::Path);
    for (int size : {1, 3}) {
        QImage img(200 * size, 100 * size, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        c.replay(p, QSizeF(img.size()));
        p.end();
        // Logical (0..50, 60..90) lands on device (50..100, 10..40) at size 1.
        EXPECT_EQ(img.pixelColor(75 * size, 25 * size), QColor(Qt::darkGreen)) << size;
        for (const QPoint outside : {QPoint(75, 45), QPoint(75, 5), QPoint(45, 25), QPoint(103, 25)})
            EXPECT_EQ(img.pixelColor(outside * size), QColor(Qt::white)) << size << " " << outside.x() << ","
                                                                          << outside.y();
    }
}

TEST(Canvas, EndlessDrawingStaysBoundedAndKeepsWhatWasDrawn) {
    Canvas c;
    c.setScale(0, 0, 100, 100);
    c.setFlattenSize(QSizeF(100, 100));
    c.filledBox(0, 0, 50, 50, QColor(Qt::blue)); // the first thing drawn
    for (std::size_t i = 0; i < Canvas::kFlattenLimit * 3; ++i) c.line(60, 60, 90, 90, QColor(Qt::green));
    EXPECT_LE(c.primitives().size(), Canvas::kFlattenLimit);
    QImage img(100, 100, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    c.replay(p, QSizeF(100, 100));
    p.end();
    EXPECT_EQ(img.pixelColor(25, 25), QColor(Qt::blue)); // still there after flattening
}

// Old items are painted into the canvas's picture in place; a copy taken earlier keeps showing
// what it held then.
TEST(Canvas, ACopyKeepsItsOwnFlattenedPicture) {
    Canvas c;
    c.setScale(0, 0, 100, 100);
    c.setFlattenSize(QSizeF(100, 100));
    for (std::size_t i = 0; i < Canvas::kFlattenLimit + Canvas::kFlattenBatch; ++i)
        c.filledBox(55, 55, 95, 95, QColor(Qt::green));
    const Canvas copy = c;
    for (std::size_t i = 0; i < Canvas::kFlattenLimit; ++i) c.filledBox(0, 0, 50, 50, QColor(Qt::blue));
    const auto pixelAt = [](const Canvas& canvas, int x, int y) {
        QImage img(100, 100, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        canvas.replay(p, QSizeF(100, 100));
        p.end();
        return img.pixelColor(x, y);
    };
    EXPECT_EQ(pixelAt(c, 25, 25), QColor(Qt::blue));
    EXPECT_EQ(pixelAt(copy, 25, 25), QColor(Qt::white));
    EXPECT_EQ(pixelAt(copy, 75, 75), QColor(Qt::green));
}

namespace {
QImage paintedBy(const std::function<void(QPainter&)>& paint, int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paint(p);
    return img;
}
} // namespace

// The paint cache only draws what was added since the last paint; what it shows must stay what a
// full replay shows through growth, a clear, flattening and a change of size.
TEST(Canvas, CachedPaintShowsWhatAFullReplayShows) {
    Canvas c;
    c.setScale(0, 0, 100, 100);
    c.setFlattenSize(QSizeF(160, 160));
    c.fillSolid = true;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, 100);
    auto grow = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            c.fillColour = QColor::fromHsv(int(at(rng) * 3.59), 200, 220);
            c.circle(at(rng), at(rng), 2 + at(rng) / 25, c.fillColour, 0.5);
        }
    };
    auto expectSame = [&](int size, const char* step) {
        const QImage cached = paintedBy([&](QPainter& p) { c.paint(p, QSizeF(size, size), 1.0); }, size);
        const QImage full = paintedBy([&](QPainter& p) { c.replay(p, QSizeF(size, size)); }, size);
        // Antialiased edges composited through a layer round differently by a few levels.
        int worst = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QColor a = cached.pixelColor(x, y), b = full.pixelColor(x, y);
                worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                  std::abs(a.blue() - b.blue())});
            }
        EXPECT_LE(worst, 6) << step;
    };
    grow(Canvas::kCacheThreshold + 10);
    expectSame(120, "first cached paint");
    grow(50);
    expectSame(120, "items added after the cache was made");
    expectSame(160, "new size");
    grow(Canvas::kFlattenLimit); // flattens once
    expectSame(160, "after flattening");
    c.cls();
    grow(Canvas::kCacheThreshold * 2);
    expectSame(160, "after a clear");
}

// A window repaints only the area each new item covers, so whatever an item paints must lie inside
// the area the canvas names for it: a pixel outside would be left out on screen.
TEST(Canvas, BoundsHoldEverythingAnItemPaints) {
    const QImage picture = [] {
        QImage i(8, 8, QImage::Format_ARGB32);
        i.fill(Qt::red);
        return i;
    }();
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const std::vector<Case> cases = {
        {"line", [](Canvas& c) { c.line(10, 20, 70, 80); }},
        {"box", [](Canvas& c) { c.box(20, 20, 60, 40); }},
        {"filled box", [](Canvas& c) { c.filledBox(5, 60, 30, 95); }},
        {"circle", [](Canvas& c) { c.circle(50, 50, 20, Qt::blue, 0.5); }},
        {"arc", [](Canvas& c) { c.arc(50, 50, 30, 3.4, 6, Qt::blue, 0.7); }},
        {"text", [](Canvas& c) {
             c.setFont(QStringLiteral("Arial"), 14, true, true);
             c.currentX = 30, c.currentY = 40;
             c.print(QStringLiteral("Wolf"));
         }},
        {"picture", [&picture](Canvas& c) { c.picture(picture, 60, 10, 90, 30); }},
        {"path", [](Canvas& c) {
             QPainterPath curl;
             curl.moveTo(40, 70);
             curl.cubicTo(90, 95, 95, 20, 55, 30);
             curl.cubicTo(30, 35, 45, 60, 40, 70);
             c.fillPath(curl, Qt::darkRed);
         }},
    };
    const QSize device(240, 180);
    for (const Case& k : cases) {
        for (int width : {1, 5}) {
            Canvas c;
            c.setScale(0, 0, 100, 100);
            c.fillSolid = true;
            c.drawWidth = width;
            std::optional<QRectF> area;
            c.onAdded = [&](const Primitive& p) { area = c.bounds(p, QSizeF(device)); };
            k.draw(c);
            ASSERT_TRUE(area) << k.name;
            QImage image(device, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter p(&image);
                c.replay(p, QSizeF(device));
            }
            int outside = 0, inside = 0;
            for (int y = 0; y < device.height(); ++y)
                for (int x = 0; x < device.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) == 0) continue;
                    (area->contains(QPointF(x + 0.5, y + 0.5)) ? inside : outside)++;
                }
            EXPECT_GT(inside, 0) << k.name;
            EXPECT_EQ(outside, 0) << k.name << " with pen width " << width;
            EXPECT_LT(area->width() * area->height(), 0.5 * device.width() * device.height()) << k.name;
        }
    }
}
