#include "notation/staff_painter.h"

#include "settings/app_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

// What a test expects of one primitive: a line (x1, y1)-(x2, y2) or a dot centred at (x1, y1)
// with radius r, and the pen width it is drawn with.
struct Expected {
    Kind kind;
    double x1, y1, x2, y2, r;
    int width;
};
Expected ln(double x1, double y1, double x2, double y2, int width) {
    return {Kind::Line, x1, y1, x2, y2, 0, width};
}
Expected dot(double x, double y, double r, int width) {
    return {Kind::Ellipse, x, y, 0, 0, r, width};
}

void expectStrokes(const std::vector<Primitive>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "primitive " << i);
        const Primitive& p = got[i];
        const Expected& e = want[i];
        EXPECT_EQ(p.kind, e.kind);
        EXPECT_EQ(p.x1, e.x1);
        EXPECT_EQ(p.y1, e.y1);
        if (e.kind == Kind::Line) {
            EXPECT_EQ(p.x2, e.x2);
            EXPECT_EQ(p.y2, e.y2);
        } else {
            EXPECT_EQ(p.radius, e.r);
            EXPECT_EQ(p.aspect, 1.0);
            EXPECT_TRUE(p.filled);
        }
        EXPECT_EQ(p.penWidth, e.width);
    }
}

std::vector<Primitive> linesOf(const Canvas& c) {
    std::vector<Primitive> out;
    for (const Primitive& p : c.primitives())
        if (p.kind == Kind::Line) out.push_back(p);
    return out;
}

std::vector<double> lineYs(const Canvas& c) {
    std::vector<double> ys;
    for (const Primitive& p : linesOf(c))
        ys.push_back(p.y1);
    std::sort(ys.begin(), ys.end());
    return ys;
}

TEST(PaletteColour, ClassicSixteenColours) {
    struct Case {
        int index;
        int r, g, b;
    };
    // The ones easily mixed up: red and blue swapped, the two greys, dark against light.
    const Case cases[] = {{0, 0, 0, 0},       {1, 0, 0, 128},     {4, 128, 0, 0},    {6, 128, 128, 0},
                          {7, 192, 192, 192}, {8, 128, 128, 128}, {9, 0, 0, 255},    {11, 0, 255, 255},
                          {12, 255, 0, 0},    {13, 255, 0, 255},  {14, 255, 255, 0}, {15, 255, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(paletteColour(c.index), QColor(c.r, c.g, c.b));
    }
}

TEST(PaletteColour, IndexOutsideThePaletteIsBlack) {
    EXPECT_EQ(paletteColour(-1), QColor(0, 0, 0));
    EXPECT_EQ(paletteColour(16), QColor(0, 0, 0));
}

TEST(DrillStaff, FiveLinesFrom1470To3150WithEndBars) {
    Canvas c;
    useDrillScale(c);
    EXPECT_EQ(c.scale(), (ScaleRect{0, 0, 9600, 6690}));
    drawDrillStaff(c, 1470, 3, 0, 0);
    expectStrokes(c.primitives(),
                  {ln(0, 1470, 0, 3150, 1), ln(9585, 1470, 9585, 3165, 1), ln(0, 1470, 9585, 1470, 1),
                   ln(0, 1890, 9585, 1890, 1), ln(0, 2310, 9585, 2310, 1), ln(0, 2730, 9585, 2730, 1),
                   ln(0, 3150, 9585, 3150, 1)});
    for (const Primitive& p : c.primitives())
        EXPECT_EQ(p.pen, QColor(0, 128, 128));
    EXPECT_EQ(c.foreColour, QColor(0, 128, 128));
}

TEST(DrillStaff, GivenWidthAndLeft) {
    Canvas c;
    drawDrillStaff(c, 1470, 0, 200, 4000);
    const auto& p = c.primitives();
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[1].x1, 4200);
    EXPECT_EQ(p[2].x1, 200);
    EXPECT_EQ(p[2].x2, 4200);
}

// Clef strokes at left 300 and top 1470, worked out from the stroke lists by hand.
const std::vector<Expected> kTrebleAt300 = {
    dot(412, 3345, 90, 5),        ln(345, 3375, 555, 3585, 5),  ln(780, 3360, 555, 3585, 5),
    ln(780, 3360, 780, 1050, 6),  ln(780, 1050, 1005, 1470, 5), ln(1005, 1470, 780, 1890, 5),
    ln(330, 2520, 780, 1890, 5),  ln(330, 2520, 780, 3150, 5),  ln(1005, 2730, 780, 3150, 5),
    ln(1005, 2730, 780, 2310, 5), ln(555, 2535, 780, 2310, 5),
};
const std::vector<Expected> kBassAt300 = {
    dot(465, 1890, 90, 1),       ln(420, 1890, 630, 1500, 5), ln(810, 1500, 630, 1500, 5),
    ln(810, 1500, 960, 1890, 5), ln(780, 2370, 960, 1890, 5), ln(780, 2370, 585, 2670, 5),
    ln(390, 2870, 585, 2670, 5), dot(1050, 1680, 45, 1),      dot(1050, 2145, 45, 1),
};

struct ClefCase {
    Clef clef;
    int steps;
    std::size_t strokes; // how many of the full list are drawn
};
void PrintTo(const ClefCase& k, std::ostream* os) {
    *os << (k.clef == Clef::Bass ? "bass" : "treble") << " steps " << k.steps;
}

class DrillClefSteps : public testing::TestWithParam<ClefCase> {};

TEST_P(DrillClefSteps, EachStepAddsItsStrokes) {
    const ClefCase& k = GetParam();
    Canvas c;
    useDrillScale(c);
    c.foreColour = QColor(1, 2, 3);
    drawDrillClef(c, 1470, 12, k.steps, 300, k.clef);
    const auto& all = k.clef == Clef::Treble ? kTrebleAt300 : kBassAt300;
    expectStrokes(c.primitives(), {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k.strokes)});
    for (const Primitive& p : c.primitives()) {
        EXPECT_EQ(p.pen, QColor(255, 0, 0));
        EXPECT_EQ(p.fill, QColor(255, 0, 0));
    }
    EXPECT_EQ(c.foreColour, QColor(1, 2, 3));
    EXPECT_EQ(c.drawWidth, 1);
}

INSTANTIATE_TEST_SUITE_P(Treble, DrillClefSteps,
                         testing::Values(ClefCase{Clef::Treble, 1, 1}, ClefCase{Clef::Treble, 2, 3},
                                         ClefCase{Clef::Treble, 3, 4}, ClefCase{Clef::Treble, 4, 6},
                                         ClefCase{Clef::Treble, 5, 7}, ClefCase{Clef::Treble, 6, 8},
                                         ClefCase{Clef::Treble, 7, 9}, ClefCase{Clef::Treble, 8, 11},
                                         ClefCase{Clef::Treble, 0, 11}));
INSTANTIATE_TEST_SUITE_P(Bass, DrillClefSteps,
                         testing::Values(ClefCase{Clef::Bass, 1, 1}, ClefCase{Clef::Bass, 2, 2},
                                         ClefCase{Clef::Bass, 4, 4}, ClefCase{Clef::Bass, 7, 7},
                                         ClefCase{Clef::Bass, 8, 9}, ClefCase{Clef::Bass, 0, 9}));

// ---- drill notes ----

constexpr int kOuter = 0, kInner = 15, kLine = 4;

Canvas noteCanvas(int y, const QString& name = QStringLiteral("C"), bool withBar = false) {
    Canvas c;
    useDrillScale(c);
    drawDrillNote(c, 5000, y, name, kInner, kOuter, kLine, withBar);
    return c;
}

TEST(DrillNote, WholeNoteHeadAndHollow) {
    const Canvas c = noteCanvas(2100);
    const auto& p = c.primitives();
    ASSERT_EQ(p.size(), 2u); // a note in a space: no lines at all
    EXPECT_EQ(p[0].kind, Kind::Ellipse);
    EXPECT_EQ(p[0].x1, 5000);
    EXPECT_EQ(p[0].y1, 2100);
    EXPECT_EQ(p[0].radius, 390);
    EXPECT_EQ(p[0].aspect, 0.5);
    EXPECT_TRUE(p[0].filled);
    EXPECT_EQ(p[0].fill, paletteColour(kOuter));
    EXPECT_EQ(p[0].pen, paletteColour(kOuter));
    EXPECT_EQ(p[1].radius, 195);
    EXPECT_EQ(p[1].aspect, 0.75);
    EXPECT_TRUE(p[1].filled);
    EXPECT_EQ(p[1].fill, paletteColour(kInner));
    EXPECT_EQ(p[1].pen, paletteColour(kInner));
    EXPECT_EQ(c.foreColour, paletteColour(kLine));
}

TEST(DrillNote, MiddleSpaceHeadIsFlatter) {
    EXPECT_EQ(noteCanvas(2520).primitives()[0].aspect, 0.49);
    EXPECT_EQ(noteCanvas(2940).primitives()[0].aspect, 0.5);
}

struct LedgerCase {
    const char* what;
    int y;
    std::vector<double> ys; // y of every ledger line, sorted
};
void PrintTo(const LedgerCase& k, std::ostream* os) {
    *os << k.what;
}

class DrillNoteLines : public testing::TestWithParam<LedgerCase> {};

TEST_P(DrillNoteLines, LedgerAndStaffLines) {
    const LedgerCase& k = GetParam();
    const Canvas c = noteCanvas(k.y);
    EXPECT_EQ(lineYs(c), k.ys);
    for (const Primitive& p : linesOf(c)) {
        EXPECT_EQ(p.y1, p.y2);
        EXPECT_EQ(p.pen, paletteColour(kLine));
        EXPECT_EQ(p.x1, 4520);
        EXPECT_EQ(p.x2, 5480);
    }
}

INSTANTIATE_TEST_SUITE_P(Treble, DrillNoteLines,
                         testing::Values(LedgerCase{"C4", 3570, {3570}}, LedgerCase{"B3", 3780, {3570}},
                                         LedgerCase{"A3", 3990, {3570, 3990}},
                                         LedgerCase{"F3", 4410, {3570, 3990, 4410}},
                                         LedgerCase{"D4", 3360, {}}, LedgerCase{"G5", 1260, {}},
                                         LedgerCase{"A5", 1050, {1050}}, LedgerCase{"C6", 840, {1050}},
                                         LedgerCase{"D6", 420, {630, 1050}},
                                         LedgerCase{"E6", 210, {210, 630, 1050}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(DrillNote, NoteOnAStaffLineRedrawsItThroughTheHollow) {
    for (int y : {1470, 1890, 2310, 2730, 3150}) {
        SCOPED_TRACE(y);
        const Canvas c = noteCanvas(y);
        expectStrokes(linesOf(c), {ln(4805, y, 5210, y, 1)});
        EXPECT_EQ(linesOf(c)[0].pen, paletteColour(kLine));
    }
    for (int y : {1680, 2100, 2520, 2940})
        EXPECT_TRUE(linesOf(noteCanvas(y)).empty()) << y;
}

TEST(DrillNote, BarAcrossTheStaff) {
    const Canvas c = noteCanvas(2100, QStringLiteral("C"), true);
    expectStrokes(linesOf(c), {ln(5503, 1470, 5503, 3150, 1)});
    EXPECT_EQ(linesOf(c)[0].pen, paletteColour(kLine));
}

// A sharp and a flat for a note at (x, y), worked out by hand.
std::vector<Expected> sharpAt(double x, double y) {
    return {ln(x - 800, y - 350, x - 800, y + 400, 2), ln(x - 650, y - 395, x - 650, y + 355, 2),
            ln(x - 875, y - 170, x - 575, y - 260, 4), ln(x - 875, y + 250, x - 575, y + 160, 4)};
}
std::vector<Expected> flatAt(double x, double y) {
    return {ln(x - 800, y - 740, x - 800, y + 235, 2), ln(x - 800, y + 250, x - 650, y + 160, 2),
            ln(x - 635, y + 145, x - 530, y - 50, 2),  ln(x - 530, y - 65, x - 620, y - 200, 2),
            ln(x - 620, y - 200, x - 710, y - 200, 2), ln(x - 710, y - 200, x - 800, y - 155, 2)};
}
std::vector<Expected> join(std::vector<Expected> a, const std::vector<Expected>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(DrillNote, Accidentals) {
    struct Case {
        const char* name;
        std::vector<Expected> strokes;
    };
    // y 2100 is a space: the only lines are the accidental's.
    const Case cases[] = {
        {"F#", sharpAt(5000, 2100)},
        {"F##", join(sharpAt(5000, 2100), sharpAt(4600, 2100))},
        {"Bb", flatAt(5000, 2100)},
        {"Bbb", join(flatAt(5000, 2100), flatAt(4600, 2100))},
        {"C", {}},
        {"C#b", {}},
        {"Cx", {}},
        {"", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c = noteCanvas(2100, QString::fromUtf8(k.name));
        expectStrokes(linesOf(c), k.strokes);
        for (const Primitive& p : linesOf(c))
            EXPECT_EQ(p.pen, paletteColour(kLine));
        EXPECT_EQ(c.drawWidth, 1);
    }
}

TEST(DrillNote, SharpComesAfterTheLedgerLine) {
    const Canvas c = noteCanvas(3570, QStringLiteral("C#"));
    expectStrokes(linesOf(c), join({ln(4520, 3570, 5480, 3570, 1)}, sharpAt(5000, 3570)));
}

// ---- screen scale ----

TEST(ScreenStaff, LinesAcrossTheWidthAndForeColourKept) {
    Canvas c;
    useScreenScale(c);
    EXPECT_EQ(c.scale(), (ScaleRect{-1, 0, 641, 479}));
    c.foreColour = QColor(1, 2, 3);
    drawScreenStaff(c, 105, QColor(0, 0, 255));
    expectStrokes(c.primitives(), {ln(0, 105, 640, 105, 1), ln(0, 135, 640, 135, 1), ln(0, 165, 640, 165, 1),
                                   ln(0, 195, 640, 195, 1), ln(0, 225, 640, 225, 1), ln(0, 105, 0, 225, 1),
                                   ln(639, 105, 639, 225, 1)});
    for (const Primitive& p : c.primitives())
        EXPECT_EQ(p.pen, QColor(0, 0, 255));
    EXPECT_EQ(c.foreColour, QColor(1, 2, 3));
}

// Left 10, top 105.
const std::vector<Expected> kScreenTrebleAt10 = {
    dot(16, 239, 6, 1),      ln(13, 240, 28, 256, 5), ln(43, 240, 28, 256, 5), ln(42, 240, 42, 75, 5),
    ln(43, 240, 43, 75, 5),  ln(43, 75, 58, 105, 5),  ln(58, 105, 43, 135, 5), ln(12, 180, 43, 135, 5),
    ln(12, 180, 43, 225, 5), ln(58, 195, 43, 225, 5), ln(58, 195, 43, 165, 5), ln(28, 180, 43, 165, 5),
};
const std::vector<Expected> kScreenBassAt10 = {
    dot(18, 135, 5, 1),      ln(18, 135, 32, 107, 5), ln(42, 107, 32, 107, 5),
    ln(42, 107, 54, 135, 5), ln(40, 165, 54, 135, 5), ln(40, 165, 26, 185, 5),
    ln(15, 203, 26, 185, 5), dot(58, 120, 3, 1),      dot(58, 150, 3, 1),
};

class ScreenClefSteps : public testing::TestWithParam<ClefCase> {};

TEST_P(ScreenClefSteps, EachStepAddsItsStrokes) {
    const ClefCase& k = GetParam();
    Canvas c;
    useScreenScale(c);
    c.foreColour = QColor(1, 2, 3);
    const QColor colour(200, 10, 10);
    if (k.clef == Clef::Treble)
        drawScreenTrebleClef(c, 105, colour, k.steps, 10);
    else
        drawScreenBassClef(c, 105, colour, k.steps, 10);
    const auto& all = k.clef == Clef::Treble ? kScreenTrebleAt10 : kScreenBassAt10;
    expectStrokes(c.primitives(), {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k.strokes)});
    for (const Primitive& p : c.primitives())
        EXPECT_EQ(p.pen, colour);
    EXPECT_EQ(c.foreColour, QColor(1, 2, 3));
    EXPECT_EQ(c.drawWidth, 1);
}

INSTANTIATE_TEST_SUITE_P(Treble, ScreenClefSteps,
                         testing::Values(ClefCase{Clef::Treble, 1, 1}, ClefCase{Clef::Treble, 2, 3},
                                         ClefCase{Clef::Treble, 3, 5}, ClefCase{Clef::Treble, 4, 7},
                                         ClefCase{Clef::Treble, 7, 10}, ClefCase{Clef::Treble, 8, 11},
                                         ClefCase{Clef::Treble, 9, 12}, ClefCase{Clef::Treble, 0, 12}));
INSTANTIATE_TEST_SUITE_P(Bass, ScreenClefSteps,
                         testing::Values(ClefCase{Clef::Bass, 1, 1}, ClefCase{Clef::Bass, 3, 3},
                                         ClefCase{Clef::Bass, 7, 7}, ClefCase{Clef::Bass, 8, 9},
                                         ClefCase{Clef::Bass, 0, 9}));

class ScreenNote : public testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        appState().treble_chord_colours = {3, 0, 4, 5, 0, 0}; // background, foreground, note, staff, ...
        appState().bass_chord_colours = {6, 0, 9, 10, 0, 0};
    }
    void TearDown() override { resetAppState(); }
};

TEST_F(ScreenNote, HeadInTheChordColoursOfTheClef) {
    for (Clef clef : {Clef::Treble, Clef::Bass}) {
        const ColourScheme& s =
            clef == Clef::Bass ? appState().bass_chord_colours : appState().treble_chord_colours;
        Canvas c;
        c.foreColour = QColor(1, 2, 3);
        drawScreenNote(c, 300, 180, QStringLiteral("G"), clef, false);
        const auto& p = c.primitives();
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[0].radius, 26);
        EXPECT_EQ(p[0].aspect, 0.5);
        EXPECT_TRUE(p[0].filled);
        EXPECT_EQ(p[0].fill, paletteColour(s.note));
        EXPECT_EQ(p[0].pen, paletteColour(s.note));
        EXPECT_EQ(p[1].radius, 13);
        EXPECT_EQ(p[1].aspect, 0.75);
        EXPECT_EQ(p[1].fill, paletteColour(s.background));
        EXPECT_EQ(p[1].pen, paletteColour(s.background));
        EXPECT_EQ(c.foreColour, QColor(1, 2, 3));
    }
}

TEST_F(ScreenNote, FlatterHeadAt150And90) {
    for (int y : {150, 90}) {
        Canvas c;
        drawScreenNote(c, 300, y, QStringLiteral("C"), Clef::Treble, false);
        EXPECT_EQ(c.primitives()[0].aspect, 0.49) << y;
    }
}

TEST_F(ScreenNote, LedgerAndStaffLines) {
    struct Case {
        int y;
        std::vector<double> ys;
        double x1, x2;
    };
    const Case cases[] = {
        {165, {165}, 287, 314}, // on a staff line: the short line through the hollow
        {180, {}, 0, 0},        // in a space
        {90, {}, 0, 0},         // the space above the top line
        {75, {75}, 268, 332},   // first ledger line above
        {60, {75}, 268, 332},   // above it, in the space
        {45, {45, 75}, 268, 332}, {255, {255}, 268, 332}, // first ledger line below
        {270, {255}, 268, 332},   {285, {255, 285}, 268, 332},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.y);
        Canvas c;
        drawScreenNote(c, 300, k.y, QStringLiteral("C"), Clef::Treble, false);
        EXPECT_EQ(lineYs(c), k.ys);
        for (const Primitive& p : linesOf(c)) {
            EXPECT_EQ(p.x1, k.x1);
            EXPECT_EQ(p.x2, k.x2);
            EXPECT_EQ(p.pen, paletteColour(5));
        }
    }
}

TEST_F(ScreenNote, NameInTheCurrentLanguageOverTheNote) {
    appState().display_note_names[5] = QStringLiteral("Fa");
    Canvas c;
    c.foreColour = QColor(1, 2, 3);
    drawScreenNote(c, 300, 180, QStringLiteral("F#"), Clef::Treble, true);
    const Primitive& text = c.primitives().back();
    ASSERT_EQ(text.kind, Kind::Text);
    EXPECT_EQ(text.text, QStringLiteral("Fa"));
    EXPECT_EQ(text.x1, 292);
    EXPECT_EQ(text.y1, 167);
    EXPECT_EQ(text.pen, QColor(1, 2, 3));
}

} // namespace
} // namespace tonmarra
