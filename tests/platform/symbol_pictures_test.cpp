// The Music Symbol game's pictures as shipped in the data folder: every file is there at its size
// and shows a drawing, the symbols are black ink on a clear ground, and no two symbols with
// different names look the same.
#include <QImage>
#include <QSet>
#include <QString>
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

QString dataPath(const QString& name) {
    return QStringLiteral(TONMARRA_TEST_DATA_DIR) + QLatin1Char('/') + name;
}

struct SymbolCase {
    const char* definition;
    int width; // every symbol is 48 high
};

// By picture index; the wide ones need a stretch of staff or a long word.
const SymbolCase kSymbols[64] = {
    {"Bass (F) Clef", 64},
    {"Time Signature", 64},
    {"Eighth Rest", 64},
    {"Eighth Note", 64},
    {"Eighth Notes", 64},
    {"Flat", 64},
    {"Staff", 96},
    {"Natural", 64},
    {"Half Note (down)", 64},
    {"Dotted Half Note", 64},
    {"Half Note (up)", 64},
    {"Sharp", 64},
    {"Quarter Note (down)", 64},
    {"Quarter Note (up)", 64},
    {"Quarter Rest", 64},
    {"Treble (G) Clef", 64},
    {"Time Signature 3/4", 64},
    {"The End", 64},
    {"16th Note (up)", 64},
    {"16th Rest", 64},
    {"Whole Note", 64},
    {"Coda", 64},
    {"Measure", 96},
    {"Other Quarter Rest", 64},
    {"Whole Rest", 64},
    {"Crescendo Sign", 96},
    {"Diminuendo Sign", 96},
    {"Fermata", 64},
    {"Half Rest", 64},
    {"Pedal", 64},
    {"Repeat", 64},
    {"Repeat 1st - 2nd", 96},
    {"Repeat Between", 96},
    {"Slur", 96},
    {"Tie", 64},
    {"Key Signature", 64},
    {"Octave Sign", 96},
    {"Bar Lines", 96},
    {"Common Time", 64},
    {"Fermata", 64},
    {"32nd Note", 64},
    {"Piano, Soft", 64},
    {"Staccato", 64},
    {"Repeat From", 64},
    {"Chord", 64},
    {"Forte, Loud", 64},
    {"Double Flat", 64},
    {"Double Sharp", 64},
    {"Accent", 64},
    {"Moderately Fast", 96},
    {"Fast", 96},
    {"Slowly", 96},
    {"Arpeggio", 96},
    {"Crescendo", 64},
    {"Diminish", 64},
    {"Play - Start to Fine", 96},
    {"Very Loud", 64},
    {"Original Speed", 96},
    {"Very Slowly", 96},
    {"Smoothly Connected", 96},
    {"Trill", 64},
    {"Slow Down", 64},
    {"Moderate Loud", 64},
    {"Moderate Soft", 64},
};

QImage loadArgb(const QString& name) {
    return QImage(dataPath(name)).convertToFormat(QImage::Format_ARGB32);
}

struct Coverage {
    int clear = 0;    // fully transparent
    int ink = 0;      // mostly opaque
    int coloured = 0; // visible pixels that are not near black
};

Coverage coverage(const QImage& img) {
    Coverage c;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qAlpha(px) == 0) ++c.clear;
            if (qAlpha(px) >= 128) ++c.ink;
            if (qAlpha(px) >= 128 && qMax(qRed(px), qMax(qGreen(px), qBlue(px))) > 60) ++c.coloured;
        }
    return c;
}

// Pixels whose coverage differs clearly between two pictures of the same size.
int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))) > 96) ++n;
    return n;
}

TEST(SymbolPictures, EverySymbolIsBlackInkOnAClearGroundAtItsSize) {
    for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE(kSymbols[i].definition);
        const QString name = QStringLiteral("sym%1.png").arg(i);
        const QImage img = loadArgb(name);
        ASSERT_FALSE(img.isNull()) << name.toStdString() << " missing";
        EXPECT_EQ(img.size(), QSize(kSymbols[i].width, 48));
        const Coverage c = coverage(img);
        const int area = img.width() * img.height();
        EXPECT_GT(c.ink, 40) << "hardly any ink";
        EXPECT_GT(c.clear, area / 3) << "ground not clear";
        EXPECT_EQ(c.coloured, 0) << "ink is not black";
    }
}

// A symbol may look like another only when the two carry the same name (the two fermatas).
TEST(SymbolPictures, SymbolsWithDifferentNamesLookDifferent) {
    std::vector<QImage> images;
    for (int i = 0; i < 64; ++i)
        images.push_back(loadArgb(QStringLiteral("sym%1.png").arg(i)));
    for (int i = 0; i < 64; ++i)
        for (int j = i + 1; j < 64; ++j) {
            if (QLatin1String(kSymbols[i].definition) == QLatin1String(kSymbols[j].definition)) continue;
            // A half note differs from a quarter note only by its hollow: about a dozen pixels.
            EXPECT_GT(differingPixels(images[i], images[j]), 10)
                << kSymbols[i].definition << " looks like " << kSymbols[j].definition;
        }
}

struct PictureCase {
    const char* name;
    int width, height;
    bool transparentGround;
};

class GamePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(GamePicture, IsThereAtItsSizeWithADrawing) {
    const PictureCase& pc = GetParam();
    const QImage img = loadArgb(QString::fromLatin1(pc.name));
    ASSERT_FALSE(img.isNull()) << pc.name << " missing or not a picture";
    EXPECT_EQ(img.size(), QSize(pc.width, pc.height));
    const Coverage c = coverage(img);
    const int area = pc.width * pc.height;
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255) colours.insert(img.pixel(x, y));
    EXPECT_GE(colours.size(), 4) << "not a coloured drawing";
    if (pc.transparentGround) {
        EXPECT_GT(c.clear, area / 5) << "ground not clear";
        EXPECT_GT(c.ink, area / 8) << "hardly anything drawn";
    } else {
        EXPECT_EQ(c.ink, area) << "the scene must cover the whole picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Data, GamePicture,
                         ::testing::Values(PictureCase{"symgam.gra", 640, 480, false},
                                           PictureCase{"symgamtr.gra", 120, 60, true},
                                           PictureCase{"butterfly_open.png", 40, 32, true},
                                           PictureCase{"butterfly_closed.png", 40, 32, true},
                                           PictureCase{"sym_drag.png", 32, 32, true}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The butterfly flaps by swapping its two pictures, so they must differ visibly.
TEST(SymbolPictures, ButterflyWingsOpenAndClosedDiffer) {
    EXPECT_GT(differingPixels(loadArgb(QStringLiteral("butterfly_open.png")),
                              loadArgb(QStringLiteral("butterfly_closed.png"))),
              100);
}

// The thank-you line is printed over the floor near y 440 from x 140: that band stays calm
// (few colour changes) so the words can be read.
TEST(SymbolPictures, VandermoltLeavesRoomForTheThankYouLine) {
    const QImage img = loadArgb(QStringLiteral("symgam.gra"));
    ASSERT_FALSE(img.isNull());
    int edges = 0, samples = 0;
    for (int y = 428; y < 452; ++y)
        for (int x = 140; x < 500; ++x) {
            const QRgb a = img.pixel(x, y), b = img.pixel(x + 1, y);
            const int d =
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            if (d > 60) ++edges;
            ++samples;
        }
    EXPECT_LT(edges, samples / 200);
}

} // namespace
