#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <numbers>

namespace tonmarra {
namespace {

// A quarter arc from 3 o'clock to 12 o'clock must show as the upper right quarter on the surface
// whether the logical y axis grows downward or upward.
TEST(CanvasArc, CounterClockwiseOnTheSurfaceForBothYDirections) {
    const ScaleRect scales[] = {{0, 0, 100, 100}, {0, 100, 100, 0}};
    for (const ScaleRect& s : scales) {
        SCOPED_TRACE(s.y2);
        Canvas c;
        c.setDesignSize({100, 100});
        c.setScale(s.x1, s.y1, s.x2, s.y2);
        c.drawWidth = 4;
        c.foreColour = Qt::red;
        c.arc(50, 50, 30, 0, std::numbers::pi / 2);

        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        c.replay(painter, QSizeF(100, 100));
        painter.end();

        // 45 degrees on the circle, above and below the centre as seen on the image.
        EXPECT_EQ(image.pixelColor(71, 29), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(71, 71), QColor(Qt::white));
    }
}

} // namespace
} // namespace tonmarra
