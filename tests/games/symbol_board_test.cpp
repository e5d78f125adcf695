#include "games/symbol_board.h"

#include "games/symbol_game.h"
#include "platform/paths.h"
#include "platform/random.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

constexpr double kTwipsPerPixel = 15;
constexpr double kReach = 45;

QImage symbolPicture(int i) {
    return QImage(QStringLiteral(TONMARRA_TEST_DATA_DIR "/sym%1.png").arg(i));
}

// The painted pixel nearest the middle of a picture's strokes, as a point of its frame.
QPointF paintedCentre(const QImage& picture, const QRectF& frame) {
    double sx = 0, sy = 0;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) >= 128) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++count;
            }
    const QPointF mean(sx / count, sy / count);
    QPointF best;
    double bestDistance = 1e18;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) < 128) continue;
            const QPointF p(x + 0.5, y + 0.5);
            const double d = QPointF::dotProduct(p - mean, p - mean);
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
    return {frame.left() + best.x() * frame.width() / picture.width(),
            frame.top() + best.y() * frame.height() / picture.height()};
}

// Every level, with several shuffles: the symbols lie apart on the free ground, and a point on
// each symbol's strokes is judged to be that symbol.
TEST(SymbolBoard, EveryLevelLaysTheSymbolsApartAndEachPaintedCentreHitsItsSymbol) {
    std::vector<QImage> pictures;
    for (int i = 0; i < kSymbolCount; ++i) {
        pictures.push_back(symbolPicture(i));
        ASSERT_FALSE(pictures.back().isNull()) << i;
    }
    Random random;
    for (int level = 0; level <= 3; ++level) {
        const int n = symbolsForLevel(level);
        const QRectF board = symbolBoard(n);
        const LabelGrid grid = labelGridFor(n);
        for (int seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
            random.seed(std::uint64_t(seed));
            std::vector<QSizeF> sizes;
            for (int j = 0; j < n; ++j)
                sizes.push_back(QSizeF(pictures[std::size_t(j)].size()) * kTwipsPerPixel);
            const std::vector<QRectF> at = layOutSymbols(sizes, board, symbolButtonArea(), random);
            ASSERT_EQ(at.size(), std::size_t(n));

            std::vector<SymbolShape> shapes;
            for (int j = 0; j < n; ++j) {
                const QRectF& r = at[std::size_t(j)];
                shapes.push_back({r, pictures[std::size_t(j)], true});
                EXPECT_TRUE(QRectF(0, 0, 9600, 7200).contains(r)) << j;
                EXPECT_GE(r.top(), grid.bottom(n)) << j << ": under a label";
                EXPECT_FALSE(r.intersects(symbolButtonArea())) << j << ": under a button";
                // Big enough to tell apart: never below 60 % of the drawn size.
                EXPECT_GE(r.width(), 0.6 * sizes[std::size_t(j)].width()) << j;
                for (int k = 0; k < j; ++k)
                    EXPECT_FALSE(r.adjusted(-30, -30, 30, 30).intersects(at[std::size_t(k)]))
                        << j << " touches " << k;
            }
            for (int j = 0; j < n; ++j)
                EXPECT_EQ(symbolAt(shapes, paintedCentre(pictures[std::size_t(j)], at[std::size_t(j)]), kReach), j)
                    << symbolDefinition(j).toStdString();
        }
    }
}

// A small picture: a bar painted down its left edge, the rest transparent.
QImage barAtLeft() {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(0, 0, 6, 40, Qt::black);
    return image;
}

TEST(SymbolBoard, ATransparentPartOfAFrameOnTopDoesNotHideTheSymbolBelow) {
    // B's frame lies over A's strokes, but B is painted only at its own left edge.
    const std::vector<SymbolShape> shapes = {
        {QRectF(0, 0, 600, 600), barAtLeft(), true},  // A: strokes x 0..90
        {QRectF(60, 0, 600, 600), barAtLeft(), true}, // B, on top: strokes x 60..150
    };
    struct Case {
        double x, y;
        int expected;
    };
    const Case cases[] = {
        {5, 300, 0},    // A's strokes, inside B's frame but out of reach of its strokes
        {120, 300, 1},  // B's strokes
        {75, 300, 1},   // both painted: the top one
        {400, 300, -1}, // inside both frames, nothing painted near
        {180, 300, 1},  // just beside B's strokes: within reach
        {-20, 300, 0},  // just left of A's frame, within reach of its strokes
    };
    for (const Case& c : cases)
        EXPECT_EQ(symbolAt(shapes, {c.x, c.y}, kReach), c.expected) << c.x;

    // A hidden symbol takes nothing, even where it is painted.
    std::vector<SymbolShape> hidden = shapes;
    hidden[1].visible = false;
    EXPECT_EQ(symbolAt(hidden, {120, 300}, kReach), 0) << "within reach of A";
    EXPECT_EQ(symbolAt(hidden, {200, 300}, kReach), -1);
}

} // namespace
} // namespace tonmarra
