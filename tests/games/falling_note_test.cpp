#include "games/falling_note.h"

#include "settings/progress_recorder.h"

#include <gtest/gtest.h>

namespace tonmarra {
namespace {

TEST(FallingNote, StepsNameTheirLetters) {
    const std::pair<int, char> steps[] = {{24, 'C'}, {26, 'E'}, {34, 'F'}, {14, 'G'},
                                          {22, 'A'}, {8, 'A'},  {40, 'E'}};
    for (auto [step, letter] : steps)
        EXPECT_EQ(stepLetter(step), QLatin1Char(letter)) << step;
}

TEST(FallingNote, UserLevelsAskTheirRanges) {
    EXPECT_EQ(fallingNoteRange(0, Clef::Treble).low, 24);
    EXPECT_EQ(fallingNoteRange(0, Clef::Treble).high, 28);
    EXPECT_EQ(fallingNoteRange(2, Clef::Bass).low, 12);
    EXPECT_EQ(fallingNoteRange(3, Clef::Bass).low, 8);
    EXPECT_EQ(fallingNoteRange(3, Clef::Bass).high, 28);
}

TEST(FallingNote, NotesSitOnTheirLinesAndTheThirdSpaceIsOneUnitShorter) {
    // Treble E4 on the bottom line (y 225), F5 on the top line (y 105).
    EXPECT_EQ(placeNote(26, Clef::Treble), (NotePlacement{225, 211, 29}));
    EXPECT_EQ(placeNote(34, Clef::Treble), (NotePlacement{105, 91, 29}));
    EXPECT_EQ(placeNote(31, Clef::Treble), (NotePlacement{150, 137, 28}));
    EXPECT_EQ(placeNote(19, Clef::Bass), (NotePlacement{150, 137, 28}));
    EXPECT_EQ(placeNote(14, Clef::Bass), (NotePlacement{225, 211, 29}));
}

TEST(FallingNote, LedgerLinesFollowTheDistanceFromTheStaff) {
    struct Case {
        int step;
        Clef clef;
        int ledgerCase;
        std::array<int, 6> tops;
    };
    const Case cases[] = {
        {24, Clef::Treble, 4, {0, 0, 0, 255, 0, 0}},     // middle C
        {25, Clef::Treble, 0, {}},                       // D4 hangs under the staff
        {36, Clef::Treble, 3, {0, 0, 75, 0, 0, 0}},      // A5
        {38, Clef::Treble, 2, {0, 45, 75, 0, 0, 0}},     // C6
        {40, Clef::Treble, 1, {15, 45, 75, 0, 0, 0}},    // E6
        {20, Clef::Treble, 6, {0, 0, 0, 255, 285, 315}}, // F3
        {8, Clef::Bass, 6, {0, 0, 0, 255, 285, 315}},    // A1
        {10, Clef::Bass, 5, {0, 0, 0, 255, 285, 0}},     // C2
        {28, Clef::Bass, 1, {15, 45, 75, 0, 0, 0}},      // G4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(ledgerLinesFor(c.step, c.clef), (LedgerLines{c.ledgerCase, c.tops}));
    }
}

TEST(FallingNote, TheRocketDetonatesOnlyWithinReach) {
    const int noteX = 300, noteY = 100, height = 29;
    EXPECT_FALSE(rocketReachesNote(noteX - 33, noteY, noteX, noteY, height));
    EXPECT_TRUE(rocketReachesNote(noteX - 32, noteY, noteX, noteY, height));
    EXPECT_TRUE(rocketReachesNote(noteX + 59, noteY, noteX, noteY, height));
    EXPECT_FALSE(rocketReachesNote(noteX + 60, noteY, noteX, noteY, height));
    EXPECT_TRUE(rocketReachesNote(noteX, noteY + height, noteX, noteY, height));
    EXPECT_FALSE(rocketReachesNote(noteX, noteY + height + 1, noteX, noteY, height));
    EXPECT_TRUE(rocketReachesNote(noteX, noteY - 32, noteX, noteY, height));
    EXPECT_FALSE(rocketReachesNote(noteX, noteY - 33, noteX, noteY, height));
}

} // namespace
} // namespace tonmarra

namespace tonmarra {

// The answer records keep the key a falling note names: the step must land on the key the staff
// shows, in both clefs and at the range ends.
TEST(FallingNote, StepNamesTheKeyTheStaffShows) {
    const struct {
        int step;
        const char* label;
    } cases[] = {{1, "A0"}, {24, "C4"}, {31, "C5"}, {33, "E5"}, {19, "E3"}, {13, "F2"}, {52, "C8"}};
    for (const auto& c : cases) {
        EXPECT_EQ(keyLabel(stepKey(c.step)), QLatin1String(c.label)) << c.step;
        EXPECT_EQ(letterOf(stepKey(c.step)), stepLetter(c.step)) << c.step;
    }
}

// A played key's letter and octave as the staff writes them; keys the game never asks are moved by
// octaves into its range, so the grey note stays inside the window.
TEST(FallingNote, APlayedKeyIsWrittenOnItsStepOrMovedByOctavesIntoTheGamesRange) {
    struct Case {
        int midi;
        Clef clef;
        PlayedStep want;
    };
    const Case cases[] = {
        {60, Clef::Treble, {24, false}}, // middle C
        {61, Clef::Treble, {24, true}},  // C#4 on C's place, with a sharp
        {64, Clef::Treble, {26, false}},
        {53, Clef::Treble, {20, false}},  // F3, the lowest a game asks
        {88, Clef::Treble, {40, false}},  // E6, the highest
        {52, Clef::Treble, {26, false}},  // E3 up an octave
        {89, Clef::Treble, {34, false}},  // F6 down an octave
        {24, Clef::Treble, {24, false}},  // C1 up three octaves
        {108, Clef::Treble, {38, false}}, // C8 down two
        {67, Clef::Bass, {28, false}},    // G4, the highest in the bass
        {69, Clef::Bass, {22, false}},    // A4 down an octave
        {33, Clef::Bass, {8, false}},     // A1, the lowest
        {30, Clef::Bass, {13, true}},     // F#1 up an octave, on F2 with a sharp
    };
    for (const Case& c : cases) {
        const PlayedStep got = playedNoteStep(c.midi, c.clef);
        EXPECT_EQ(got.step, c.want.step) << c.midi;
        EXPECT_EQ(got.sharp, c.want.sharp) << c.midi;
    }
}

} // namespace tonmarra
