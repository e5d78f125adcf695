#pragma once
// The note that slides along the staff in the Note game and the Drive game: which notes a user
// level asks, where a note sits, which ledger lines go with it, and when the rocket reaches it.
#include "notation/pitch.h"

#include <QChar>
#include <array>
#include <cstdint>

namespace tonmarra {

// Staff steps: one per letter, 24 is middle C; the letter of step s is "GABCDEF"[s mod 7].
struct StepRange {
    int low, high;
};
StepRange fallingNoteRange(int userLevel, Clef clef);
QChar stepLetter(int step);
// The white key a step names (the treble staff's middle line, step 30, is B4).
KeyIndex stepKey(int step);

struct FallingNote {
    std::int16_t note_x = 640;
    std::int16_t rocket_y = 330;
    std::int16_t note_y = 0;
    std::int16_t ledger_case = 0;
    bool cloud_pending = true;
    bool armed_sound_pending = true;
    bool launch_sound_pending = true;
};

inline constexpr int kNoteEntryX = 640;
inline constexpr int kNoteLostX = 60;
inline constexpr int kRocketRestY = 330;
inline constexpr int kNoteMove = 20; // per tick
inline constexpr int kRocketClimb = 20;

// Where a step's note goes: its centre height, and the top and height of its picture.
struct NotePlacement {
    int centreY;
    int top;
    int height;
    bool operator==(const NotePlacement&) const = default;
};
NotePlacement placeNote(int step, Clef clef);

// The ledger lines of a step: a case 0..6 and the tops of the pictures line_(0..5) it shows
// (0 where a picture stays hidden).
struct LedgerLines {
    int ledgerCase = 0;
    std::array<int, 6> top{};
    bool operator==(const LedgerLines&) const = default;
};
LedgerLines ledgerLinesFor(int step, Clef clef);

// Where a played key is written on the game's staff: the step of its white key (the one below for a
// black key, which shows with a sharp), moved by octaves into the steps the game ever asks so that a
// far key still shows inside the window.
struct PlayedStep {
    int step;
    bool sharp;
    bool operator==(const PlayedStep&) const = default;
};
PlayedStep playedNoteStep(int playedMidi, Clef clef);

// The rocket detonates when it is within reach of the note's picture.
bool rocketReachesNote(int rocketLeft, int rocketY, int noteX, int noteY, int noteHeight);

} // namespace tonmarra
