#include "theory/chord_builder.h"
#include "theory/chord_controls.h"

#include "notation/keyboard_picture.h"
#include "platform/canvas.h"
#include "platform/random.h"
#include "settings/app_state.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <QRect>
#include <cstdlib>
#include <set>

namespace tonmarra {
namespace {

// Pitch class of the natural letters A..G (A is key 0).
constexpr int kNaturalPitch[] = {0, 2, 3, 5, 7, 8, 10};

QStringList names(const std::array<SpelledNote, 15>& scale) {
    QStringList out;
    for (const SpelledNote& n : scale)
        out << n.name;
    return out;
}

// The notes of one inversion in the order of its tone table (first entry first); the layout holds
// them as drawn, last entry first.
std::vector<SpelledNote> inversionNotes(const ChordLayout& layout, int inversion) {
    std::vector<SpelledNote> out;
    for (const ChordNoteLayout& n : layout.notes)
        if (n.inversion == inversion) out.insert(out.begin(), n.note);
    return out;
}

QStringList inversionNames(const ChordLayout& layout, int inversion) {
    QStringList out;
    for (const SpelledNote& n : inversionNotes(layout, inversion))
        out << n.name;
    return out;
}

ChordLayout layoutOf(const QString& root, KeyIndex rootKey, int type, int item = 0,
                     Clef clef = Clef::Treble) {
    return layoutChord({rootKey, clef, root + chordSuffix(type, extensionText(item)), type, item});
}

class ChordBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        resetChordState();
        applyNoteLanguage();
    }
    void TearDown() override {
        resetChordState();
        resetAppState();
    }
};

TEST_F(ChordBuilderTest, ScalesRunTwoOctavesWithTheAccidentalsTheirLettersNeed) {
    struct Case {
        const char* root;
        KeyIndex key;
        bool major;
        QStringList want;
    };
    const Case cases[] = {
        {"C", 39, true, {"C", "D", "E", "F", "G", "A", "B", "C", "D", "E", "F", "G", "A", "B", "C"}},
        {"A", 36, false, {"A", "B", "C", "D", "E", "F", "G#", "A", "B", "C", "D", "E", "F", "G#", "A"}},
        {"C", 39, false, {"C", "D", "Eb", "F", "G", "Ab", "B", "C", "D", "Eb", "F", "G", "Ab", "B", "C"}},
        {"A",
         37,
         true,
         {"A#", "B#", "C##", "D#", "E#", "F##", "G##", "A#", "B#", "C##", "D#", "E#", "F##", "G##", "A#"}},
        {"G",
         45,
         false,
         {"Gb", "Ab", "Bbb", "Cb", "Db", "Ebb", "F", "Gb", "Ab", "Bbb", "Cb", "Db", "Ebb", "F", "Gb"}},
        {"B",
         14,
         true,
         {"B", "C#", "D#", "E", "F#", "G#", "A#", "B", "C#", "D#", "E", "F#", "G#", "A#", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        const auto scale = buildChordScale(c.key, QLatin1Char(c.root[0]), c.major);
        EXPECT_EQ(names(scale), c.want);
        EXPECT_EQ(scale[0].key, c.key);
        EXPECT_EQ(scale[14].key, c.key + 24);
        EXPECT_EQ(scale[6].key, c.key + 11);
        EXPECT_EQ(scale[2].key, c.key + (c.major ? 4 : 3));
    }
}

TEST_F(ChordBuilderTest, LoweringAndRaisingFollowTheSpellingPolicy) {
    struct Case {
        const char* from;
        bool lower;
        const char* to;
        int letterSteps;
    };
    const Case cases[] = {
        {"B", true, "Bb", 0},   {"F#", true, "F", 0},   {"G##", true, "G#", 0},  {"Ab", true, "G", -1},
        {"Cb", true, "Bb", -1}, {"Fb", true, "Eb", -1}, {"Db", true, "C", -1},   {"Bb", true, "A", -1},
        {"G", false, "G#", 0},  {"Bb", false, "B", 0},  {"Bbb", false, "Bb", 0}, {"G#", false, "A", 1},
        {"B#", false, "C#", 1}, {"E#", false, "F#", 1}, {"C#", false, "D", 1},   {"F#", false, "G", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const QString name = QString::fromLatin1(c.from);
        const int key = 36 + kNaturalPitch[std::size_t(letterIndexOf(name.front()))] + int(name.count('#')) -
                        int(name.count('b'));
        const SpelledNote from{static_cast<KeyIndex>(key), name};
        const ToneChange change = c.lower ? lowerTone(from) : raiseTone(from);
        EXPECT_EQ(change.note.name, QString::fromLatin1(c.to));
        EXPECT_EQ(change.note.key, c.lower ? key - 1 : key + 1);
        EXPECT_EQ(change.letterSteps, c.letterSteps);
    }
}

// Root position of every type and extension, spelled and keyed.
TEST_F(ChordBuilderTest, EveryChordTypeIsSpelledByTheTableAndItsAlterations) {
    struct Case {
        const char* root;
        KeyIndex key;
        int type;
        int item;
        QStringList want;
        std::vector<int> keys; // empty: not checked
    };
    const Case cases[] = {
        {"C", 39, kMajor, 0, {"C", "E", "G"}, {39, 43, 46}},
        {"C", 39, kMinor, 0, {"C", "Eb", "G"}, {39, 42, 46}},
        {"C", 39, kDom7, 0, {"C", "E", "G", "Bb"}, {39, 43, 46, 49}},
        {"C", 39, kMinor7, 0, {"C", "Eb", "G", "Bb"}, {39, 42, 46, 49}},
        {"C", 39, kMaj7, 0, {"C", "E", "G", "B"}, {39, 43, 46, 50}},
        {"C", 39, kSixth, 0, {"C", "E", "G", "A"}, {39, 43, 46, 48}},
        {"C", 39, kDim7, 0, {"C", "Eb", "Gb", "A"}, {39, 42, 45, 48}},
        {"C", 39, kMinor7Flat5, 0, {"C", "Eb", "Gb", "Bb"}, {39, 42, 45, 49}},
        {"C", 39, kAug, 0, {"C", "E", "G#"}, {39, 43, 47}},
        {"C", 39, kDim, 0, {"C", "Eb", "Gb"}, {39, 42, 45}},
        {"E", 43, kAug, 0, {"E", "G#", "B#"}, {43, 47, 51}},
        {"Bb", 37, kMinor7, 0, {"Bb", "Db", "F", "Ab"}, {37, 40, 44, 47}},
        {"A#", 37, kMaj7, 0, {"A#", "C##", "E#", "G##"}, {37, 41, 44, 48}},
        {"F#", 45, kDim7, 0, {"F#", "A", "C", "Eb"}, {45, 48, 51, 54}},
        {"Ab", 35, kMinor, 0, {"Ab", "Cb", "Eb"}, {35, 38, 42}},
        {"Eb", 42, kMinor7, 0, {"Eb", "Gb", "Bb", "Db"}, {}},
        {"Db", 40, kDim, 0, {"Db", "Fb", "G"}, {}},
        {"Gb", 45, kMinor7Flat5, 0, {"Gb", "Bbb", "C", "Fb"}, {45, 48, 51, 55}},
        {"G", 46, kDom7, 0, {"G", "B", "D", "F"}, {}},
        // Extensions: the ninth chord lists the ninth second, at scale index 8.
        {"C", 39, kMajor, 1, {"C", "E", "G", "A"}, {}},
        {"C", 39, kMajor, 2, {"C", "D", "E", "G"}, {39, 53, 43, 46}},
        {"C", 39, kMajor, 3, {"C", "E", "G", "F"}, {39, 43, 46, 56}},
        {"C", 39, kMajor, 4, {"C", "E", "G", "Ab"}, {}},
        {"C", 39, kMajor, 5, {"C", "Db", "E", "G"}, {39, 52, 43, 46}},
        {"C", 39, kMajor, 6, {"C", "E", "G", "F#"}, {}},
        {"C", 39, kMajor, 7, {"C", "E", "Gb"}, {}},
        {"C", 39, kMajor, 8, {"C", "E", "G#"}, {}},
        // Minor with an extension is the major scale with its third lowered.
        {"C", 39, kMinor, 1, {"C", "Eb", "G", "A"}, {}},
        {"C", 39, kMinor, 2, {"C", "D", "Eb", "G"}, {}},
        {"A", 36, kMinor, 8, {"A", "C", "E#"}, {}},
    };
    for (const Case& c : cases) {
        const ChordLayout layout = layoutOf(QString::fromLatin1(c.root), c.key, c.type, c.item);
        SCOPED_TRACE(QString::fromLatin1(c.root).toStdString() + " type " + std::to_string(c.type) +
                     " item " + std::to_string(c.item));
        EXPECT_EQ(inversionNames(layout, 0), c.want);
        EXPECT_EQ(layout.lastIndex, int(c.want.size()) - 1);
        if (!c.keys.empty()) {
            std::vector<int> keys;
            for (const SpelledNote& n : inversionNotes(layout, 0))
                keys.push_back(n.key);
            EXPECT_EQ(keys, c.keys);
        }
    }
}

TEST_F(ChordBuilderTest, InversionsTakeTheirScaleIndexesFromTheToneOrder) {
    const ChordLayout c7 = layoutOf(QStringLiteral("C"), 39, kDom7);
    EXPECT_EQ(inversionNames(c7, 1), (QStringList{"E", "G", "Bb", "C"}));
    EXPECT_EQ(inversionNames(c7, 2), (QStringList{"G", "Bb", "C", "E"}));
    EXPECT_EQ(inversionNames(c7, 3), (QStringList{"Bb", "C", "E", "G"}));
    EXPECT_EQ(c7.notes.size(), 16u);

    const ChordLayout f = layoutOf(QStringLiteral("F"), 44, kMajor);
    EXPECT_EQ(inversionNames(f, 1), (QStringList{"A", "C", "F"}));
    EXPECT_EQ(inversionNames(f, 2), (QStringList{"C", "F", "A"}));
    EXPECT_EQ(f.notes.size(), 9u);
    EXPECT_EQ(inversionNotes(f, 2).back().key, 44 + 16); // A5: scale index 9

    // Ninth and eleventh "inversions" are the table's, not true inversions.
    const ChordLayout c9 = layoutOf(QStringLiteral("C"), 39, kMajor, 2);
    EXPECT_EQ(inversionNames(c9, 1), (QStringList{"D", "E", "G", "C"}));
    const ChordLayout c11 = layoutOf(QStringLiteral("C"), 39, kMajor, 3);
    EXPECT_EQ(inversionNames(c11, 1), (QStringList{"E", "F", "G", "C"}));
    EXPECT_EQ(inversionNames(c11, 3), (QStringList{"G", "C", "E", "F"}));
}

TEST_F(ChordBuilderTest, RootsSoundInTheClefsOctaveAndAreWrittenOnTheirLetter) {
    struct Case {
        const char* symbol;
        KeyIndex anyKey;
        Clef clef;
        KeyIndex rootKey;
        int baseY;
    };
    const Case cases[] = {
        {"A", 12, Clef::Treble, 36, 285},  {"Ab", 47, Clef::Treble, 35, 285},
        {"G#", 11, Clef::Treble, 47, 195}, {"Bb", 37, Clef::Treble, 37, 270},
        {"C", 3, Clef::Treble, 39, 255},   {"Gb", 45, Clef::Treble, 45, 195},
        {"C", 39, Clef::Bass, 15, 285},    {"G", 46, Clef::Bass, 22, 225},
        {"A", 36, Clef::Bass, 12, 210},    {"Bb", 37, Clef::Bass, 13, 195},
        {"B", 38, Clef::Bass, 14, 195},    {"Ab", 35, Clef::Bass, 23, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + (c.clef == Clef::Bass ? " bass" : " treble"));
        const ChordLayout layout = layoutChord({c.anyKey, c.clef, QString::fromLatin1(c.symbol), kMajor, 0});
        EXPECT_EQ(layout.rootKey, c.rootKey);
        EXPECT_EQ(layout.baseY, c.baseY);
        EXPECT_EQ(layout.notes[std::size_t(layout.lastIndex)].note.key, c.rootKey);
        EXPECT_EQ(layout.notes[std::size_t(layout.lastIndex)].y, c.baseY);
    }
}

TEST_F(ChordBuilderTest, ThreeNoteChordsStandInThreeBarsWithNoHeadDisplaced) {
    const ChordLayout layout = layoutOf(QStringLiteral("C"), 39, kMajor);
    EXPECT_EQ(layout.barLines, (std::vector<int>{155, 284, 413}));
    for (const ChordNoteLayout& n : layout.notes) {
        EXPECT_FALSE(n.displaced);
        EXPECT_EQ(n.x, 124 + 129 * n.inversion);
    }
    EXPECT_EQ(layout.notes[0].y, 195); // G4 first
    EXPECT_EQ(layout.notes[2].y, 255); // C4 last
}

TEST_F(ChordBuilderTest, TheUpperHeadOfASecondMovesRightAndWidensTheBar) {
    const ChordLayout c7 = layoutOf(QStringLiteral("C"), 39, kDom7);
    // Root position C E G Bb: no seconds. First inversion drawn C5, Bb4, G4, E4.
    struct Head {
        const char* name;
        int x, y;
        bool displaced;
    };
    // Four inversions with seconds are drawn closer together so the last fits before the staff's end.
    const Head want[] = {
        {"Bb", 118, 165, false}, {"G", 118, 195, false},  {"E", 118, 225, false},  {"C", 118, 255, false},
        {"C", 281, 150, true},   {"Bb", 241, 165, false}, {"G", 241, 195, false},  {"E", 241, 225, false},
        {"E", 404, 120, false},  {"C", 444, 150, true},   {"Bb", 404, 165, false}, {"G", 404, 195, false},
    };
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c7.notes[i].note.name, QString::fromLatin1(want[i].name));
        EXPECT_EQ(c7.notes[i].x, want[i].x);
        EXPECT_EQ(c7.notes[i].y, want[i].y);
        EXPECT_EQ(c7.notes[i].displaced, want[i].displaced);
    }
    EXPECT_EQ(c7.barLines, (std::vector<int>{149, 312, 475, 638}));

    // Runs of seconds alternate from the bottom up; the input order does not matter.
    struct Case {
        std::vector<int> ys;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {{150, 165}, {1, 0}},
        {{165, 150}, {0, 1}},
        {{135, 150, 165}, {0, 1, 0}},
        {{120, 135, 150, 165}, {1, 0, 1, 0}},
        {{90, 120, 135, 165}, {0, 1, 0, 0}},
        {{120, 150, 180}, {0, 0, 0}},
        // Two notes on one step and a third a second above: three columns.
        {{150, 165, 165}, {2, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headColumns(c.ys), c.columns);
}

TEST_F(ChordBuilderTest, AccidentalsShareAColumnOnlyWhenFarApart) {
    struct Case {
        std::vector<int> ys, signs, columns;
    };
    const Case cases[] = {
        // Top nearest the chord, then the bottom, then inwards.
        {{105, 150, 165, 195}, {1, 0, 1, 1}, {0, -1, 1, 0}},
        // A second's two signs never share a column; a sixth apart they do.
        {{150, 165}, {1, 1}, {0, 1}},
        {{120, 195}, {1, 1}, {0, 0}},
        // A double flat takes two columns.
        {{120, 150, 165}, {1, 2, 1}, {0, 1, 0}},
        {{135, 165, 195, 225}, {1, 1, 1, 1}, {0, 1, 2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accidentalColumns(c.ys, c.signs), c.columns);
}

// Every chord the windows can show, in both clefs: no two accidentals collide, no two heads
// overlap, nothing reaches the clef, the bar line before it, the right edge or a caption.
TEST_F(ChordBuilderTest, NoChordCollidesWithItselfTheStaffEndsOrTheCaptions) {
    constexpr int kGlyphWidth = 15, kGlyphClearance = 45, kHeadRx = 26, kHeadRy = 13;
    std::vector<QRect> captions;
    for (int i = 0; i < 4; ++i)
        captions.push_back(chordCaptionRect(i));
    for (Clef clef : {Clef::Treble, Clef::Bass})
        for (bool natural : {true, false})
            for (int letter = 0; letter < 7; ++letter)
                for (int type = 0; type < kChordTypeCount; ++type)
                    for (int item = 0; item < kExtensionItemCount; ++item) {
                        if (item > 0 && !hasExtension(type, item)) continue;
                        const SpelledNote root = randomChordRoot(letter, natural);
                        const QString symbol = root.name + chordSuffix(type, extensionText(item));
                        const ChordLayout layout = layoutChord({root.key, clef, symbol, type, item});
                        SCOPED_TRACE((symbol + (clef == Clef::Bass ? " bass" : " treble")).toStdString());
                        for (const ChordNoteLayout& a : layout.notes) {
                            const int left = a.inversion == 0 ? 52 : layout.barLines[std::size_t(a.inversion - 1)] + 4;
                            for (int column : a.accidentalColumns)
                                EXPECT_GE(column - 22, left) << a.note.name.toStdString();
                            EXPECT_LE(a.x + kHeadRx, 639);
                            const QRect head(a.x - kHeadRx, a.y - kHeadRy, 2 * kHeadRx, 2 * kHeadRy);
                            for (const QRect& caption : captions)
                                EXPECT_FALSE(caption.intersects(head)) << a.note.name.toStdString();
                            for (const ChordNoteLayout& b : layout.notes) {
                                if (&a == &b || a.inversion != b.inversion) continue;
                                if (a.x == b.x) {
                                    EXPECT_GE(std::abs(a.y - b.y), 30);
                                }
                                for (int ca : a.accidentalColumns)
                                    for (int cb : b.accidentalColumns)
                                        if (std::abs(ca - cb) < kGlyphWidth) {
                                            EXPECT_GE(std::abs(a.y - b.y), kGlyphClearance)
                                                << a.note.name.toStdString() << " " << b.note.name.toStdString();
                                        }
                            }
                        }
                        EXPECT_LE(layout.barLines.back(), 639);
                    }
}

TEST_F(ChordBuilderTest, NinthsAndEleventhsNameTheirAddedToneInTheMessage) {
    struct Case {
        int type, item;
        bool message;
        const char* tone;
    };
    const Case cases[] = {
        {kMajor, 2, true, "D"}, {kMajor, 5, true, "Db"}, {kMajor, 3, true, "F"},   {kMajor, 6, true, "F#"},
        {kMinor, 2, true, "D"}, {kMajor, 1, false, "A"}, {kMajor, 4, false, "Ab"}, {kMajor, 8, false, "G#"},
        {kMajor, 0, false, ""}, {kDom7, 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.item);
        const ChordLayout layout = layoutOf(QStringLiteral("C"), 39, c.type, c.item);
        EXPECT_EQ(layout.notTrueInversions, c.message);
        EXPECT_EQ(layout.extensionTone, QString::fromLatin1(c.tone));
    }
    EXPECT_EQ(
        notTrueInversionMessage(QStringLiteral("D")),
        QStringLiteral("Chords with a 9th or 11th not in true inverted order. Play \"D\" where desired. "
                       "Assumes inclusion of 7th and or 9th, 5th is optional."));
}

TEST_F(ChordBuilderTest, SymbolsCarryTheSuffixAndTheExtensionWithItsTrailingSpace) {
    EXPECT_EQ(extensionItemText(0), QStringLiteral("none"));
    EXPECT_EQ(extensionItemText(1), QStringLiteral(" 6 "));
    EXPECT_EQ(extensionItemText(3), QStringLiteral(" 11 "));
    EXPECT_EQ(extensionItemText(6), QStringLiteral(" 11+"));
    EXPECT_EQ(extensionItemText(7), QStringLiteral(" 5-"));
    const QStringList suffixes{"", "m", "7", "m7", "maj7", "6", "dim7", "m7b5", "aug", "dim"};
    const QStringList captions{"Major", "Minor", "dom 7", "m7", "maj 7", "6", "dim7", "m7b5", "aug", "dim"};
    for (int t = 0; t < kChordTypeCount; ++t) {
        EXPECT_EQ(chordSuffix(t, QString()), suffixes[t]);
        EXPECT_EQ(chordTypeCaption(t), captions[t]);
        // Only Major and Minor take the extension.
        EXPECT_EQ(chordSuffix(t, QStringLiteral("9-")), t == kMajor   ? QStringLiteral("9-")
                                                        : t == kMinor ? QStringLiteral("m9-")
                                                                      : suffixes[t]);
    }
    EXPECT_EQ(QStringLiteral("C") + chordSuffix(kMajor, extensionText(5)), QStringLiteral("C9-"));
    EXPECT_EQ(QStringLiteral("C") + chordSuffix(kMajor, extensionText(1)), QStringLiteral("C6 "));
    EXPECT_EQ(chordNoteCount(kDom7, 2), 4);
    EXPECT_EQ(chordNoteCount(kAug, 2), 3);
    EXPECT_EQ(chordNoteCount(kMinor, 7), 3);
    EXPECT_EQ(chordNoteCount(kMinor, 3), 4);
}

TEST_F(ChordBuilderTest, KeyPositionsAreThoseOfThePositionKeyboard) {
    for (Clef clef : {Clef::Treble, Clef::Bass}) {
        const KeyboardLayout layout = positionKeyboardLayout(clef, true, false);
        for (const KeyboardKey& k : layout.keys) {
            SCOPED_TRACE(k.key);
            EXPECT_EQ(chordKeyPosition(k.key, clef), k.index);
        }
    }
}

TEST_F(ChordBuilderTest, PaintingRecordsEveryNoteInDrawingOrder) {
    Canvas canvas;
    const ChordLayout layout = layoutOf(QStringLiteral("C"), 39, kDim7);
    paintChord(canvas, layout, Clef::Treble, false);
    const ChordRecord& record = chordRecordOf(Clef::Treble);
    for (std::size_t i = 0; i < layout.notes.size(); ++i) {
        EXPECT_EQ(record.chordKeys[i], layout.notes[i].note.key);
        EXPECT_EQ(record.chordNames[i], layout.notes[i].note.name);
    }
    EXPECT_EQ(record.chordNames[0], QStringLiteral("A"));
    EXPECT_EQ(record.chordKeys[3], 39);
    EXPECT_TRUE(chordRecordOf(Clef::Bass).chordNames[0].isEmpty());

    int heads = 0, bars = 0;
    for (const Primitive& p : canvas.primitives()) {
        if (p.kind == Primitive::Kind::Ellipse && p.radius == 26) ++heads;
        if (p.kind == Primitive::Kind::Line && p.x1 == p.x2 && p.y1 == 105 && p.y2 == 225) ++bars;
    }
    EXPECT_EQ(heads, 16);
    EXPECT_EQ(bars, 4);
}

TEST_F(ChordBuilderTest, ButtonSymbolsUseSharpsForCAndFAndFlatsElsewhere) {
    QStringList flats, naturals;
    for (int i = 0; i < 7; ++i) {
        flats << chordButtonSymbol(i, true, kMinor7, QString());
        naturals << chordButtonSymbol(i, false, kMajor, QStringLiteral("6 "));
    }
    EXPECT_EQ(flats, (QStringList{"Abm7", "Bbm7", "C#m7", "Dbm7", "Ebm7", "F#m7", "Gbm7"}));
    EXPECT_EQ(naturals, (QStringList{"A6 ", "B6 ", "C6 ", "D6 ", "E6 ", "F6 ", "G6 "}));
}

TEST_F(ChordBuilderTest, RandomChordsNeverRepeatALetterAndRememberTheRoot) {
    random().seed(5);
    ChordControls none; // no window: nothing is drawn, the record is kept
    std::set<int> letters;
    QString previous;
    for (int i = 0; i < 60; ++i) {
        chooseRandomChord(none, Clef::Bass, kDom7);
        const ChordRecord& record = chordRecordOf(Clef::Bass);
        ASSERT_TRUE(record.symbol.endsWith(QLatin1String("7")));
        EXPECT_NE(record.symbol.left(1), previous);
        previous = record.symbol.left(1);
        const int a = letterIndexOf(record.symbol.front());
        letters.insert(a);
        const SpelledNote root = randomChordRoot(a, true);
        EXPECT_EQ(record.rootKey, root.key - (a <= 1 ? 12 : 24));
    }
    EXPECT_EQ(letters.size(), 7u);

    struct Root {
        int letter;
        bool natural;
        const char* name;
        int key;
    };
    for (const Root& r : {Root{0, true, "A", 36}, Root{6, true, "G", 46}, Root{0, false, "Ab", 35},
                          Root{2, false, "C#", 40}, Root{3, false, "Db", 40}, Root{6, false, "Gb", 45}}) {
        const SpelledNote root = randomChordRoot(r.letter, r.natural);
        EXPECT_EQ(root.name, QString::fromLatin1(r.name));
        EXPECT_EQ(root.key, r.key);
    }
}

} // namespace
} // namespace tonmarra
