#pragma once
// The rules of the Piano Key game: which note each of its 36 keys sounds, which names answer a
// key, which keys a run may choose, and when a sharp or flat name is forced.
#include "notation/pitch.h"

#include <QString>

namespace tonmarra {

class Random;

// Keys 0..20 are the white keys F3..E6, keys 21..35 the black keys F#3..D#6.
inline constexpr int kPianoWhiteKeys = 21;
inline constexpr int kPianoKeys = 36;
inline bool isBlackPianoKey(int k) {
    return k >= kPianoWhiteKeys;
}
// The KeyIndex a key sounds: key 0 is F3 (32), key 4 middle C (39), key 20 E6 (67).
KeyIndex pianoKeySound(int k);

// The names that answer a key: its sharp name and its flat name (empty when it has none).
struct KeyNames {
    QString sharpName, flatName;
    bool operator==(const KeyNames&) const = default;
};
KeyNames pianoKeyNames(int k);

// "#" forces the sharp name, "b" the flat name; empty accepts either.
bool pianoAnswerAccepted(int k, const QString& answer, const QString& forced);

// The next key of a run: never the previous one; white keys only for natural notes.
int choosePianoKey(int previous, int noteType, Random& random);

// The forcing for the key that ends a run ("#", "b" or empty), drawing as the game does.
QString pianoForcing(int k, int noteType, int userLevel, Random& random);

} // namespace tonmarra
