// The rhythm tables and the rules that write a rhythm into its box.
#include "drills/rhythm_form.h"
#include "drills/rhythm_patterns.h"

#include <gtest/gtest.h>

#include <string>

namespace tonmarra {
namespace {

using namespace rhythm;

std::array<double, 6> widths() {
    std::array<double, 6> w{};
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = kNoteWidthPx[i] * kTwipsPerPx;
    return w;
}
constexpr double kGap = 0.03 * 0.63 * 9600;
constexpr double kSigWidth = kTimeSigWidthPx * kTwipsPerPx;
constexpr double kBarWidth = kBarLineWidthPx * kTwipsPerPx;

RhythmRowLayout layOut(std::string_view p, int timeSignature) {
    return layOutRhythmRow(p, timeSignature, kGap, widths(), kSigWidth, kBarWidth);
}

// The note that stands right after a bar line: the one whose left is a gap past the bar.
std::vector<int> notesAfterBars(const RhythmRowLayout& row) {
    std::vector<int> after;
    for (double bar : row.barLineLeft)
        for (int i = 0; i < kPatternLength; ++i)
            if (row.noteLeft[std::size_t(i)] == bar + kBarWidth + kGap) after.push_back(i);
    return after;
}

TEST(RhythmPatterns, EveryPatternFillsItsTable) {
    for (int digit : {4, 3}) {
        for (int n = 0; n < kPatternsPerTable; ++n) {
            const std::string_view p = pattern(digit, n);
            SCOPED_TRACE(std::string(p));
            ASSERT_EQ(p.size(), std::size_t(kPatternLength));
            // 8 beats of the four-beat table, 9 of the three-beat one, in eighths.
            EXPECT_EQ(lengthInEighths(p), digit == 4 ? 16 : 18);
            // 'X' only ends a pattern: nothing but 'X' may follow it.
            const auto end = p.find(kEnd);
            if (end != std::string_view::npos) {
                EXPECT_EQ(p.find_first_not_of(kEnd, end), std::string_view::npos);
            }
            for (char c : p.substr(0, end))
                EXPECT_TRUE(isNoteCode(c));
        }
    }
}

TEST(RhythmPatterns, TablesFilesAndPoolsFollowTheTimeSignatureAndLevel) {
    EXPECT_EQ(pattern(4, 7), "2221422");
    EXPECT_EQ(pattern(3, 30), "0400405");
    EXPECT_EQ(tableDigit(2), 4);
    EXPECT_EQ(tableDigit(4), 4);
    EXPECT_EQ(tableDigit(3), 3);
    EXPECT_EQ(tableDigit(6), 3);
    EXPECT_EQ(rhythmFileName(4, 7), QStringLiteral("rythm407"));
    EXPECT_EQ(rhythmFileName(4, 23), QStringLiteral("rythm423"));
    EXPECT_EQ(rhythmFileName(3, 0), QStringLiteral("rythm300"));
    EXPECT_EQ(patternCountFor(0), 10);
    EXPECT_EQ(patternCountFor(1), 20);
    EXPECT_EQ(patternCountFor(2), 30);
    EXPECT_EQ(patternCountFor(3), 40);
}

TEST(RhythmPatterns, OnsetsSplitTheBeamedPairIntoTwoEighths) {
    EXPECT_EQ(onsetsInEighths("1242222"), (std::vector<int>{0, 1, 2, 4, 8, 10, 12, 14}));
    EXPECT_EQ(onsetsInEighths("214124X"), (std::vector<int>{0, 2, 3, 4, 8, 9, 10, 12}));
    EXPECT_EQ(onsetsInEighths("0400405"), (std::vector<int>{0, 1, 5, 6, 7, 11, 12}));
    EXPECT_EQ(onsetsInEighths("3030214"), (std::vector<int>{0, 3, 4, 7, 8, 10, 11, 12}));
}

TEST(RhythmRow, PlacesNotesAGapApartAfterTheTimeSignature) {
    const RhythmRowLayout row = layOut("2212124", 4);
    const auto w = widths();
    EXPECT_DOUBLE_EQ(row.timeSigLeft, kGap);
    EXPECT_DOUBLE_EQ(row.noteLeft[0], kGap + kSigWidth + 2 * kGap);
    EXPECT_DOUBLE_EQ(row.noteLeft[1], row.noteLeft[0] + w[2] + kGap);
    EXPECT_DOUBLE_EQ(row.noteLeft[3], row.noteLeft[2] + w[1] + kGap);
    // 1 + 1 + 1 + 1 beats: the bar falls before the fifth note.
    ASSERT_EQ(row.barLineLeft.size(), 1u);
    EXPECT_DOUBLE_EQ(row.barLineLeft[0], row.noteLeft[3] + w[2] + kGap);
    EXPECT_DOUBLE_EQ(row.noteLeft[4], row.barLineLeft[0] + kBarWidth + kGap);
    EXPECT_DOUBLE_EQ(row.barEndLeft, row.noteLeft[6] + w[4] + kGap);
}

TEST(RhythmRow, BarLinesFallWhereTheCountMeetsTheBar) {
    struct Case {
        const char* pattern;
        int timeSignature;
        std::vector<int> notesAfterBars;
        int notesShown;
    };
    const Case cases[] = {
        {"214124X", 4, {3}, 6},       // one bar after four beats; the seventh picture hidden
        {"4301111", 2, {1, 3, 5}, 7}, // every two beats
        {"0400405", 6, {3, 6}, 7},    // doubled: the counts reach 6 and 12
        {"2122225", 3, {3, 6}, 7},    // 3/4
        {"2211224", 2, {2, 4, 6}, 7}, // 2/4: three bars inside the row
        {"3030214", 4, {4}, 7},       // dotted quarter and eighth make up a beat pair
        {"1035103", 3, {3, 4}, 7},    // 3/4: 1 + 0.5 + 1.5, then a dotted half alone
        {"442222X", 4, {2}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + std::to_string(c.timeSignature));
        const RhythmRowLayout row = layOut(c.pattern, c.timeSignature);
        EXPECT_EQ(notesAfterBars(row), c.notesAfterBars);
        EXPECT_EQ(row.barLineLeft.size(), c.notesAfterBars.size());
        int shown = 0;
        for (double left : row.noteLeft)
            shown += left >= 0 ? 1 : 0;
        EXPECT_EQ(shown, c.notesShown);
    }
}

TEST(RhythmRow, EveryPatternFitsItsBoxInEveryTimeSignature) {
    const double boxWidth = 0.63 * 9600;
    for (int t : {2, 3, 4, 6}) {
        for (int n = 0; n < kPatternsPerTable; ++n) {
            const std::string_view p = pattern(tableDigit(t), n);
            SCOPED_TRACE(std::string(p) + " in " + std::to_string(t));
            const RhythmRowLayout row = layOut(p, t);
            // A row has three bar line pictures.
            EXPECT_LE(row.barLineLeft.size(), 3u);
            EXPECT_LE(row.barEndLeft + kBarEndWidthPx * kTwipsPerPx, boxWidth);
        }
    }
}

} // namespace
} // namespace tonmarra
