#include "theory/key_signature.h"

#include "notation/staff_painter.h"
#include "theory/accidental_glyphs.h"

#include <array>

namespace tonmarra {

namespace {

// One accidental of the order of sharps or flats, and the keys whose signature ends with it.
struct OrderRow {
    char letter;
    int step;
    const char* endsMajor = nullptr;
    const char* endsMinor = nullptr;
    const char* goesOnOnlyFor = nullptr; // every key ends here but this one
};

constexpr std::array<OrderRow, 7> kSharps{{
    {'F', 0, "G", "E m"},
    {'C', 3, "D", "B m"},
    {'G', -1, "A", "F#m"},
    {'D', 2, "E", "C#m"},
    {'A', 5, "B", "G#m"},
    {'E', 1, nullptr, nullptr, "C#"},
    {'B', 4},
}};

constexpr std::array<OrderRow, 6> kFlats{{
    {'B', 4, "F", "D m"},
    {'E', 1, "Bb", "G m"},
    {'A', 5, "Eb", "C m"},
    {'D', 2, "Ab", "F m"},
    {'G', 6, "Db", "Bbm"},
    {'C', 3},
}};

bool endsAfter(const OrderRow& row, const QString& head) {
    if (row.goesOnOnlyFor) return head != QLatin1String(row.goesOnOnlyFor);
    return row.endsMajor && (head == QLatin1String(row.endsMajor) || head == QLatin1String(row.endsMinor));
}

template <std::size_t N> int countUntilEnd(const std::array<OrderRow, N>& order, const QString& head) {
    int count = 0;
    for (const OrderRow& row : order) {
        ++count;
        if (endsAfter(row, head)) break;
    }
    return count;
}

// The drill variant stands a whole staff space lower on the bass staff; the other two variants
// were laid out with their bass clef 15 units lower, which the shift of 165 makes up for.
constexpr int kDrillStep = 210, kDrillSpacing = 345, kDrillBassShift = 420, kDrillFlatDrop = 10;
constexpr int kScreenStep = 90, kScreenLeft = 255, kScreenSpacing = 150, kScreenBassShift = 165;
constexpr int kScreenBassClearance = 60;

} // namespace

KeySignature keySignatureOf(const QString& name) {
    const QString head = name.left(3);
    if (head.isEmpty() || head == QLatin1String("C") || head == QLatin1String("A m")) return {true, 0};
    const bool minorWithoutAccidental = name.mid(1, 2) == QLatin1String(" m");
    const bool secondIsFlat = name.size() > 1 && name[1] == QLatin1Char('b');
    const bool sharps = (!secondIsFlat && !minorWithoutAccidental && name != QLatin1String("F")) ||
                        head == QLatin1String("E m") || head == QLatin1String("B m");
    return {sharps, sharps ? countUntilEnd(kSharps, head) : countUntilEnd(kFlats, head)};
}

std::vector<KeySignatureMark> keySignatureMarks(const QString& name) {
    const KeySignature sig = keySignatureOf(name);
    std::vector<KeySignatureMark> marks;
    for (int k = 0; k < sig.count; ++k) {
        const OrderRow& row = sig.sharps ? kSharps[std::size_t(k)] : kFlats[std::size_t(k)];
        marks.push_back({QLatin1Char(row.letter), sig.sharps, row.step});
    }
    return marks;
}

QString drillKeyName(const QString& name, bool majorMode) {
    if (majorMode || name.size() != 2) return name;
    return name.left(1) + QLatin1Char(' ') + name.mid(1);
}

MarkPoint drillMarkPoint(const KeySignatureMark& mark, int k, bool bass, int x0, int y0) {
    const int top = y0 + (bass ? kDrillBassShift : 0);
    return {x0 + kDrillSpacing * k, top + kDrillStep * mark.step + (mark.sharp ? 0 : kDrillFlatDrop)};
}

MarkPoint screenMarkPoint(const KeySignatureMark& mark, int k, bool bass, int x0, int y0) {
    const int top = y0 + (bass ? kScreenBassShift : 0);
    // The bass clef's dots stand further right than the treble clef reaches: keep clear of them.
    const int left = x0 + kScreenLeft + (bass ? kScreenBassClearance : 0);
    return {left + kScreenSpacing * k, top + kScreenStep * (mark.step - (mark.sharp ? 1 : 3))};
}

void drawDrillKeySignature(Canvas& surface, const QString& name, bool bass, int x0, int y0, int colour,
                           bool majorMode) {
    surface.foreColour = paletteColour(colour);
    const std::vector<KeySignatureMark> marks = keySignatureMarks(drillKeyName(name, majorMode));
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const MarkPoint at = drillMarkPoint(marks[i], int(i) + 1, bass, x0, y0);
        if (marks[i].sharp)
            drawSharp(surface, at.x, at.y);
        else
            drawFlat(surface, at.x, at.y);
    }
}

void drawScreenKeySignature(Canvas& surface, const QString& name, bool bass, int x0, int y0, int colour) {
    surface.foreColour = paletteColour(colour);
    const std::vector<KeySignatureMark> marks = keySignatureMarks(name);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const MarkPoint at = screenMarkPoint(marks[i], int(i) + 1, bass, x0, y0);
        if (marks[i].sharp)
            drawScaleSharp(surface, at.x, at.y);
        else
            drawScaleFlat(surface, at.x, at.y);
    }
}

void printKeySignature(Canvas& printer, const QString& name, bool bass, int x0, int y0) {
    const std::vector<KeySignatureMark> marks = keySignatureMarks(name);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const MarkPoint at = screenMarkPoint(marks[i], int(i) + 1, bass, x0, y0);
        if (marks[i].sharp)
            print_sharp(printer, at.x, at.y);
        else
            print_flat(printer, at.x, at.y);
    }
}

} // namespace tonmarra
