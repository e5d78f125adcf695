#pragma once
#include <QString>
#include <cstdint>

namespace tonmarra {

// A piano key: 0 is the lowest A of an 88-key piano, middle C is 39, MIDI note = key + 21.
using KeyIndex = std::int16_t;

inline constexpr KeyIndex kMiddleC = 39;

// Bass is "true" in the stored form; the window tag is "Treble " or "Bass ".
enum class Clef : std::int16_t { Treble = 0, Bass = 1 };

enum class UserLevel : std::int16_t { Novice = 0, Beginner = 1, Intermediate = 2, Advanced = 3 };
enum class NoteType : std::int16_t { Natural = 0, InclFlats = 1, InclSharps = 2, Mix = 3 };

inline const QString kTrebleTag = QStringLiteral("Treble ");
inline const QString kBassTag = QStringLiteral("Bass ");

// A note as a drill asks it: what sounds, how it is spelled, where it is written.
struct NoteChoice {
    KeyIndex key = 0;
    QString name;
    std::int16_t staffY = 0;
    bool operator==(const NoteChoice&) const = default;
};

bool isWhiteKey(int key);
// Octave in scientific pitch notation (middle C = C4).
int octaveOf(int key);
// The letter written for a white key ("A".."G"); a black key gives the letter of the white key
// below it.
QChar letterOf(int key);
// 0..6 for "A".."G", -1 for anything else.
int letterIndexOf(QChar letter);

// The note range of the drills, at the current user level or at a given one.
KeyIndex noteRangeLow(Clef clef);
KeyIndex noteRangeHigh(Clef clef);
KeyIndex noteRangeLow(Clef clef, int userLevel);
KeyIndex noteRangeHigh(Clef clef, int userLevel);

// Treble 66, bass 45: the key above the highest written white position.
KeyIndex staffTopKey(Clef clef);

// Written height of a white key in drill units: 210 per diatonic step, growing downward.
std::int16_t drillStaffY(int letterKey, Clef clef);

// The next question of a drill, by the current user level and note type. `naturalsOnly` is the
// caller's flag; it is set when the note type is Natural. A fixedKey of 0 draws the key at random.
NoteChoice chooseNote(Clef clef, bool& naturalsOnly, KeyIndex fixedKey = 0);

// The word shown for a note name in the current note-name language; the accidental is dropped.
QString displayName(const QString& name);
// Fills the display names and the middle-C label from the note-name language.
void applyNoteLanguage();

// Bass only for the tag "Bass " exactly.
Clef clefOf(const QString& tag);
QString tagOf(Clef clef);

} // namespace tonmarra
