#include "games/falling_note.h"

#include "platform/note_input.h"

#include <algorithm>

namespace tonmarra {

namespace {
struct LevelRanges {
    StepRange treble, bass;
};
constexpr std::array<LevelRanges, 4> kRanges{{
    {{24, 28}, {17, 21}}, // Novice: C4-G4, C3-G3
    {{24, 31}, {17, 24}}, // Beginner: C4-C5, C3-C4
    {{24, 36}, {12, 24}}, // Intermediate: C4-A5, E2-C4
    {{20, 40}, {8, 28}},  // Advanced: F3-E6, A1-G4
}};

// Ledger-line tops per case: line_(0..5).
constexpr std::array<std::array<int, 6>, 7> kLedgerTops{{
    {0, 0, 0, 0, 0, 0},
    {15, 45, 75, 0, 0, 0},
    {0, 45, 75, 0, 0, 0},
    {0, 0, 75, 0, 0, 0},
    {0, 0, 0, 255, 0, 0},
    {0, 0, 0, 255, 285, 0},
    {0, 0, 0, 255, 285, 315},
}};
} // namespace

StepRange fallingNoteRange(int userLevel, Clef clef) {
    const LevelRanges& r = kRanges[std::size_t(std::clamp(userLevel, 0, 3))];
    return clef == Clef::Bass ? r.bass : r.treble;
}

QChar stepLetter(int step) {
    static const char kLetters[] = "GABCDEF";
    return QLatin1Char(kLetters[((step % 7) + 7) % 7]);
}

KeyIndex stepKey(int step) {
    // Step 1 is the piano's lowest A; each step up is the next white key.
    int key = 0;
    for (int white = 1; white < step && key < 87; ++white)
        key += isWhiteKey(key + 1) ? 1 : 2;
    return KeyIndex(key);
}

NotePlacement placeNote(int step, Clef clef) {
    const int t = clef == Clef::Bass ? 28 : 40;
    const int y = (t - step) * 15 + 15;
    // The third space of the staff takes a picture one unit shorter.
    const int thirdSpace = clef == Clef::Bass ? 19 : 31;
    if (step == thirdSpace) return {y, y - 13, 28};
    return {y, y - 14, 29};
}

LedgerLines ledgerLinesFor(int step, Clef clef) {
    const int b = clef == Clef::Bass ? 13 : 25;
    int c = 0;
    if (step >= b + 15)
        c = 1;
    else if (step >= b + 13)
        c = 2;
    else if (step >= b + 11)
        c = 3;
    else if (step >= b)
        c = 0;
    else if (step >= b - 2)
        c = 4;
    else if (step >= b - 4)
        c = 5;
    else
        c = 6;
    return {c, kLedgerTops[std::size_t(c)]};
}

PlayedStep playedNoteStep(int playedMidi, Clef clef) {
    const int key = std::clamp(keyIndexOfMidi(playedMidi), 0, 87);
    const bool sharp = !isWhiteKey(key);
    int step = 0;
    for (int k = 0; k <= key; ++k)
        if (isWhiteKey(k)) ++step;
    const StepRange band = fallingNoteRange(3, clef);
    while (step < band.low)
        step += 7;
    while (step > band.high)
        step -= 7;
    return {step, sharp};
}

bool rocketReachesNote(int rocketLeft, int rocketY, int noteX, int noteY, int noteHeight) {
    return rocketLeft >= noteX - 32 && rocketLeft < noteX + 60 && rocketY >= noteY - 32 &&
           rocketY <= noteY + noteHeight;
}

} // namespace tonmarra
