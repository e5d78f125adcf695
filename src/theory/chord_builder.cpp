#include "theory/chord_builder.h"

#include "notation/answer_keys.h"
#include "notation/staff_painter.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/random.h"
#include "settings/app_state.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdlib>

namespace tonmarra {

namespace {

// ---- tables ----

struct ChordTypeRow {
    const char* caption;
    const char* suffix; // null: the extension text (Major) or "m" + it (Minor)
    bool majorScale;
    int notes;
    // Alteration per degree (0 root .. 6 seventh): -1 lowered, -2 lowered twice, +1 raised.
    std::array<int, 7> alteration;
};
// clang-format off
constexpr std::array<ChordTypeRow, kChordTypeCount> kChordTypes{{
    {"Major", nullptr, true,  3, {0, 0, 0, 0, 0, 0, 0}},
    {"Minor", nullptr, false, 3, {0, 0, 0, 0, 0, 0, 0}},
    {"dom 7", "7",     true,  4, {0, 0, 0, 0, 0, 0, -1}},
    {"m7",    "m7",    false, 4, {0, 0, 0, 0, 0, 0, -1}},
    {"maj 7", "maj7",  true,  4, {0, 0, 0, 0, 0, 0, 0}},
    {"6",     "6",     true,  4, {0, 0, 0, 0, 0, 0, 0}},
    {"dim7",  "dim7",  true,  4, {0, 0, -1, 0, -1, 0, -2}},
    {"m7b5",  "m7b5",  false, 4, {0, 0, 0, 0, -1, 0, -1}},
    {"aug",   "aug",   true,  3, {0, 0, 0, 0, 1, 0, 0}},
    {"dim",   "dim",   false, 3, {0, 0, 0, 0, -1, 0, 0}},
}};
// clang-format on

struct ExtensionRow {
    int number;
    char following;
    ExtensionKind kind;
    int notes;
};
constexpr std::array<ExtensionRow, kExtensionItemCount> kExtensions{{
    {0, 0, ExtensionKind::None, 3},
    {6, ' ', ExtensionKind::Sixth, 4},
    {9, ' ', ExtensionKind::Ninth, 4},
    {11, ' ', ExtensionKind::Eleventh, 4},
    {6, '-', ExtensionKind::Sixth, 4},
    {9, '-', ExtensionKind::Ninth, 4},
    {11, '+', ExtensionKind::Eleventh, 4},
    {5, '-', ExtensionKind::Fifth, 3},
    {5, '+', ExtensionKind::Fifth, 3},
}};

// Semitones from the root to each of the 15 scale entries.
constexpr std::array<int, 15> kMajorOffsets{0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24};
constexpr std::array<int, 15> kHarmonicMinorOffsets{0, 2, 3, 5, 7, 8, 11, 12, 14, 15, 17, 19, 20, 23, 24};

// Pitch class (key mod 12) of each natural letter A..G.
constexpr std::array<int, 7> kNaturalPitch{0, 2, 3, 5, 7, 8, 10};

enum class ToneOrder { Three, Seventh, Sixth, Ninth, Eleventh };
// Scale indexes of each inversion, from the first entry to the last (the last is drawn first).
// clang-format off
constexpr std::array<std::array<std::array<int, 4>, 4>, 5> kToneOrders{{
    {{{0, 2, 4, 0}, {2, 4, 7, 0}, {4, 7, 9, 0}, {0, 0, 0, 0}}},  // three-note
    {{{0, 2, 4, 6}, {2, 4, 6, 7}, {4, 6, 7, 9}, {6, 7, 9, 11}}}, // seventh
    {{{0, 2, 4, 5}, {2, 4, 5, 7}, {4, 5, 7, 9}, {5, 7, 9, 11}}}, // sixth
    {{{0, 8, 2, 4}, {1, 2, 4, 7}, {2, 4, 7, 8}, {4, 7, 8, 9}}},  // ninth
    {{{0, 2, 4, 10}, {2, 3, 4, 7}, {3, 4, 7, 9}, {4, 7, 9, 10}}}, // eleventh
}};
// clang-format on

// The degree an extension adds or alters.
constexpr int extensionDegree(ExtensionKind kind) {
    switch (kind) {
    case ExtensionKind::Sixth:
        return 5;
    case ExtensionKind::Ninth:
        return 1;
    case ExtensionKind::Eleventh:
        return 3;
    case ExtensionKind::Fifth:
        return 4;
    case ExtensionKind::None:
        break;
    }
    return -1;
}

// Written y of the root letters A..G.
constexpr std::array<int, 7> kTrebleBaseY{285, 270, 255, 240, 225, 210, 195};
constexpr std::array<int, 7> kBassBaseY{210, 195, 285, 270, 255, 240, 225};

// Roots of the random choice by letter A..G: natural, then altered.
struct RandomRoot {
    const char* name;
    KeyIndex key;
};
constexpr std::array<RandomRoot, 7> kNaturalRoots{{
    {"A", 36},
    {"B", 38},
    {"C", 39},
    {"D", 41},
    {"E", 43},
    {"F", 44},
    {"G", 46},
}};
constexpr std::array<RandomRoot, 7> kAlteredRoots{{
    {"Ab", 35},
    {"Bb", 37},
    {"C#", 40},
    {"Db", 40},
    {"Eb", 42},
    {"F#", 45},
    {"Gb", 45},
}};

constexpr int kChordStartX = 124;
constexpr int kStepY = 15;
// A second's upper head stands beside the lower one, the two heads touching.
constexpr int kDisplacedX = 40;
constexpr int kBarTop = 105, kBarBottom = 225;
constexpr int kBarToNextChord = 98;
constexpr int kHeadRadius = 26, kBarGap = 5;
constexpr int kStaffRight = 639;
// Accidental columns: the first stands this far left of the heads' centre, each next one a glyph
// further. A glyph reaches this far left of its column (kAccidentalReach from the heads' centre
// for the first column); it must keep clear of the clef and of the bar line before the chord.
constexpr int kFirstColumnOffset = 22;
constexpr int kAccidentalColumnStep = 15;
constexpr int kAccidentalReach = kFirstColumnOffset + 22;
constexpr int kClefRight = 54;
constexpr int kBarClearance = 4;
// Two signs share a column when their notes lie at least this far apart (a fourth).
constexpr int kColumnShareDistance = 3 * kStepY;

const ChordTypeRow& typeRow(int type) {
    return kChordTypes[std::size_t(std::clamp(type, 0, kChordTypeCount - 1))];
}
const ExtensionRow& extensionRow(int item) {
    return kExtensions[std::size_t(std::clamp(item, 0, kExtensionItemCount - 1))];
}

QString accidentalFor(int difference) {
    if (difference > 0) return QString(difference, QLatin1Char('#'));
    if (difference < 0) return QString(-difference, QLatin1Char('b'));
    return {};
}

// The name of `key` written on letter index `letter`.
QString spell(int key, int letter) {
    int d = ((key % 12 + 12) % 12 - kNaturalPitch[std::size_t(letter)] + 12) % 12;
    if (d > 5) d -= 12;
    return QString(QChar('A' + letter)) + accidentalFor(d);
}

int letterIndexOfName(const QString& name) {
    return name.isEmpty() ? 0 : std::max(0, letterIndexOf(name.front()));
}

ToneOrder toneOrderOf(int type, int extensionItem) {
    if (hasExtension(type, extensionItem)) {
        switch (extensionRow(extensionItem).kind) {
        case ExtensionKind::Sixth:
            return ToneOrder::Sixth;
        case ExtensionKind::Ninth:
            return ToneOrder::Ninth;
        case ExtensionKind::Eleventh:
            return ToneOrder::Eleventh;
        default:
            return ToneOrder::Three;
        }
    }
    if (type == kSixth) return ToneOrder::Sixth;
    return typeRow(type).notes == 4 ? ToneOrder::Seventh : ToneOrder::Three;
}

int accidentalSignCount(const QString& name) {
    const QString accidental = name.mid(1);
    if (accidental.isEmpty()) return 0;
    // A double sharp is one sign; a double flat is two flats side by side.
    return accidental == QLatin1String("bb") ? 2 : 1;
}

} // namespace

std::vector<int> headColumns(const std::vector<int>& ys) {
    // From the bottom up: a head a second above (or on the same step as) a head in its column
    // moves one column right, as the upper note of a second does.
    std::vector<std::size_t> order(ys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ys[a] > ys[b]; });
    std::vector<int> columns(ys.size(), 0);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t here = order[k];
        for (int column = 0;; ++column) {
            bool clash = false;
            for (std::size_t j = 0; j < k; ++j)
                clash = clash || (columns[order[j]] == column && ys[order[j]] - ys[here] <= kStepY);
            if (clash) continue;
            columns[here] = column;
            break;
        }
    }
    return columns;
}

std::vector<int> accidentalColumns(const std::vector<int>& ys, const std::vector<int>& signs) {
    // Engravers' order: the highest sign nearest the chord, then the lowest, then inwards from
    // both ends; each takes the nearest column where it clears every sign already placed.
    std::vector<std::size_t> withSigns;
    for (std::size_t i = 0; i < ys.size(); ++i)
        if (i < signs.size() && signs[i] > 0) withSigns.push_back(i);
    std::stable_sort(withSigns.begin(), withSigns.end(), [&](std::size_t a, std::size_t b) { return ys[a] < ys[b]; });
    std::vector<std::size_t> order;
    for (std::size_t lo = 0, hi = withSigns.size(); lo < hi;) {
        order.push_back(withSigns[lo++]);
        if (lo < hi) order.push_back(withSigns[--hi]);
    }
    std::vector<int> columns(ys.size(), -1);
    std::vector<std::pair<int, int>> placed; // column, y
    for (std::size_t i : order) {
        for (int column = 0;; ++column) {
            const bool clear = std::none_of(placed.begin(), placed.end(), [&](const std::pair<int, int>& p) {
                return p.first >= column && p.first < column + signs[i] && std::abs(p.second - ys[i]) < kColumnShareDistance;
            });
            if (!clear) continue;
            columns[i] = column;
            for (int k = 0; k < signs[i]; ++k)
                placed.emplace_back(column + k, ys[i]);
            break;
        }
    }
    return columns;
}

// ---- chord types and extensions ----

QString chordTypeCaption(int type) {
    return QString::fromLatin1(typeRow(type).caption);
}

QString extensionItemText(int item) {
    const ExtensionRow& row = extensionRow(item);
    if (row.kind == ExtensionKind::None) return QStringLiteral("none");
    return QLatin1Char(' ') + QString::number(row.number) + QLatin1Char(row.following);
}

QString extensionText(int item) {
    if (extensionRow(item).kind == ExtensionKind::None) return {};
    QString text = extensionItemText(item);
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    return text;
}

ExtensionKind extensionKind(int item) {
    return extensionRow(item).kind;
}

QString chordSuffix(int type, const QString& extension) {
    const ChordTypeRow& row = typeRow(type);
    if (row.suffix) return QString::fromLatin1(row.suffix);
    return type == kMinor ? QStringLiteral("m") + extension : extension;
}

bool hasExtension(int type, int extensionItem) {
    return (type == kMajor || type == kMinor) && extensionRow(extensionItem).kind != ExtensionKind::None;
}

bool usesMajorScale(int type, bool withExtension) {
    return withExtension || typeRow(type).majorScale;
}

int chordNoteCount(int type, int extensionItem) {
    if (hasExtension(type, extensionItem)) return extensionRow(extensionItem).notes;
    return typeRow(type).notes;
}

// ---- spelling ----

std::array<SpelledNote, 15> buildChordScale(KeyIndex rootKey, QChar rootLetter, bool useMajor) {
    const std::array<int, 15>& offsets = useMajor ? kMajorOffsets : kHarmonicMinorOffsets;
    const int first = std::max(0, letterIndexOf(rootLetter));
    std::array<SpelledNote, 15> scale;
    for (std::size_t i = 0; i < scale.size(); ++i) {
        const int key = rootKey + offsets[i];
        scale[i] = {static_cast<KeyIndex>(key), spell(key, (first + int(i)) % 7)};
    }
    return scale;
}

ToneChange lowerTone(const SpelledNote& note) {
    const int key = note.key - 1;
    const QString accidental = note.name.mid(1);
    const QChar letter = note.name.isEmpty() ? QLatin1Char('C') : note.name.front();
    ToneChange change;
    change.note.key = static_cast<KeyIndex>(key);
    if (accidental.isEmpty())
        change.note.name = letter + QStringLiteral("b");
    else if (accidental == QLatin1String("#"))
        change.note.name = QString(letter);
    else if (accidental == QLatin1String("##"))
        change.note.name = letter + QStringLiteral("#");
    else {
        // A flat goes to the letter below: Ab -> G, Cb -> Bb, Fb -> Eb, Db -> C.
        change.note.name = spell(key, (letterIndexOfName(note.name) + 6) % 7);
        change.letterSteps = -1;
    }
    return change;
}

ToneChange raiseTone(const SpelledNote& note) {
    const int key = note.key + 1;
    const QString accidental = note.name.mid(1);
    const QChar letter = note.name.isEmpty() ? QLatin1Char('C') : note.name.front();
    ToneChange change;
    change.note.key = static_cast<KeyIndex>(key);
    if (accidental.isEmpty())
        change.note.name = letter + QStringLiteral("#");
    else if (accidental == QLatin1String("b"))
        change.note.name = QString(letter);
    else if (accidental == QLatin1String("bb"))
        change.note.name = letter + QStringLiteral("b");
    else {
        // A sharp goes to the letter above: G# -> A, B# -> C#, E# -> F#, C# -> D.
        change.note.name = spell(key, (letterIndexOfName(note.name) + 1) % 7);
        change.letterSteps = 1;
    }
    return change;
}

// ---- layout ----

ChordLayout layoutChord(const ChordRequest& r) {
    ChordLayout out;
    const bool extension = hasExtension(r.type, r.extensionItem);
    const int notes = chordNoteCount(r.type, r.extensionItem);
    out.lastIndex = notes - 1;

    const int rootLetter = letterIndexOfName(r.symbol);
    const int pitchClass = (r.rootKey % 12 + 12) % 12;
    if (r.clef == Clef::Bass) {
        out.rootKey = static_cast<KeyIndex>(pitchClass + 12);
        out.baseY = kBassBaseY[std::size_t(rootLetter)];
    } else {
        // Ab is written under A3, so it sounds there too.
        out.rootKey = static_cast<KeyIndex>(r.symbol.startsWith(QLatin1String("Ab")) ? 35 : pitchClass + 36);
        out.baseY = kTrebleBaseY[std::size_t(rootLetter)];
    }
    const std::array<SpelledNote, 15> scale =
        buildChordScale(out.rootKey, QChar('A' + rootLetter), usesMajorScale(r.type, extension));

    std::array<int, 7> alteration = typeRow(r.type).alteration;
    int addedDegree = -1;
    if (extension) {
        if (r.type == kMinor) alteration[2] = -1;
        addedDegree = extensionDegree(extensionRow(r.extensionItem).kind);
        const QChar sign = r.symbol.isEmpty() ? QChar() : r.symbol.back();
        alteration[std::size_t(addedDegree)] = sign == QLatin1Char('-')   ? -1
                                               : sign == QLatin1Char('+') ? 1
                                                                          : 0;
    }

    const auto& orders = kToneOrders[std::size_t(toneOrderOf(r.type, r.extensionItem))];
    struct Inversion {
        std::vector<ChordNoteLayout> tones; // from the top down, as they are drawn
        std::vector<int> heads, columns, signs;
        int columnCount = 0;
        int headColumnCount = 1;
    };
    std::vector<Inversion> inversions;
    for (int inversion = 0; inversion <= out.lastIndex; ++inversion) {
        const auto& order = orders[std::size_t(inversion)];
        Inversion inv;
        std::vector<ChordNoteLayout>& tones = inv.tones;
        for (int t = out.lastIndex; t >= 0; --t) {
            ChordNoteLayout tone;
            tone.inversion = inversion;
            tone.scaleIndex = order[std::size_t(t)];
            tone.note = scale[std::size_t(tone.scaleIndex)];
            int steps = 0;
            const int change = alteration[std::size_t(tone.scaleIndex % 7)];
            for (int i = 0; i < -change; ++i) {
                const ToneChange c = lowerTone(tone.note);
                tone.note = c.note;
                steps += c.letterSteps;
            }
            for (int i = 0; i < change; ++i) {
                const ToneChange c = raiseTone(tone.note);
                tone.note = c.note;
                steps += c.letterSteps;
            }
            if (tone.scaleIndex % 7 == addedDegree && out.extensionTone.isEmpty())
                out.extensionTone = tone.note.name;
            tone.y = out.baseY - kStepY * tone.scaleIndex - kStepY * steps;
            tones.push_back(tone);
        }
        std::vector<int> ys;
        for (const ChordNoteLayout& tone : tones) {
            ys.push_back(tone.y);
            inv.signs.push_back(accidentalSignCount(tone.note.name));
        }
        inv.heads = headColumns(ys);
        inv.columns = accidentalColumns(ys, inv.signs);
        for (std::size_t i = 0; i < tones.size(); ++i)
            if (inv.signs[i] > 0) inv.columnCount = std::max(inv.columnCount, inv.columns[i] + inv.signs[i]);
        inv.headColumnCount = *std::max_element(inv.heads.begin(), inv.heads.end()) + 1;
        inversions.push_back(std::move(inv));
    }

    // The chords stand at their usual spacing when the staff is wide enough, closer when not; an
    // accidental never reaches the clef or the bar line before its chord.
    auto place = [&](int gap, std::vector<int>& xs, std::vector<int>& bars) {
        xs.clear();
        bars.clear();
        int nominalX = kChordStartX - (kBarToNextChord - gap);
        int leftLimit = kClefRight;
        for (const Inversion& inv : inversions) {
            const int x = std::max(nominalX, leftLimit + kAccidentalReach +
                                                 kAccidentalColumnStep * std::max(inv.columnCount - 1, 0));
            const int bar = x + kDisplacedX * (inv.headColumnCount - 1) + kHeadRadius + kBarGap;
            xs.push_back(x);
            bars.push_back(bar);
            nominalX = bar + gap;
            leftLimit = bar + kBarClearance;
        }
        return bars.back();
    };
    std::vector<int> xs, bars;
    for (int gap = kBarToNextChord; place(gap, xs, bars) > kStaffRight && gap > kHeadRadius + kBarClearance; --gap) {
    }
    for (std::size_t n = 0; n < inversions.size(); ++n) {
        Inversion& inv = inversions[n];
        const int x = xs[n];
        for (std::size_t i = 0; i < inv.tones.size(); ++i) {
            ChordNoteLayout& tone = inv.tones[i];
            tone.displaced = inv.heads[i] > 0;
            tone.x = x + kDisplacedX * inv.heads[i];
            for (int k = 0; k < inv.signs[i]; ++k)
                tone.accidentalColumns.push_back(x - kFirstColumnOffset - kAccidentalColumnStep * (inv.columns[i] + k));
            out.notes.push_back(tone);
        }
        out.barLines.push_back(bars[n]);
    }
    out.notTrueInversions = extension && extensionRow(r.extensionItem).number > 6;
    return out;
}

QString notTrueInversionMessage(const QString& extensionTone) {
    return QStringLiteral("Chords with a 9th or 11th not in true inverted order. Play ") + QLatin1Char('"') +
           extensionTone + QLatin1Char('"') +
           QStringLiteral(" where desired. Assumes inclusion of 7th and or 9th, 5th is optional.");
}

// ---- state ----

ChordState& chordState() {
    static ChordState state;
    return state;
}

void resetChordState() {
    chordState() = ChordState{};
}

int& chordTypeOf(Clef clef) {
    return clef == Clef::Bass ? chordState().bass_chord_type : chordState().treble_chord_type;
}

ChordRecord& chordRecordOf(Clef clef) {
    return clef == Clef::Bass ? chordState().bass : chordState().treble;
}

// ---- keyboard positions ----

int chordKeyPosition(int key, Clef clef) {
    const bool bass = clef == Clef::Bass;
    const int o = bass ? 1 : 3;
    constexpr std::array<int, 12> kWhite{0, -1, 1, 2, -1, 3, -1, 4, 5, -1, 6, -1};
    constexpr std::array<int, 12> kBlack{-1, 1, -1, -1, 2, -1, 3, -1, -1, 4, -1, 0};
    const int pc = key % 12;
    if (kWhite[std::size_t(pc)] >= 0) return 7 * (key / 12 - o) + kWhite[std::size_t(pc)] + (bass ? 0 : 2);
    return 5 * ((key + 1) / 12 - o) + kBlack[std::size_t(pc)] + (bass ? 21 : 22);
}

// ---- drawing ----

void drawSmallSharp(Canvas& c, double x, double y, const QColor& colour) {
    c.drawWidth = 2;
    c.line(x - 18, y + 2, x - 18, y + 30, colour);
    c.line(x - 12, y, x - 12, y + 27, colour);
    c.drawWidth = 3;
    c.line(x - 22, y + 10, x - 9, y + 5, colour);
    c.line(x - 22, y + 24, x - 9, y + 19, colour);
    c.drawWidth = 1;
}

void drawSmallFlat(Canvas& c, double x, double y, const QColor& colour) {
    c.drawWidth = 2;
    c.line(x - 20, y - 7, x - 20, y + 24.8, colour);
    c.line(x - 20, y + 25.4, x - 14, y + 21.8, colour);
    c.line(x - 13.4, y + 21.2, x - 9.2, y + 13.4, colour);
    c.line(x - 9.2, y + 12.8, x - 12.8, y + 7.4, colour);
    c.line(x - 12.8, y + 7.4, x - 16.4, y + 7.4, colour);
    c.line(x - 16.4, y + 7.4, x - 20, y + 9.8, colour);
    c.drawWidth = 1;
}

void drawSmallDoubleSharp(Canvas& c, double x, double y, const QColor& colour) {
    c.drawWidth = 2;
    c.line(x - 20, y + 2, x - 10, y + 30, colour);
    c.line(x - 10, y + 2, x - 20, y + 30, colour);
    c.drawWidth = 1;
}

void paintChord(Canvas& canvas, const ChordLayout& layout, Clef clef, bool showNames) {
    const ColourScheme& scheme =
        clef == Clef::Bass ? appState().bass_chord_colours : appState().treble_chord_colours;
    const QColor c = paletteColour(scheme.staff);
    ChordRecord& record = chordRecordOf(clef);
    std::size_t slot = 0;
    for (const ChordNoteLayout& tone : layout.notes) {
        const QString accidental = tone.note.name.mid(1);
        for (int column : tone.accidentalColumns) {
            if (accidental == QLatin1String("##"))
                drawSmallDoubleSharp(canvas, column, tone.y - kStepY, c);
            else if (accidental.startsWith(QLatin1Char('#')))
                drawSmallSharp(canvas, column, tone.y - kStepY, c);
            else
                drawSmallFlat(canvas, column, tone.y - kStepY, c);
        }
        drawScreenNote(canvas, tone.x, tone.y, tone.note.name.left(1), clef, showNames);
        if (slot < record.chordKeys.size()) {
            record.chordKeys[slot] = tone.note.key;
            record.chordNames[slot] = tone.note.name;
            ++slot;
        }
    }
    for (int x : layout.barLines)
        canvas.line(x, kBarTop, x, kBarBottom, c);
}

int selectedExtensionItem(const ChordControls& controls) {
    return controls.Combo1 ? std::max(0, controls.Combo1->currentIndex()) : 0;
}

namespace {

void setStruckThrough(QLabel* label, bool on) {
    if (!label) return;
    QFont font = label->font();
    font.setStrikeOut(on);
    label->setFont(font);
}

int drawChordOfType(ChordControls& controls, KeyIndex rootKey, Clef clef, const QString& symbol, int type,
                    bool showNames, bool showSymbol) {
    std::array<QLabel*, 7>& Label2 = controls.Label2;
    if (showSymbol)
        showChordSymbol(controls, symbol);
    else if (Label2[4])
        Label2[4]->clear();

    const ChordLayout layout = layoutChord({rootKey, clef, symbol, type, selectedExtensionItem(controls)});
    if (Label2[3]) Label2[3]->setVisible(layout.lastIndex == 3);
    if (controls.window) paintChord(controls.window->canvas(), layout, clef, showNames);

    if (layout.notTrueInversions) {
        if (Label2[5]) {
            Label2[5]->setText(notTrueInversionMessage(layout.extensionTone));
            Label2[5]->setVisible(true);
        }
    } else if (Label2[5]) {
        Label2[5]->setVisible(false);
    }
    for (int i = 1; i <= 3; ++i)
        setStruckThrough(Label2[std::size_t(i)], layout.notTrueInversions);
    return layout.lastIndex;
}

} // namespace

void showChordSymbol(ChordControls& controls, const QString& symbol) {
    if (!controls.Label2[4]) return;
    controls.Label2[4]->setText(displayName(symbol.left(1)) + symbol.mid(1, 7));
    // Shown before a blocking motif or prompt, so paint it now.
    if (controls.Label2[4]->isVisible()) controls.Label2[4]->repaint();
}

int drawChord(ChordControls& controls, KeyIndex rootKey, Clef clef, const QString& symbol, bool showNames) {
    return drawChordOfType(controls, rootKey, clef, symbol, chordTypeOf(clef), showNames, true);
}

// ---- the reading drill ----

QString chordButtonSymbol(int letter, bool altered, int type, const QString& extension) {
    QString accidental;
    // Cb and Fb would name white keys, so C and F take the sharp.
    if (altered) accidental = (letter == 2 || letter == 5) ? QStringLiteral("#") : QStringLiteral("b");
    return QString(QChar('A' + letter)) + accidental + chordSuffix(type, extension);
}

void labelChordButtons(ChordControls& controls, int type) {
    const bool altered = controls.Option2[1] && controls.Option2[1]->isChecked();
    const QString extension = extensionText(selectedExtensionItem(controls));
    for (int i = 0; i < 7; ++i) {
        const QString symbol = chordButtonSymbol(i, altered, type, extension);
        if (std::size_t(i) < controls.letterButtons.size() && controls.letterButtons[std::size_t(i)])
            labelAnswerButton(controls.letterButtons[std::size_t(i)], i, displayName(symbol.left(1)) + symbol.mid(1));
        if (controls.answer_names) (*controls.answer_names)[std::size_t(i)] = symbol;
    }
}

SpelledNote randomChordRoot(int letter, bool natural) {
    const RandomRoot& root = (natural ? kNaturalRoots : kAlteredRoots)[std::size_t(std::clamp(letter, 0, 6))];
    return {root.key, QString::fromLatin1(root.name)};
}

int chooseRandomChord(ChordControls& controls, Clef clef, int type) {
    ChordState& state = chordState();
    int a;
    do {
        a = static_cast<int>(random().rnd() * 10000) % 7;
    } while (a == state.lastRandomLetter);
    state.lastRandomLetter = a;

    const bool natural = !controls.Option2[0] || controls.Option2[0]->isChecked();
    const SpelledNote root = randomChordRoot(a, natural);
    const QString symbol = root.name + chordSuffix(type, extensionText(selectedExtensionItem(controls)));

    ChordRecord& record = chordRecordOf(clef);
    record.symbol = symbol;
    if (clef == Clef::Bass)
        record.rootKey = static_cast<KeyIndex>(root.key - (a <= 1 ? 12 : 24));
    else
        record.rootKey = root.key;
    // The symbol would give the answer away: the drill shows it once the chord is answered.
    return drawChordOfType(controls, root.key, clef, symbol, type, false, false);
}

} // namespace tonmarra
