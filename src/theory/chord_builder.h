#pragma once
// Chords spelled from a root and a chord type, laid out on a screen-scale staff in root position
// and every inversion. Chords are taken from a two-octave scale on the root (major or harmonic
// minor): each inversion picks scale indexes, then single tones are altered (a lowered 7th, a
// raised 5th, ...) with a fixed enharmonic policy. The keys and names of every note drawn are
// recorded per clef for the chord dictionary and the chord reading drill.
#include "notation/pitch.h"

#include <QColor>
#include <QString>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QRadioButton;
class QPushButton;
class QWidget;

namespace tonmarra {

class Canvas;
class Form;

// ---- chord types and extensions ----

// The index of the chord-type option buttons `Option1`.
enum ChordType : int {
    kMajor = 0,
    kMinor = 1,
    kDom7 = 2,
    kMinor7 = 3,
    kMaj7 = 4,
    kSixth = 5,
    kDim7 = 6,
    kMinor7Flat5 = 7,
    kAug = 8,
    kDim = 9,
};
inline constexpr int kChordTypeCount = 10;

// Caption of option i: "Major", "Minor", "dom 7", ...
QString chordTypeCaption(int type);

// The items of the extension list `Combo1`: "none", then a number with one leading space and one
// following character (" 6 ", " 9-", " 11+").
inline constexpr int kExtensionItemCount = 9;
QString extensionItemText(int item);
// The item with its leading spaces removed; empty for "none" (item 0).
QString extensionText(int item);

enum class ExtensionKind { None, Sixth, Ninth, Eleventh, Fifth };
ExtensionKind extensionKind(int item);

// The symbol after the root name: "m7", "maj7", "m" + extension text.
QString chordSuffix(int type, const QString& extensionText);

// Whether the chord is built on the major scale (else harmonic minor).
bool usesMajorScale(int type, bool hasExtension);
// 3 or 4 notes.
int chordNoteCount(int type, int extensionItem);
// Extension items apply to Major and Minor only.
bool hasExtension(int type, int extensionItem);

// ---- spelling ----

struct SpelledNote {
    KeyIndex key = 0;
    QString name; // NoteName: letter and accidental
    bool operator==(const SpelledNote&) const = default;
};

// The 15-entry scale on a root, index 0 the root and 14 two octaves up; letters run on from the
// root letter and each accidental is what the key needs on that letter.
std::array<SpelledNote, 15> buildChordScale(KeyIndex rootKey, QChar rootLetter, bool useMajor);

// A note one semitone lower or higher, respelled by the program's fixed policy. `letterSteps`
// is -1 or +1 when the note moved to the neighbouring letter (it is then written one staff step
// lower or higher), else 0.
struct ToneChange {
    SpelledNote note;
    int letterSteps = 0;
};
ToneChange lowerTone(const SpelledNote& note);
ToneChange raiseTone(const SpelledNote& note);

// ---- layout ----

// A chord to draw: the symbol starts with the root's name; type and extension item as chosen.
struct ChordRequest {
    KeyIndex rootKey = 0; // any octave: only the pitch class counts
    Clef clef = Clef::Treble;
    QString symbol;
    int type = kMajor;
    int extensionItem = 0;
};

// One note head and its accidental, in screen units.
struct ChordNoteLayout {
    SpelledNote note;
    int inversion = 0;
    int scaleIndex = 0;
    int x = 0, y = 0;
    bool displaced = false;
    // Where each accidental sign goes (a double flat has two); empty for a natural.
    std::vector<int> accidentalColumns;
};

struct ChordLayout {
    int lastIndex = 2;                  // 2 for three-note chords, 3 for four-note chords
    KeyIndex rootKey = 0;               // where the root position's root sounds
    int baseY = 0;                      // y of scale index 0
    std::vector<ChordNoteLayout> notes; // in drawing order
    std::vector<int> barLines;          // x of each bar line, one per inversion
    QString extensionTone;              // the added tone's name, empty without an extension
    bool notTrueInversions = false;     // a ninth or eleventh: the message is shown
};

ChordLayout layoutChord(const ChordRequest& request);

// The heads of one chord, by their y (any order, one step = 15 units): the column of each, 0 on
// the stem side and 1, 2 to its right for the upper note of a second.
std::vector<int> headColumns(const std::vector<int>& ys);
// The column (0 nearest the heads) of each head's accidental, for heads with `signs` signs side
// by side (0 none, 2 a double flat); -1 for none. Signs sharing a column never collide.
std::vector<int> accidentalColumns(const std::vector<int>& ys, const std::vector<int>& signs);

// The message shown for ninth and eleventh chords.
QString notTrueInversionMessage(const QString& extensionTone);

// ---- the chord record of each clef ----

struct ChordRecord {
    std::array<KeyIndex, 16> chordKeys{};
    std::array<QString, 16> chordNames{};
    std::array<int, 5> highlightSlots{};
    std::array<QString, 21> savedWhiteCaptions{};
    // The chord the reading drill shows: its symbol and the key its root motif sounds.
    QString symbol;
    KeyIndex rootKey = 0;
};

// Session state of the chord windows: the chosen type per clef, the chord records, and the last
// letter the random choice took. Not kept in the settings file.
struct ChordState {
    int treble_chord_type = kMajor;
    int bass_chord_type = kMajor;
    ChordRecord treble;
    ChordRecord bass;
    int lastRandomLetter = -1;
};
ChordState& chordState();
void resetChordState();
int& chordTypeOf(Clef clef);
ChordRecord& chordRecordOf(Clef clef);

// ---- keyboard positions ----

// The control index of a key on the clef's position keyboard: white keys 0..20, black from 21.
int chordKeyPosition(int key, Clef clef);

// ---- drawing ----

// The controls of a chord window that drawing and labelling touch. The reading drill fills the
// answer buttons and their names; the dictionary leaves them empty.
struct ChordControls {
    Form* window = nullptr;
    std::array<QLabel*, 7> Label2{};
    QComboBox* Combo1 = nullptr;
    std::array<QRadioButton*, kChordTypeCount> Option1{};
    std::array<QRadioButton*, 2> Option2{};
    QWidget* Picture2 = nullptr; // holds Option2
    std::vector<QPushButton*> letterButtons;
    std::array<QString, 7>* answer_names = nullptr;
};

void drawSmallSharp(Canvas& canvas, double x, double y, const QColor& colour);
void drawSmallFlat(Canvas& canvas, double x, double y, const QColor& colour);
void drawSmallDoubleSharp(Canvas& canvas, double x, double y, const QColor& colour);

// Draws the layout on a canvas in screen units and records its notes in the clef's chord record.
void paintChord(Canvas& canvas, const ChordLayout& layout, Clef clef, bool showNames);

// Draws the chord of `symbol` with its inversions on the window, sets the symbol label, the
// "3rd Inversion" caption and the ninth/eleventh message. Returns the last index. With `play`
// the caller lights and plays the root position (the window does, see the dictionary).
int drawChord(ChordControls& controls, KeyIndex rootKey, Clef clef, const QString& symbol, bool showNames);

// Sets the chord-symbol label (the top-left corner) to a symbol in the current note names.
void showChordSymbol(ChordControls& controls, const QString& symbol);

// The extension item `Combo1` shows (0 without a list).
int selectedExtensionItem(const ChordControls& controls);

// The reading drill: captions and answers of the seven letter buttons for a chord type.
QString chordButtonSymbol(int letter, bool altered, int type, const QString& extensionText);
void labelChordButtons(ChordControls& controls, int type);

// The root a random choice gives for letter index a (0..6 for A..G).
SpelledNote randomChordRoot(int letter, bool natural);
// Draws a new chord (not the same letter as the last call) without playing, without names and
// with the symbol label empty, and remembers its symbol and root key for the drill. Returns the last index.
int chooseRandomChord(ChordControls& controls, Clef clef, int type);

} // namespace tonmarra
