#include "theory/scales.h"

#include "notation/pitch.h"
#include "settings/app_state.h"

#include <algorithm>

namespace tonmarra {

namespace {

const QString kMajor = QStringLiteral(" Major");
const QString kHarmonic = QStringLiteral(" Minor Harmonic");
const QString kMelodic = QStringLiteral(" Minor Melodic");

// By letter A..G.
struct StartRow {
    int rightKey, rightRow, leftKey, leftRow;
};
constexpr std::array<StartRow, 7> kStarts{{
    {36, 18, 24, 20}, // A
    {38, 17, 26, 19}, // B
    {39, 16, 27, 18}, // C
    {41, 15, 29, 17}, // D
    {43, 14, 31, 16}, // E
    {32, 20, 32, 15}, // F
    {34, 19, 34, 14}, // G
}};

// Semitone steps from one note of the run to the next (index i = 0..13).
constexpr std::array<int, 14> kMajorSteps{2, 2, 1, 2, 2, 2, 1, 2, 2, 1, 2, 2, 2, 1};
constexpr std::array<int, 14> kHarmonicSteps{2, 1, 2, 2, 1, 3, 1, 2, 1, 2, 2, 1, 3, 1};
constexpr std::array<int, 14> kMelodicSteps{2, 1, 2, 2, 2, 2, 1, 2, 1, 2, 2, 2, 2, 1};
// Ascending indexes a melodic minor lowers on the way down: the sixth and seventh of each octave.
constexpr std::array<int, 4> kMelodicLowered{5, 6, 12, 13};

// Seven marks per row, one per degree from the tonic; nullptr where the scale has no such column.
struct AccidentalRow {
    const char* name;
    const char* plain;
    const char* plainDown; // melodic minors only
    const char* keySig;    // harmonic minors, both directions
    const char* keySigUp;  // melodic minors
    const char* keySigDown;
};
constexpr std::array<AccidentalRow, kScaleCount> kAccidentals{{
    {"A", "  #  ##", nullptr, nullptr, nullptr, nullptr},
    {"Ab", "bb bb  ", nullptr, nullptr, nullptr, nullptr},
    {"A m", "      #", nullptr, "      #", nullptr, nullptr},
    {"A mM", "     ##", "       ", nullptr, "     ##", "     nn"},
    {"B", " ## ###", nullptr, nullptr, nullptr, nullptr},
    {"Bb", "b  b   ", nullptr, nullptr, nullptr, nullptr},
    {"B m", " #  # #", nullptr, "      #", nullptr, nullptr},
    {"B mM", " #  ###", " #  #  ", nullptr, "     ##", "     nn"},
    {"Bbm", "b bb b ", nullptr, "      n", nullptr, nullptr},
    {"BbmM", "b bb   ", "b bb bb", nullptr, "     nn", "     bb"},
    {"C", "       ", nullptr, nullptr, nullptr, nullptr},
    {"C#", "#######", nullptr, nullptr, nullptr, nullptr},
    {"C m", "  b  b ", nullptr, "      n", nullptr, nullptr},
    {"C mM", "  b    ", "  b  bb", nullptr, "     nn", "     bb"},
    {"C#m", "## ## #", nullptr, "      #", nullptr, nullptr},
    {"C#mM", "## ####", "## ##  ", nullptr, "     ##", "     nn"},
    {"D", "  #   #", nullptr, nullptr, nullptr, nullptr},
    {"Db", "bb bbb ", nullptr, nullptr, nullptr, nullptr},
    {"D m", "     b#", nullptr, "      #", nullptr, nullptr},
    {"D mM", "      #", "     b ", nullptr, "     n#", "     bn"},
    {"D#m", "##### x", nullptr, "      x", nullptr, nullptr},
    {"D#mM", "######x", "##### #", nullptr, "     #x", "     n*"},
    {"E", " ##  ##", nullptr, nullptr, nullptr, nullptr},
    {"Eb", "b  bb  ", nullptr, nullptr, nullptr, nullptr},
    {"E m", " #    #", nullptr, "      #", nullptr, nullptr},
    {"E mM", " #   ##", " #     ", nullptr, "     ##", "     nn"},
    {"F", "   b   ", nullptr, nullptr, nullptr, nullptr},
    {"F#", "### ###", nullptr, nullptr, nullptr, nullptr},
    {"F#m", "##  # #", nullptr, "      #", nullptr, nullptr},
    {"F#mM", "##  ###", "##  #  ", nullptr, "     ##", "     nn"},
    {"F m", "  bb b ", nullptr, "      n", nullptr, nullptr},
    {"F mM", "  bb   ", "  bb bb", nullptr, "     nn", "     bb"},
    {"G", "      #", nullptr, nullptr, nullptr, nullptr},
    {"Gb", "bbbbbb ", nullptr, nullptr, nullptr, nullptr},
    {"G m", "  b  b#", nullptr, "      #", nullptr, nullptr},
    {"G mM", "  b   #", "  b  b ", nullptr, "     n#", "     bn"},
    {"G#m", "## ## x", nullptr, "      x", nullptr, nullptr},
    {"G#mM", "## ###x", "## ## #", nullptr, "     #x", "     n*"},
}};

// Keyed by the name's first three characters, so both minor forms share a row.
struct FingeringRow {
    bool left;
    std::array<const char*, 12> names; // unused entries are nullptr
    const char* fingers;
};
constexpr std::array<FingeringRow, 15> kFingerings{{
    {false, {"A", "A m", "B", "B m", "C", "C m", "D", "D m", "E", "E m", "G", "G m"}, "123123412312345"},
    {false, {"Ab", "C#m", "F#m", "G#m"}, "341231234123123"},
    {false, {"Bb"}, "212312341231234"},
    {false, {"Bbm"}, "412312341231234"},
    {false, {"Db", "C#"}, "231234123123412"},
    {false, {"Eb"}, "212341231234123"},
    {false, {"F", "F m"}, "123412312341234"},
    {false, {"F#", "Gb"}, "234123123412312"},
    {false, {"D#m"}, "312341231234123"},
    {true, {"A", "A m", "C", "C m", "D", "D m", "E", "E m", "F", "F m", "G", "G m"}, "543213214321321"},
    {true, {"B", "B m"}, "432143213214321"},
    {true, {"Bb", "Db", "Ab", "Eb", "C#", "C#m", "G#m"}, "321432132143213"},
    {true, {"F#", "F#m", "Gb"}, "432132143213214"},
    {true, {"D#m"}, "214321321432132"},
    {true, {"Bbm"}, "213214321321432"},
}};

// Melodic minors whose raised sixth and seventh going up, or natural ones coming down, would put
// the thumb on a black key with their harmonic form's fingering. Both lists are written from the
// bottom up; the descending run reads `down` backwards from its seventh.
struct MelodicFingeringRow {
    bool left;
    const char* name;
    const char* up;
    const char* down;
};
constexpr std::array<MelodicFingeringRow, 3> kMelodicFingerings{{
    {false, "C#mM", "231234123123413", "341231234123123"},
    {false, "F#mM", "231234123123413", "341231234123123"},
    {true, "G#mM", "321432132143213", "321321432132143"},
}};

// The scale menu's types per letter: types 0..2 are the plain letter's major, harmonic and
// melodic minor; type 3 a major with `majorMark`; types 4 and 5 the minors with `minorMark`,
// hidden where there is none.
struct LetterTypes {
    char majorMark;
    char minorMark; // 0: no types 4 and 5
};
constexpr std::array<LetterTypes, kScaleLetterCount> kLetterTypes{{
    {'b', 0},   // A
    {'b', 'b'}, // B
    {'#', '#'}, // C
    {'b', '#'}, // D
    {'b', 0},   // E
    {'#', '#'}, // F
    {'b', '#'}, // G
}};

int letterOfName(const QString& name) {
    const int letter = name.isEmpty() ? -1 : letterIndexOf(name.front());
    return letter < 0 ? 0 : letter;
}

QChar secondChar(const QString& name) {
    return name.size() > 1 ? name[1] : QChar(' ');
}

const AccidentalRow* accidentalRowOf(const QString& name) {
    for (const AccidentalRow& row : kAccidentals)
        if (name == QLatin1String(row.name)) return &row;
    return nullptr;
}

// Spreads a seven-degree pattern over the run; a missing pattern leaves the list blank.
ScaleMarks spread(const char* up, const char* down) {
    ScaleMarks marks;
    marks.up.fill(QChar(' '));
    marks.down.fill(QChar(' '));
    if (up)
        for (int i = 0; i < kUpLength; ++i)
            marks.up[std::size_t(i)] = QChar::fromLatin1(up[i % 7]);
    if (down)
        for (int j = 0; j < kDownLength; ++j)
            marks.down[std::size_t(j)] = QChar::fromLatin1(down[(13 - j) % 7]);
    return marks;
}

} // namespace

const std::array<QString, kScaleCount>& scaleNames() {
    static const std::array<QString, kScaleCount> names{
        "A",  "A m", "A mM", "Ab", "B",   "B m",  "B mM", "Bb",  "Bbm",  "BbmM", "C",   "C m",  "C mM",
        "C#", "C#m", "C#mM", "D",  "D m", "D mM", "Db",   "D#m", "D#mM", "E",    "E m", "E mM", "Eb",
        "F",  "F m", "F mM", "F#", "F#m", "F#mM", "G",    "G m", "G mM", "Gb",   "G#m", "G#mM"};
    return names;
}

ScaleType scaleTypeOf(const QString& name) {
    if (name.endsWith(QLatin1Char('M'))) return ScaleType::MinorMelodic;
    if (name.endsWith(QLatin1Char('m'))) return ScaleType::MinorHarmonic;
    return ScaleType::Major;
}

ScaleStart scaleStart(bool leftHand, const QString& name) {
    const StartRow& s = kStarts[std::size_t(letterOfName(name))];
    return leftHand ? ScaleStart{s.leftKey, s.leftRow} : ScaleStart{s.rightKey, s.rightRow};
}

ScaleNotes scaleNotes(ScaleType type, int startKey, const QString& name) {
    const QChar mark = secondChar(name);
    if (mark == QLatin1Char('b')) --startKey;
    if (mark == QLatin1Char('#')) ++startKey;
    const std::array<int, 14>& steps = type == ScaleType::Major           ? kMajorSteps
                                       : type == ScaleType::MinorHarmonic ? kHarmonicSteps
                                                                          : kMelodicSteps;
    ScaleNotes notes;
    notes.ascending[0] = startKey;
    for (std::size_t i = 0; i < steps.size(); ++i)
        notes.ascending[i + 1] = notes.ascending[i] + steps[i];
    for (int j = 0; j < kDownLength; ++j) {
        const int from = 13 - j;
        const bool lowered =
            type == ScaleType::MinorMelodic &&
            std::find(kMelodicLowered.begin(), kMelodicLowered.end(), from) != kMelodicLowered.end();
        notes.descending[std::size_t(j)] = notes.ascending[std::size_t(from)] - (lowered ? 1 : 0);
    }
    return notes;
}

ScaleLetters scaleLetters(const QString& name) {
    const int first = letterOfName(name);
    ScaleLetters letters;
    for (int i = 0; i < kUpLength; ++i)
        letters.ascending[std::size_t(i)] = QChar('A' + (first + i) % 7);
    for (int j = 0; j < kDownLength; ++j)
        letters.descending[std::size_t(j)] = letters.ascending[std::size_t(13 - j)];
    return letters;
}

ScaleAccidentals scaleAccidentals(const QString& name) {
    const AccidentalRow* row = accidentalRowOf(name);
    if (!row) return {spread(nullptr, nullptr), spread(nullptr, nullptr), spread(nullptr, nullptr)};
    ScaleAccidentals marks;
    marks.plain = spread(row->plain, row->plainDown ? row->plainDown : row->plain);
    marks.harmonic = spread(row->keySig, row->keySig);
    marks.melodic = spread(row->keySigUp, row->keySigDown);
    return marks;
}

ScaleFingering scaleFingering(bool leftHand, const QString& name) {
    auto fromDigits = [](const char* up, const char* down) {
        ScaleFingering f;
        for (int i = 0; i < kUpLength; ++i)
            f.ascending.push_back(up[i] - '0');
        for (int j = 0; j < kDownLength; ++j)
            f.descending.push_back(down[13 - j] - '0');
        return f;
    };
    for (const MelodicFingeringRow& row : kMelodicFingerings)
        if (row.left == leftHand && name == QLatin1String(row.name)) return fromDigits(row.up, row.down);
    const QString key = name.left(3);
    for (const FingeringRow& row : kFingerings) {
        if (row.left != leftHand) continue;
        for (const char* n : row.names) {
            if (!n || key != QLatin1String(n)) continue;
            return fromDigits(row.fingers, row.fingers);
        }
    }
    return {};
}

QString scaleLetterCaption(int letter) {
    const QString name(QChar('A' + std::clamp(letter, 0, kScaleLetterCount - 1)));
    if (appState().note_name_language == 0) return name;
    return name + QStringLiteral(" / ") + displayName(name);
}

QString scaleTypeCaption(int letter, int type) {
    if (letter < 0 || letter >= kScaleLetterCount || type < 0 || type >= kScaleTypeOptions) return {};
    const LetterTypes& t = kLetterTypes[std::size_t(letter)];
    const char mark = type == 3 ? t.majorMark : type >= 4 ? t.minorMark : 0;
    if (type >= 4 && !mark) return {};
    const QString name(QChar('A' + letter));
    const QString accidental = mark ? QString(QChar::fromLatin1(mark)) : QString();
    QString caption = name + accidental;
    if (appState().note_name_language != 0) caption += QStringLiteral(" / ") + displayName(name) + accidental;
    // Types 0..2 and 3..5 run major, harmonic, melodic.
    const QString* kinds[] = {&kMajor, &kHarmonic, &kMelodic};
    return caption + *kinds[type % 3];
}

QString scaleNameOfCaption(const QString& caption) {
    QString name = caption.left(2);
    if (caption.contains(kHarmonic))
        name += QLatin1Char('m');
    else if (caption.contains(kMelodic))
        name += QStringLiteral("mM");
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

} // namespace tonmarra
