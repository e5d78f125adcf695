#include "notation/stems.h"

#include <gtest/gtest.h>

#include <vector>

namespace tonmarra {
namespace {

// Keys: middle C is 39, so C4 39, E4 43, A4 48, B4 50, C5 51, F5 56, A5 60; bass D3 29, C3 27.
TEST(StemRule, BelowTheMiddleLineUpOnItAndAboveDown) {
    struct Case {
        const char* note;
        int key;
        Clef clef;
        int step;
        bool up;
    };
    const Case cases[] = {
        {"C4", 39, Clef::Treble, 16, true},  {"E4", 43, Clef::Treble, 14, true},
        {"A4", 48, Clef::Treble, 11, true},  {"B4", 50, Clef::Treble, 10, false},
        {"C5", 51, Clef::Treble, 9, false},  {"F5", 56, Clef::Treble, 6, false},
        {"A5", 60, Clef::Treble, 4, false},  {"G2", 22, Clef::Bass, 14, true},
        {"C3", 27, Clef::Bass, 11, true},    {"D3", 29, Clef::Bass, 10, false},
        {"A3", 36, Clef::Bass, 6, false},    {"C4", 39, Clef::Bass, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(staffStepOf(c.key, c.clef), c.step);
        EXPECT_EQ(stemUp(staffStepOf(c.key, c.clef)), c.up);
    }
}

TEST(StemRule, AChordFollowsItsNoteFurthestFromTheMiddleLine) {
    struct Case {
        std::vector<int> steps;
        bool up;
    };
    const Case cases[] = {
        {{16, 14, 12}, true},  // C4 E4 G4
        {{12, 10, 8}, false},  // G4 B4 D5: two steps each way
        {{13, 11, 9}, true},   // F4 A4 C5
        {{11, 9, 7}, false},   // A4 C5 E5
        {{9, 7, 5}, false},    // all above
        {{20, 10}, true},      // far below outweighs the middle line
    };
    for (const Case& c : cases)
        EXPECT_EQ(chordStemUp(c.steps), c.up) << c.steps.front();
}

} // namespace
} // namespace tonmarra
