#pragma once
// Which way a stem points, as music books draw it: a note below the middle line stems up, a note
// on it or above stems down. A chord (or a beamed group) takes the direction of its note furthest
// from the middle line, down when the two ends are as far.
//
// Positions are staff steps: 6 the top line, 10 the middle line, 14 the bottom line, growing
// downward one step per line or space (the drill scale's y / 210 - 1, the printed code, the scale
// display's row).
#include "notation/pitch.h"

#include <span>

namespace tonmarra {

inline constexpr int kMiddleLineStep = 10;

// The staff step of a white key (a black key: the letter it is written on) in a clef.
int staffStepOf(int letterKey, Clef clef);

bool stemUp(int step);
bool chordStemUp(std::span<const int> steps);

} // namespace tonmarra
