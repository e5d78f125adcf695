#include "platform/pictures.h"

#include "platform/form.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

using namespace tonmarra;

namespace {

TEST(Pictures, ScaledDrawingsSitBesideThePictureUnderItsName) {
    const struct {
        const char *name, *twice;
    } cases[] = {
        {"piano.grf", "piano@2x.grf"},
        {"icons/but2_3.png", "icons/but2_3@2x.png"},
        {"nft.3", "nft@2x.3"},             // a number for an extension is an extension too
        {"qv_key_w.1", "qv_key_w@2x.1"},
        {"dir.d/plain", "dir.d/plain@2x"}, // a dot in the folder is not the picture's
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scaledPictureName(QString::fromLatin1(c.name), 2), QString::fromLatin1(c.twice));
        EXPECT_EQ(scaledPictureName(QString::fromLatin1(c.name), 1), QString::fromLatin1(c.name));
    }
    EXPECT_EQ(scaledPictureName(QStringLiteral("face_l.grf"), 3), QStringLiteral("face_l@3x.grf"));
}

TEST(Pictures, TheDrawingFollowsThePixelRatioAndTheScreenSize) {
    const struct {
        double ratio;
        int width, height, scale;
    } cases[] = {
        {1, 640, 480, 1},    {1, 800, 600, 1},  {1, 1024, 768, 1},  // the classic screens
        {1, 1366, 768, 2},   {1, 1920, 1080, 2}, {1, 2560, 1440, 3}, // windows grown with the screen
        {1, 3840, 2160, 3},                                          // no drawing beyond 3x
        {2, 1024, 768, 2},   {2, 960, 540, 2},                       // 1920 x 1080 at 200 %
        {1.25, 1024, 768, 2}, {1.5, 1280, 720, 2}, {2, 1920, 1080, 3},
        {0.5, 1024, 768, 1}, // never smaller than the picture itself
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureScaleFor(c.ratio, c.width, c.height), c.scale)
            << c.ratio << " at " << c.width << 'x' << c.height;
}

class PictureLoading : public ::testing::Test {
protected:
    QTemporaryDir data;
    void SetUp() override {
        paths::setDataDir(data.path());
        setScreenSizePx(1024, 768);
    }
    void TearDown() override {
        paths::setDataDir(QString());
        setScreenSizePx(0, 0);
        setDisplayPixelRatio(0);
    }
    void write(const QString& name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(data.filePath(name), "PNG"));
    }
};

TEST_F(PictureLoading, ARatioOfTwoTakesTheDoubleDrawingAtThePicturesOwnSize) {
    write(QStringLiteral("face.grf"), {10, 8}, Qt::red);
    write(QStringLiteral("face@2x.grf"), {20, 16}, Qt::blue);
    setDisplayPixelRatio(2);
    const QImage twice = loadPicture(QStringLiteral("FACE.GRF"));
    EXPECT_EQ(twice.size(), QSize(20, 16));
    EXPECT_EQ(twice.devicePixelRatio(), 2.0);
    EXPECT_EQ(twice.deviceIndependentSize(), QSizeF(10, 8));
    EXPECT_EQ(twice.pixelColor(0, 0), QColor(Qt::blue));

    setDisplayPixelRatio(1);
    const QImage once = loadPicture(QStringLiteral("face.grf"));
    EXPECT_EQ(once.size(), QSize(10, 8));
    EXPECT_EQ(once.devicePixelRatio(), 1.0);
}

TEST_F(PictureLoading, AMissingDrawingFallsBackToTheNextSmallerOne) {
    write(QStringLiteral("sign1.png"), {10, 10}, Qt::red);
    write(QStringLiteral("sign1@2x.png"), {20, 20}, Qt::blue);
    write(QStringLiteral("flag.png"), {12, 12}, Qt::green);
    setDisplayPixelRatio(3);
    const QImage sign = loadPicture(QStringLiteral("sign1.png"));
    EXPECT_EQ(sign.devicePixelRatio(), 2.0);
    EXPECT_EQ(sign.deviceIndependentSize(), QSizeF(10, 10));
    const QImage flag = loadPicture(QStringLiteral("flag.png"));
    EXPECT_EQ(flag.devicePixelRatio(), 1.0);
    EXPECT_EQ(flag.size(), QSize(12, 12));
    EXPECT_TRUE(loadPicture(QStringLiteral("none.png")).isNull());
}

// Every shipped picture comes drawn at 2x and 3x, exactly that many times its size, and is the
// same picture: scaled back down it matches the 1x drawing (a generator drawing in the wrong
// units, or forgetting to scale, fails here).
TEST(ShippedPictures, EveryPictureIsDrawnAtTwiceAndThreeTimesItsSize) {
    const QDir dir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    int pictures = 0;
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = dir.relativeFilePath(path);
        if (name.contains(QLatin1Char('@')) || name.startsWith(QLatin1String("help/"))) continue;
        QImageReader reader(path, "PNG");
        if (!reader.canRead()) continue;
        const QImage once = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ++pictures;
        for (int scale : {2, 3}) {
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(scale) + "x");
            const QImage drawn(dir.filePath(scaledPictureName(name, scale)));
            ASSERT_FALSE(drawn.isNull());
            EXPECT_EQ(drawn.size(), once.size() * scale);
            const QImage back = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                    .scaled(once.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            double difference = 0;
            for (int y = 0; y < once.height(); ++y)
                for (int x = 0; x < once.width(); ++x) {
                    const QRgb a = once.pixel(x, y), b = back.pixel(x, y);
                    difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                  std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
                }
            EXPECT_LT(difference / (once.width() * once.height() * 4.0), 24.0);
        }
    }
    EXPECT_GT(pictures, 0);
}

} // namespace
