#pragma once
// "Practise the notes I miss": the note choice of the reading drills, the speed drill, Piano Keys
// and the note games favours the notes the player misses or answers slowly. The rule lives beside
// `chooseNote` in pitch.cpp.
#include "notation/pitch.h"

#include <vector>

namespace tonmarra {

class Random;

// Whether the option is on.
bool practisingMisses();
// One of `keys` (its place in the list) drawn with one value of the random source, each key as
// likely as its weight in the player's note boxes for `clef` (-1 none): a missed or slowly
// answered note comes more often, and every key keeps a chance.
std::size_t drawPractised(const std::vector<KeyIndex>& keys, int clef, Random& random);

} // namespace tonmarra
