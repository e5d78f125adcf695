#pragma once
// The 38 scales the program teaches (14 majors, harmonic and melodic forms of 12 minors): where
// each starts for either hand, the notes, letters and accidentals of its two-octave run up and
// down, its fingering, and the scale menu's captions. A scale is named by its `ScaleName`: "C",
// "Bb", "C m" (harmonic minor), "C mM" (melodic minor), "F#m", "BbmM".
#include <QChar>
#include <QString>
#include <array>
#include <vector>

namespace tonmarra {

enum class ScaleType { Major, MinorHarmonic, MinorMelodic };

inline constexpr int kScaleCount = 38;
inline constexpr int kUpLength = 15;   // two octaves up, both tonics included
inline constexpr int kDownLength = 14; // from the seventh of the upper octave down to the tonic

// The 38 names, as the scale menu lists them letter by letter.
const std::array<QString, kScaleCount>& scaleNames();

// Melodic when the name ends in "M", harmonic when it ends in "m", else major.
ScaleType scaleTypeOf(const QString& name);

// Start key (KeyIndex) and the staff row of the tonic in the scale display, by first letter.
// The row counts downward, one per staff step. An unknown letter gives A's.
struct ScaleStart {
    int key = 0;
    int row = 0;
    bool operator==(const ScaleStart&) const = default;
};
ScaleStart scaleStart(bool leftHand, const QString& name);

// The run: 15 keys up from the tonic, then 14 down from the upper seventh. Melodic minors come
// down as natural minor.
struct ScaleNotes {
    std::array<int, kUpLength> ascending{};
    std::array<int, kDownLength> descending{};
    bool operator==(const ScaleNotes&) const = default;
};
ScaleNotes scaleNotes(ScaleType type, int startKey, const QString& name);

struct ScaleLetters {
    std::array<QChar, kUpLength> ascending{};
    std::array<QChar, kDownLength> descending{};
};
ScaleLetters scaleLetters(const QString& name);

// One list of accidental marks along the run: ' ' nothing, '#' sharp, 'b' flat, 'n' natural,
// 'x' double sharp, '*' natural then sharp.
struct ScaleMarks {
    std::array<QChar, kUpLength> up{};
    std::array<QChar, kDownLength> down{};
};
struct ScaleAccidentals {
    ScaleMarks plain;    // without a key signature
    ScaleMarks harmonic; // with the key signature, harmonic minors
    ScaleMarks melodic;  // with the key signature, melodic minors
};
// Lists a scale has no column for are blank. An unknown name gives blank lists throughout.
ScaleAccidentals scaleAccidentals(const QString& name);

// Finger of each note (1 thumb .. 5 little finger); both lists empty for an unknown name.
struct ScaleFingering {
    std::vector<int> ascending;  // 15
    std::vector<int> descending; // 14
};
ScaleFingering scaleFingering(bool leftHand, const QString& name);

// ---- the scale menu's captions ----

inline constexpr int kScaleLetterCount = 7; // "A".."G"
inline constexpr int kScaleTypeOptions = 6;
// Caption of the letter option i ("A", or "A / La" with another note-name language).
QString scaleLetterCaption(int letter);
// Caption of type option `type` for letter option `letter` ("C# Minor Harmonic",
// "C# / Do# Minor Harmonic"); empty for the types A and E do not have.
QString scaleTypeCaption(int letter, int type);
// The ScaleName a type caption stands for: "C# / Do# Minor Harmonic" gives "C#m".
QString scaleNameOfCaption(const QString& caption);

} // namespace tonmarra
