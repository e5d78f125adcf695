#include "theory/key_signature.h"

#include "notation/staff_painter.h"
#include "theory/accidental_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

TEST(KeySignature, EveryKeyNameGetsItsSharpsOrFlats) {
    struct Case {
        const char* name;
        bool sharps;
        int count;
    };
    const Case cases[] = {
        {"C", true, 0},    {"A m", true, 0},  {"A mM", true, 0}, {"C mM", false, 3}, {"G", true, 1},
        {"E m", true, 1},  {"E mH", true, 1}, {"D", true, 2},    {"B m", true, 2},   {"A", true, 3},
        {"F#m", true, 3},  {"E", true, 4},    {"C#m", true, 4},  {"B", true, 5},     {"G#m", true, 5},
        {"F#", true, 6},   {"D#m", true, 6},  {"A#m", true, 6},  {"C#", true, 7},    {"C#mM", true, 4},
        {"F", false, 1},   {"D m", false, 1}, {"Bb", false, 2},  {"G m", false, 2},  {"Eb", false, 3},
        {"C m", false, 3}, {"Ab", false, 4},  {"F m", false, 4}, {"Db", false, 5},   {"Bbm", false, 5},
        {"Gb", false, 6},  {"Cb", false, 6},  {"Ebm", false, 6}, {"Abm", false, 6},  {"BbmM", false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeySignature sig = keySignatureOf(QString::fromLatin1(c.name));
        EXPECT_EQ(sig.count, c.count);
        if (c.count > 0) {
            EXPECT_EQ(sig.sharps, c.sharps);
        }
    }
}

TEST(KeySignature, MarksFollowTheOrderOfSharpsAndFlatsAndTheirStaffSteps) {
    std::vector<KeySignatureMark> sharps;
    for (auto [letter, step] :
         {std::pair{'F', 0}, {'C', 3}, {'G', -1}, {'D', 2}, {'A', 5}, {'E', 1}, {'B', 4}})
        sharps.push_back({QLatin1Char(letter), true, step});
    EXPECT_EQ(keySignatureMarks(QStringLiteral("C#")), sharps);
    sharps.resize(2);
    EXPECT_EQ(keySignatureMarks(QStringLiteral("B m")), sharps);

    std::vector<KeySignatureMark> flats;
    for (auto [letter, step] : {std::pair{'B', 4}, {'E', 1}, {'A', 5}, {'D', 2}, {'G', 6}, {'C', 3}})
        flats.push_back({QLatin1Char(letter), false, step});
    EXPECT_EQ(keySignatureMarks(QStringLiteral("Gb")), flats);
    flats.resize(3);
    EXPECT_EQ(keySignatureMarks(QStringLiteral("C m")), flats);
    EXPECT_TRUE(keySignatureMarks(QString()).empty());
}

TEST(KeySignature, DrillNamesOfMinorKeysGetTheirBlank) {
    EXPECT_EQ(drillKeyName(QStringLiteral("Em"), false), QStringLiteral("E m"));
    EXPECT_EQ(drillKeyName(QStringLiteral("Am"), false), QStringLiteral("A m"));
    EXPECT_EQ(drillKeyName(QStringLiteral("F#m"), false), QStringLiteral("F#m"));
    EXPECT_EQ(drillKeyName(QStringLiteral("Bb"), true), QStringLiteral("Bb"));
    EXPECT_EQ(drillKeyName(QStringLiteral("Em"), true), QStringLiteral("Em"));
}

// The lines a drawing made, as (x1, y1, x2, y2, pen width, colour).
struct Stroke {
    double x1, y1, x2, y2;
    int width;
    QColor pen;
    bool operator==(const Stroke&) const = default;
};
std::vector<Stroke> strokes(const Canvas& c) {
    std::vector<Stroke> out;
    for (const Primitive& p : c.primitives()) {
        EXPECT_EQ(p.kind, Kind::Line);
        out.push_back({p.x1, p.y1, p.x2, p.y2, p.penWidth, p.pen});
    }
    return out;
}

TEST(KeySignature, DrillVariantDrawsTheStaffPaintersGlyphsAtTheNotesOfTheSignature) {
    struct Case {
        const char* name;
        bool bass, majorMode;
        std::vector<std::pair<bool, QPoint>> glyphs; // sharp?, point given to the glyph
    };
    const Case cases[] = {
        // D major: F5 on the top line, C5 three steps down.
        {"D", false, true, {{true, {4595, 1470}}, {true, {4940, 2100}}}},
        // On the bass staff everything stands two steps (420) lower.
        {"D", true, true, {{true, {4595, 1890}}, {true, {4940, 2520}}}},
        // Flats stand 10 lower than a note of the same step.
        {"Bb", false, true, {{false, {4595, 2320}}, {false, {4940, 1690}}}},
        {"Em", false, false, {{true, {4595, 1470}}}},
        {"Dm", true, false, {{false, {4595, 2740}}}},
        {"Am", false, false, {}},
        {"A mM", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.bass ? " bass" : " treble"));
        Canvas got;
        useDrillScale(got);
        drawDrillKeySignature(got, QString::fromLatin1(c.name), c.bass, 4250, 1470, 11, c.majorMode);
        EXPECT_EQ(got.foreColour, paletteColour(11));

        Canvas want;
        useDrillScale(want);
        want.foreColour = paletteColour(11);
        for (const auto& [sharp, at] : c.glyphs)
            sharp ? drawSharp(want, at.x(), at.y()) : drawFlat(want, at.x(), at.y());
        EXPECT_EQ(strokes(got), strokes(want));
    }
}

TEST(KeySignature, MajorModeKeepsTwoLetterNamesAsMajorKeys) {
    // "Bb" in major mode is B flat major; only minor mode would read two letters as a minor key.
    Canvas c;
    drawDrillKeySignature(c, QStringLiteral("Bb"), false, 0, 1470, 10, true);
    Canvas f;
    drawFlat(f, 0, 0);
    EXPECT_EQ(c.primitives().size(), 2 * f.primitives().size());
}

// The printed sheet's positions, (x offset, y offset from the staff top), as the sheet lays them out.
const std::vector<QPoint> kPrintedSharps{{405, -90},  {555, 180}, {705, -180}, {855, 90},
                                         {1005, 360}, {1155, 0},  {1305, 270}};
const std::vector<QPoint> kPrintedFlats{{405, 90},  {555, -180}, {705, 180},
                                        {855, -90}, {1005, 270}, {1155, 0}};

TEST(KeySignature, PrinterVariantPutsEachGlyphWhereThePrintedSheetWantsIt) {
    struct Case {
        const char* name;
        bool bass;
        int count;
        bool sharps;
    };
    for (const Case& c : {Case{"C#", false, 7, true}, Case{"F#m", true, 3, true}, Case{"Db", false, 5, false},
                          Case{"Ebm", true, 6, false}, Case{"C", false, 0, true}}) {
        SCOPED_TRACE(c.name);
        const int x0 = 530, y0 = 2000;
        const int a = y0 + (c.bass ? 165 : 0);
        Canvas got;
        got.foreColour = QColor(1, 2, 3);
        got.drawWidth = 2;
        printKeySignature(got, QString::fromLatin1(c.name), c.bass, x0, y0);

        Canvas want;
        want.foreColour = QColor(1, 2, 3);
        want.drawWidth = 2;
        for (int k = 0; k < c.count; ++k) {
            const QPoint d = (c.sharps ? kPrintedSharps : kPrintedFlats)[std::size_t(k)];
            // A bass key signature stands 60 further right, clear of the bass clef's dots.
            const int x = x0 + d.x() + (c.bass ? 60 : 0);
            c.sharps ? print_sharp(want, x, a + d.y()) : print_flat(want, x, a + d.y());
        }
        EXPECT_EQ(strokes(got), strokes(want));
        // The printer's colour is left as it was.
        for (const Stroke& s : strokes(got))
            EXPECT_EQ(s.pen, QColor(1, 2, 3));
        EXPECT_EQ(got.foreColour, QColor(1, 2, 3));
        EXPECT_EQ(got.drawWidth, 2);
        // On a sheet the bass clef's dots end at x 890 (centre 875, radius 15): the first sign
        // keeps well clear of them.
        if (c.bass) {
            for (const Stroke& st : strokes(got))
                EXPECT_GE(std::min(st.x1, st.x2), 890 + 60);
        }
    }
}

TEST(KeySignature, ScreenVariantUsesTheScaleDisplayGlyphsOneStepAndThreeStepsUp) {
    // G major, treble: F5 sharp drawn from one step above the top line; bass 165 lower.
    for (const bool bass : {false, true}) {
        SCOPED_TRACE(bass);
        Canvas c;
        drawScreenKeySignature(c, QStringLiteral("G"), bass, 600, 1000, 12);
        const std::vector<Stroke> s = strokes(c);
        ASSERT_EQ(s.size(), 12u);
        const double y = 910 + (bass ? 165 : 0);
        const double x = bass ? 60 : 0; // clear of the bass clef's dots
        EXPECT_EQ(s[0], (Stroke{1005 + x, y + 15, 1170 + x, y - 45, 1, paletteColour(12)}));
        EXPECT_EQ(s[10], (Stroke{1035 + x, y - 75, 1035 + x, y + 285, 1, paletteColour(12)}));
        EXPECT_EQ(s[11], (Stroke{1125 + x, y - 105, 1125 + x, y + 255, 1, paletteColour(12)}));
    }
    // F major: the B flat's glyph point is three steps above B4; its stem starts 22 below it.
    Canvas c;
    drawScreenKeySignature(c, QStringLiteral("F"), false, 600, 1000, 9);
    const std::vector<Stroke> s = strokes(c);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0], (Stroke{990, 1068, 990, 1458, 1, paletteColour(9)}));
    EXPECT_EQ(s[5], (Stroke{1026, 1284, 990, 1310, 1, paletteColour(9)}));
    // And nothing for the keys without accidentals.
    Canvas none;
    drawScreenKeySignature(none, QStringLiteral("A mM"), true, 0, 0, 9);
    EXPECT_TRUE(none.primitives().empty());
}

TEST(AccidentalGlyphs, PrintedSharpHasThickBarsAndThinStemsAndKeepsThePen) {
    Canvas p;
    p.drawWidth = 1;
    print_sharp(p, 100, 1000);
    const std::vector<Stroke> s = strokes(p);
    ASSERT_EQ(s.size(), 8u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s[std::size_t(i)].width, 3) << i;
    EXPECT_EQ(s[0], (Stroke{100, 1015, 250, 955, 3, Qt::black}));
    EXPECT_EQ(s[5], (Stroke{100, 1225, 250, 1165, 3, Qt::black}));
    EXPECT_EQ(s[6], (Stroke{130, 925, 130, 1285, 2, Qt::black}));
    EXPECT_EQ(s[7], (Stroke{220, 895, 220, 1255, 2, Qt::black}));
    EXPECT_EQ(p.drawWidth, 1);

    Canvas f;
    print_flat(f, 100, 1000);
    const std::vector<Stroke> t = strokes(f);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0], (Stroke{85, 978, 85, 1368, 2, Qt::black}));
    EXPECT_EQ(t[5], (Stroke{121, 1194, 85, 1212, 2, Qt::black}));
}

} // namespace
} // namespace tonmarra
