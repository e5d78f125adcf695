#include "platform/form.h"
#include "platform/random.h"
#include "printing/print_glyphs.h"
#include "printing/printer.h"
#include "settings/app_state.h"
#include "settings/extra_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

std::vector<Primitive> ofKind(const Canvas& c, Kind kind) {
    std::vector<Primitive> out;
    for (const Primitive& p : c.primitives())
        if (p.kind == kind) out.push_back(p);
    return out;
}

bool hasLine(const Canvas& c, double x1, double y1, double x2, double y2) {
    return std::ranges::any_of(c.primitives(), [&](const Primitive& p) {
        return p.kind == Kind::Line && p.x1 == x1 && p.y1 == y1 && p.x2 == x2 && p.y2 == y2;
    });
}

// The y of every horizontal line of a given left end.
std::multiset<double> horizontalsFrom(const Canvas& c, double left) {
    std::multiset<double> ys;
    for (const Primitive& p : ofKind(c, Kind::Line))
        if (p.y1 == p.y2 && p.x1 == left) ys.insert(p.y1);
    return ys;
}

TEST(PrintGlyphs, StaffHasFiveLinesAndTwoBars) {
    Canvas page = newPrinterPage();
    print_staff(page, 1000, 500);
    EXPECT_EQ(horizontalsFrom(page, 500), (std::multiset<double>{1000, 1180, 1360, 1540, 1720}));
    EXPECT_TRUE(hasLine(page, 500, 1000, 10100, 1000));
    EXPECT_TRUE(hasLine(page, 500, 1000, 500, 1720));
    EXPECT_TRUE(hasLine(page, 10100, 1000, 10100, 1720));
}

TEST(PrintGlyphs, BassClefMovesTheCallersStaffTopAndDrawsFromThere) {
    Canvas page = newPrinterPage();
    int top = 2000;
    print_bass_clef(page, top, 575);
    EXPECT_EQ(top, 2015);
    const auto dots = ofKind(page, Kind::Ellipse);
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_EQ(std::pair(dots[0].x1, dots[0].y1), std::pair(560.0, 2165.0));
    EXPECT_EQ(dots[0].radius, 22);
    EXPECT_EQ(std::pair(dots[1].x1, dots[1].y1), std::pair(875.0, 2090.0));
    EXPECT_EQ(std::pair(dots[2].x1, dots[2].y1), std::pair(875.0, 2240.0));
    EXPECT_TRUE(hasLine(page, 725, 2390, 560, 2570));
    EXPECT_EQ(ofKind(page, Kind::Line).front().penWidth, 4);
    EXPECT_EQ(page.drawWidth, 2);
}

TEST(PrintGlyphs, TrebleClefSpineAndFilledFoot) {
    Canvas page = newPrinterPage();
    print_treble_clef(page, 1000, 530);
    EXPECT_TRUE(hasLine(page, 680, 1825, 680, 775));
    const auto foot = ofKind(page, Kind::Ellipse);
    ASSERT_EQ(foot.size(), 1u);
    EXPECT_TRUE(foot[0].filled);
    EXPECT_EQ(std::pair(foot[0].x1, foot[0].y1), std::pair(560.0, 1825.0));
    EXPECT_EQ(ofKind(page, Kind::Line).size(), 10u);
    EXPECT_EQ(page.drawWidth, 2);
}

// Engraved clefs are outlines in the strokes' place; the bass staff's layout still moves 15 down.
TEST(PrintGlyphs, EngravedClefsAreOutlinesOnTheirStaff) {
    const bool before = extraSettings().engraved_notation;
    extraSettings().engraved_notation = true;
    Canvas page = newPrinterPage();
    print_treble_clef(page, 1000, 530);
    int top = 3000;
    print_bass_clef(page, top, 575);
    extraSettings().engraved_notation = before;

    EXPECT_EQ(top, 3015);
    EXPECT_EQ(page.drawWidth, 2);
    const auto outlines = ofKind(page, Kind::Path);
    ASSERT_EQ(outlines.size(), page.primitives().size());
    ASSERT_EQ(outlines.size(), 4u); // treble clef; bass clef and its two dots
    const QRectF treble = outlines[0].path.boundingRect();
    EXPECT_LT(treble.top(), 1000);   // above the top line
    EXPECT_GT(treble.bottom(), 1720); // below the bottom line
    EXPECT_GE(treble.left(), 500);
    const QRectF bass = outlines[1].path.boundingRect();
    EXPECT_NEAR(bass.top(), 3000, 30);
    EXPECT_GT(bass.bottom(), 3360);
    for (const Primitive& p : outlines)
        EXPECT_EQ(p.fill, QColor(Qt::black));
}

// Ledger lines lie between the note and the staff, at the note's own height or a step nearer.
TEST(PrintGlyphs, LedgerLinesForEveryCodeOutsideTheStaff) {
    struct Case {
        int code;
        std::multiset<double> offsets; // from the note's centre
    };
    const Case cases[] = {
        {0, {0, 180, 360}},
        {1, {90, 270}},
        {2, {0, 180}},
        {3, {90}},
        {4, {0}},
        {5, {}},
        {10, {}},
        {15, {}},
        {16, {0}},
        {17, {-90}},
        {18, {0, -180}},
        {19, {-90, -270}},
        {20, {0, -180, -360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Canvas page = newPrinterPage();
        const int y = print_note(page, 1000, 3000, 1, c.code, QString(), false, 500);
        EXPECT_EQ(y, c.code * 90 + 1590);
        std::multiset<double> offsets;
        for (double ly : horizontalsFrom(page, 3000 - 210 - 15))
            offsets.insert(ly - y);
        EXPECT_EQ(offsets, c.offsets);
    }
}

TEST(PrintGlyphs, WholeNoteIsARingOfTwoEllipsesWithWideLedgers) {
    Canvas page = newPrinterPage();
    set_up_printer_page(page);
    const int y = print_note(page, 0, 2000, 1, 16, QString(), false, 500);
    const auto heads = ofKind(page, Kind::Ellipse);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].radius, 150);
    EXPECT_EQ(heads[0].aspect, 0.5);
    EXPECT_EQ(heads[0].fill, QColor(Qt::black));
    EXPECT_EQ(heads[1].radius, 75);
    EXPECT_EQ(heads[1].aspect, 0.75);
    EXPECT_EQ(heads[1].fill, QColor(Qt::white));
    EXPECT_TRUE(hasLine(page, 1775, y, 2195, y));
    EXPECT_EQ(page.fillColour, QColor(Qt::black));
}

// Code 10 is the middle line: below it stems go up on the right, on it or above down on the left.
TEST(PrintGlyphs, StemsGoDownOnTheLeftFromTheMiddleLineUp) {
    struct Case {
        int duration, code;
        bool down;
    };
    for (const Case& c : {Case{4, 3, true}, Case{4, 10, true}, Case{4, 11, false}, Case{2, 0, true},
                          Case{8, 9, true}, Case{8, 12, false}, Case{2, 16, false}}) {
        SCOPED_TRACE(testing::Message() << c.duration << " " << c.code);
        Canvas page = newPrinterPage();
        set_up_printer_page(page);
        const int y = print_note(page, 0, 2000, c.duration, c.code, QString(), false, 500);
        if (c.down)
            EXPECT_TRUE(hasLine(page, 1910, y, 1910, y + 600));
        else
            EXPECT_TRUE(hasLine(page, 2090, y, 2090, y - 600));
    }
}

TEST(PrintGlyphs, HalfNoteHeadIsHollowAndTheFillComesBack) {
    Canvas page = newPrinterPage();
    set_up_printer_page(page);
    print_note(page, 0, 2000, 2, 10, QString(), false, 500);
    const auto heads = ofKind(page, Kind::Ellipse);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_FALSE(heads[0].filled);
    EXPECT_EQ(heads[0].radius, 90);
    EXPECT_TRUE(page.fillSolid);
    EXPECT_EQ(page.fillColour, QColor(Qt::black));

    print_note(page, 0, 3000, 4, 10, QString(), false, 500);
    EXPECT_TRUE(ofKind(page, Kind::Ellipse).back().filled);
}

TEST(PrintGlyphs, AccidentalsStandBeforeTheNote) {
    struct Case {
        const char* mark;
        std::vector<std::array<double, 4>> lines; // some strokes the accidental must contain
        std::size_t strokes;
    };
    // Note at x 3000, y 1000 + 590 + 90 * 10 = 2490.
    const Case cases[] = {
        {"#", {{2730, 2415, 2880, 2355}, {2760, 2325, 2760, 2685}}, 8},
        {"b", {{2715, 2198, 2715, 2588}}, 6},
        {"n", {{2760, 2415, 2850, 2355}, {2850, 2370, 2850, 2655}}, 8},
        {"x", {{2745, 2400, 2865, 2580}}, 2},
        {"*", {{2730, 2415, 2880, 2355}, {2580, 2325, 2580, 2595}}, 16},
        {"?", {}, 0},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        Canvas page = newPrinterPage();
        set_up_printer_page(page);
        print_note(page, 1000, 3000, 1, 10, QString::fromLatin1(c.mark), false, 500);
        for (const auto& l : c.lines)
            EXPECT_TRUE(hasLine(page, l[0], l[1], l[2], l[3])) << l[0] << "," << l[1];
        EXPECT_EQ(ofKind(page, Kind::Line).size(), c.strokes); // a note on a staff line has no ledger
        EXPECT_EQ(page.drawWidth, 2);
    }
}

TEST(PrintGlyphs, DoubleSharpHasFourBoxes) {
    Canvas page = newPrinterPage();
    print_double_sharp(page, 100, 200);
    const auto boxes = ofKind(page, Kind::FilledBox);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(std::tuple(boxes[3].x1, boxes[3].y1, boxes[3].x2, boxes[3].y2),
              std::tuple(220.0, 350.0, 250.0, 380.0));
}

// Drawn strokes this small read 5, 3 and 2 as S, E and Z: fingers are printed as text in a real
// font, large enough to read, centred over their note.
TEST(PrintGlyphs, FingerDigitsArePrintedInARealFont) {
    for (const char* digit : {"1", "2", "3", "4", "5"}) {
        SCOPED_TRACE(digit);
        Canvas page = newPrinterPage();
        page.setFont(QStringLiteral("ARIAL"), 12, true);
        page.drawWidth = 2;
        print_finger_digit(page, 1000, 2000, QString::fromLatin1(digit));
        ASSERT_EQ(page.primitives().size(), 1u);
        const Primitive& text = page.primitives().front();
        EXPECT_EQ(text.kind, Kind::Text);
        EXPECT_EQ(text.text, QString::fromLatin1(digit));
        EXPECT_EQ(text.font.family(), classicFont(QStringLiteral("Arial"), kFingerDigitPoints, true).family());
        EXPECT_GE(text.font.pointSizeF(), 8.0);
        EXPECT_TRUE(text.font.bold());
        Canvas probe = newPrinterPage();
        probe.setFont(QStringLiteral("Arial"), kFingerDigitPoints, true);
        const double width = probe.textWidth(QString::fromLatin1(digit));
        EXPECT_NEAR(text.x1 + width / 2, 1000, 1);
        EXPECT_LT(text.y1, 2000); // a real figure is taller than the old 90-twip box
        // The page's own font and pen are left as they were.
        EXPECT_DOUBLE_EQ(page.font.pointSizeF(), 12);
        EXPECT_EQ(page.drawWidth, 2);
    }
    Canvas page = newPrinterPage();
    print_finger_digit(page, 1000, 2000, QStringLiteral("6"));
    print_finger_digit(page, 1000, 2000, QString());
    EXPECT_TRUE(page.primitives().empty());
}

TEST(PrintGlyphs, FunPaperCodesCoverTheLevelsRange) {
    struct Case {
        int level;
        bool bass;
        int low, high;
    };
    const Case cases[] = {{0, false, 12, 16}, {0, true, 7, 11}, {1, false, 9, 16}, {1, true, 4, 11},
                          {2, false, 4, 16},  {2, true, 4, 16}, {3, false, 0, 20}, {3, true, 0, 20}};
    random().seed(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << (c.bass ? " bass" : " treble"));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i)
            seen.insert(funPaperCode(c.level, c.bass));
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
        EXPECT_EQ(int(seen.size()), c.high - c.low + 1);
    }
}

TEST(PrintGlyphs, RandomCodeFollowsTheUserLevel) {
    resetAppState();
    appState().user_level = 0;
    random().seed(3);
    for (int i = 0; i < 200; ++i) {
        Canvas page = newPrinterPage();
        const int y = print_note(page, 0, 1000, 1, -1, QString(), true, 500);
        const int code = (y - 590) / 90;
        EXPECT_GE(code, 7);
        EXPECT_LE(code, 11);
    }
}

TEST(PrintGlyphs, PageSetUpAndFooter) {
    resetAppState();
    appState().print_string = QStringLiteral("Mrs Rossi's Studio");
    Canvas page = newPrinterPage();
    const PageMargins m = set_up_printer_page(page);
    EXPECT_EQ(m.top, 500);
    EXPECT_EQ(m.left, 500);
    EXPECT_EQ(page.currentX, 500);
    EXPECT_EQ(page.currentY, 200);
    EXPECT_EQ(page.font.pointSizeF(), 12);
    EXPECT_TRUE(page.font.bold());
    EXPECT_EQ(page.drawWidth, 2);

    page.currentY = 14000;
    page.currentX = 0;
    print_footer(page, 500);
    const auto texts = ofKind(page, Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Mrs Rossi's Studio"));
    EXPECT_EQ(std::pair(texts[0].x1, texts[0].y1), std::pair(500.0, 14000.0));
    EXPECT_EQ(texts[1].text, QStringLiteral("Printed using \"A Tonmarra\""));
    EXPECT_EQ(texts[1].x1, 500);
    EXPECT_GT(texts[1].y1, 14000);
}

} // namespace
} // namespace tonmarra
