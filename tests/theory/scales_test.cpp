#include "theory/scales.h"

#include "notation/pitch.h"
#include "settings/app_state.h"
#include "theory/key_signature.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace tonmarra {
namespace {

template <std::size_t N> std::vector<int> asVector(const std::array<int, N>& a) {
    return {a.begin(), a.end()};
}

// Pitch class (KeyIndex mod 12) of a natural letter: A 0, B 2, C 3, D 5, E 7, F 8, G 10.
int naturalClass(QChar letter) {
    constexpr int classes[] = {0, 2, 3, 5, 7, 8, 10};
    return classes[letterIndexOf(letter)];
}
int mod12(int v) {
    return ((v % 12) + 12) % 12;
}
// What a written mark does to a letter; ' ' keeps `otherwise` (the key signature's alteration).
int alteration(QChar mark, int otherwise) {
    switch (mark.toLatin1()) {
    case '#':
        return 1;
    case 'b':
        return -1;
    case 'n':
        return 0;
    case 'x':
        return 2;
    case '*':
        return 1; // natural then sharp: a sharp again
    default:
        return otherwise;
    }
}
int signatureAlteration(const QString& name, QChar letter) {
    for (const KeySignatureMark& m : keySignatureMarks(name))
        if (m.letter == letter) return m.sharp ? 1 : -1;
    return 0;
}

class Scales : public ::testing::Test {
protected:
    void SetUp() override { resetAppState(); }
    void TearDown() override {
        resetAppState();
        applyNoteLanguage();
    }
};

TEST_F(Scales, NotesOfARunUpAndDown) {
    struct Case {
        const char* name;
        bool left;
        std::vector<int> up, down;
    };
    const Case cases[] = {
        {"C",
         false,
         {39, 41, 43, 44, 46, 48, 50, 51, 53, 55, 56, 58, 60, 62, 63},
         {62, 60, 58, 56, 55, 53, 51, 50, 48, 46, 44, 43, 41, 39}},
        // The melodic minor comes down as the natural minor.
        {"A mM",
         false,
         {36, 38, 39, 41, 43, 45, 47, 48, 50, 51, 53, 55, 57, 59, 60},
         {58, 56, 55, 53, 51, 50, 48, 46, 44, 43, 41, 39, 38, 36}},
        {"C m",
         false,
         {39, 41, 42, 44, 46, 47, 50, 51, 53, 54, 56, 58, 59, 62, 63},
         {62, 59, 58, 56, 54, 53, 51, 50, 47, 46, 44, 42, 41, 39}},
        {"Bb",
         false,
         {37, 39, 41, 42, 44, 46, 48, 49, 51, 53, 54, 56, 58, 60, 61},
         {60, 58, 56, 54, 53, 51, 49, 48, 46, 44, 42, 41, 39, 37}},
        {"F#m",
         true,
         {33, 35, 36, 38, 40, 41, 44, 45, 47, 48, 50, 52, 53, 56, 57},
         {56, 53, 52, 50, 48, 47, 45, 44, 41, 40, 38, 36, 35, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const ScaleNotes notes = scaleNotes(scaleTypeOf(name), scaleStart(c.left, name).key, name);
        EXPECT_EQ(asVector(notes.ascending), c.up);
        EXPECT_EQ(asVector(notes.descending), c.down);
    }
}

TEST_F(Scales, StartKeysAndRowsByLetterAndAccidental) {
    struct Case {
        const char* name;
        bool left;
        int key, row, firstNote;
    };
    const Case cases[] = {
        {"A", false, 36, 18, 36},  {"Bb", false, 38, 17, 37}, {"C#", false, 39, 16, 40},
        {"F", false, 32, 20, 32},  {"G", false, 34, 19, 34},  {"G", true, 34, 14, 34},
        {"A m", true, 24, 20, 24}, {"Ab", true, 24, 20, 23},  {"E mM", true, 31, 16, 31},
        {"D#m", true, 29, 17, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(scaleStart(c.left, name), (ScaleStart{c.key, c.row}));
        EXPECT_EQ(scaleNotes(scaleTypeOf(name), c.key, name).ascending[0], c.firstNote);
    }
}

TEST_F(Scales, TypeComesFromTheNamesLastCharacter) {
    EXPECT_EQ(scaleTypeOf(QStringLiteral("Ab")), ScaleType::Major);
    EXPECT_EQ(scaleTypeOf(QStringLiteral("Bb")), ScaleType::Major);
    EXPECT_EQ(scaleTypeOf(QStringLiteral("Bbm")), ScaleType::MinorHarmonic);
    EXPECT_EQ(scaleTypeOf(QStringLiteral("C m")), ScaleType::MinorHarmonic);
    EXPECT_EQ(scaleTypeOf(QStringLiteral("BbmM")), ScaleType::MinorMelodic);
}

// The notes, the letters and the marks are separate tables; every one of the 38 scales must spell
// exactly the keys it sounds, written plain and written against its key signature.
TEST_F(Scales, LettersAndMarksSpellTheNotesOfEveryScale) {
    for (const QString& name : scaleNames()) {
        SCOPED_TRACE(name.toStdString());
        const ScaleType type = scaleTypeOf(name);
        const ScaleNotes notes = scaleNotes(type, scaleStart(false, name).key, name);
        const ScaleLetters letters = scaleLetters(name);
        const ScaleAccidentals marks = scaleAccidentals(name);
        const ScaleMarks* withSignature = type == ScaleType::MinorHarmonic  ? &marks.harmonic
                                          : type == ScaleType::MinorMelodic ? &marks.melodic
                                                                            : nullptr;
        for (int i = 0; i < kUpLength; ++i) {
            SCOPED_TRACE(i);
            const QChar letter = letters.ascending[std::size_t(i)];
            const int key = mod12(notes.ascending[std::size_t(i)]);
            EXPECT_EQ(mod12(naturalClass(letter) + alteration(marks.plain.up[std::size_t(i)], 0)), key);
            const QChar sig = withSignature ? withSignature->up[std::size_t(i)] : QChar(' ');
            EXPECT_EQ(mod12(naturalClass(letter) + alteration(sig, signatureAlteration(name, letter))), key);
        }
        for (int j = 0; j < kDownLength; ++j) {
            SCOPED_TRACE(100 + j);
            const QChar letter = letters.descending[std::size_t(j)];
            const int key = mod12(notes.descending[std::size_t(j)]);
            EXPECT_EQ(mod12(naturalClass(letter) + alteration(marks.plain.down[std::size_t(j)], 0)), key);
            const QChar sig = withSignature ? withSignature->down[std::size_t(j)] : QChar(' ');
            EXPECT_EQ(mod12(naturalClass(letter) + alteration(sig, signatureAlteration(name, letter))), key);
        }
    }
}

TEST_F(Scales, MarksOfTheTrickySevenths) {
    // D# melodic minor: C double sharp going up; with the signature, natural-then-sharp coming down.
    const ScaleAccidentals dis = scaleAccidentals(QStringLiteral("D#mM"));
    EXPECT_EQ(dis.plain.up[6], QChar('x'));
    EXPECT_EQ(dis.plain.up[13], QChar('x'));
    EXPECT_EQ(dis.melodic.down[0], QChar('*'));
    EXPECT_EQ(dis.melodic.down[7], QChar('*'));
    EXPECT_EQ(dis.melodic.down[1], QChar('n'));

    // C melodic minor coming down without a signature: E, A and B flat, nothing else.
    const ScaleAccidentals c = scaleAccidentals(QStringLiteral("C mM"));
    const ScaleLetters letters = scaleLetters(QStringLiteral("C mM"));
    for (int j = 0; j < kDownLength; ++j) {
        const QChar l = letters.descending[std::size_t(j)];
        const bool flat = l == QChar('E') || l == QChar('A') || l == QChar('B');
        EXPECT_EQ(c.plain.down[std::size_t(j)], flat ? QChar('b') : QChar(' ')) << j;
    }

    // Lists a scale has no column for stay blank; an unknown name is blank throughout.
    for (const char* name : {"C#", "Bbm", "Nonsense"}) {
        const ScaleAccidentals m = scaleAccidentals(QString::fromLatin1(name));
        for (QChar ch : m.melodic.up)
            EXPECT_EQ(ch, QChar(' ')) << name;
    }
    for (QChar ch : scaleAccidentals(QStringLiteral("X")).plain.down)
        EXPECT_EQ(ch, QChar(' '));
}

TEST_F(Scales, LettersCycleFromTheTonicAndComeBackDown) {
    const ScaleLetters l = scaleLetters(QStringLiteral("A mM"));
    EXPECT_EQ(QString(l.ascending.data(), kUpLength), QStringLiteral("ABCDEFGABCDEFGA"));
    EXPECT_EQ(QString(l.descending.data(), kDownLength), QStringLiteral("GFEDCBAGFEDCBA"));
    const ScaleLetters g = scaleLetters(QStringLiteral("G#m"));
    EXPECT_EQ(QString(g.ascending.data(), kUpLength), QStringLiteral("GABCDEFGABCDEFG"));
}

TEST_F(Scales, FingeringUpAndReadBackwardsDown) {
    struct Case {
        const char* name;
        bool left;
        std::vector<int> up, down;
    };
    const Case cases[] = {
        {"A mM",
         false,
         {1, 2, 3, 1, 2, 3, 4, 1, 2, 3, 1, 2, 3, 4, 5},
         {4, 3, 2, 1, 3, 2, 1, 4, 3, 2, 1, 3, 2, 1}},
        {"Bbm",
         false,
         {4, 1, 2, 3, 1, 2, 3, 4, 1, 2, 3, 1, 2, 3, 4},
         {3, 2, 1, 3, 2, 1, 4, 3, 2, 1, 3, 2, 1, 4}},
        {"C#mM",
         true,
         {3, 2, 1, 4, 3, 2, 1, 3, 2, 1, 4, 3, 2, 1, 3},
         {1, 2, 3, 4, 1, 2, 3, 1, 2, 3, 4, 1, 2, 3}},
        {"Gb",
         true,
         {4, 3, 2, 1, 3, 2, 1, 4, 3, 2, 1, 3, 2, 1, 4},
         {1, 2, 3, 1, 2, 3, 4, 1, 2, 3, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScaleFingering f = scaleFingering(c.left, QString::fromLatin1(c.name));
        EXPECT_EQ(f.ascending, c.up);
        EXPECT_EQ(f.descending, c.down);
    }
    EXPECT_TRUE(scaleFingering(false, QStringLiteral("H")).ascending.empty());
    EXPECT_TRUE(scaleFingering(true, QString()).descending.empty());
}

// Every scale has a fingering for each hand, and the thumb never lands on a black key, going up
// or coming down (melodic minors come down by other keys than they go up).
TEST_F(Scales, EveryFingeringKeepsTheThumbOnWhiteKeys) {
    for (bool left : {false, true})
        for (const QString& name : scaleNames()) {
            SCOPED_TRACE((name + (left ? " left" : " right")).toStdString());
            const ScaleFingering f = scaleFingering(left, name);
            ASSERT_EQ(f.ascending.size(), std::size_t(kUpLength));
            ASSERT_EQ(f.descending.size(), std::size_t(kDownLength));
            const ScaleNotes notes = scaleNotes(scaleTypeOf(name), scaleStart(left, name).key, name);
            for (int i = 0; i < kUpLength; ++i) {
                if (f.ascending[std::size_t(i)] == 1) {
                    EXPECT_TRUE(isWhiteKey(notes.ascending[std::size_t(i)])) << "up, note " << i;
                }
            }
            for (int i = 0; i < kDownLength; ++i) {
                if (f.descending[std::size_t(i)] == 1) {
                    EXPECT_TRUE(isWhiteKey(notes.descending[std::size_t(i)])) << "down, note " << i;
                }
            }
        }
}

TEST_F(Scales, TypeCaptionsPerLetterAndLanguage) {
    struct Case {
        int language, letter, type;
        const char* caption;
    };
    const Case cases[] = {
        {0, 0, 0, "A Major"},
        {0, 0, 3, "Ab Major"},
        {0, 0, 4, ""},
        {0, 4, 5, ""},
        {0, 1, 4, "Bb Minor Harmonic"},
        {0, 2, 5, "C# Minor Melodic"},
        {0, 3, 3, "Db Major"},
        {0, 3, 4, "D# Minor Harmonic"},
        {0, 6, 3, "Gb Major"},
        {1, 2, 3, "C# / Do# Major"},
        {1, 2, 1, "C / Do Minor Harmonic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        appState().note_name_language = std::int16_t(c.language);
        applyNoteLanguage();
        EXPECT_EQ(scaleTypeCaption(c.letter, c.type), QString::fromLatin1(c.caption));
    }
    appState().note_name_language = 1;
    applyNoteLanguage();
    EXPECT_EQ(scaleLetterCaption(0), QStringLiteral("A / La"));
    appState().note_name_language = 0;
    applyNoteLanguage();
    EXPECT_EQ(scaleLetterCaption(6), QStringLiteral("G"));
}

// The menu's captions name each of the 38 scales once, with letters whatever the language.
TEST_F(Scales, CaptionsNameEveryScaleOnce) {
    for (int language : {0, 1}) {
        appState().note_name_language = std::int16_t(language);
        applyNoteLanguage();
        std::multiset<QString> names;
        for (int letter = 0; letter < kScaleLetterCount; ++letter)
            for (int type = 0; type < kScaleTypeOptions; ++type) {
                const QString caption = scaleTypeCaption(letter, type);
                if (!caption.isEmpty()) names.insert(scaleNameOfCaption(caption));
            }
        EXPECT_EQ(names, std::multiset<QString>(scaleNames().begin(), scaleNames().end())) << language;
    }
    EXPECT_EQ(scaleNameOfCaption(QStringLiteral("C Major")), QStringLiteral("C"));
    EXPECT_EQ(scaleNameOfCaption(QStringLiteral("C Minor Melodic")), QStringLiteral("C mM"));
    EXPECT_EQ(scaleNameOfCaption(QStringLiteral("Bb / Sib Minor Harmonic")), QStringLiteral("Bbm"));
}

} // namespace
} // namespace tonmarra
