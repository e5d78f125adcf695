#include "games/piano_key_rules.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <set>

namespace tonmarra {
namespace {

TEST(PianoKeyRules, KeysSoundTheirNotes) {
    const std::pair<int, int> keys[] = {{0, 32},  {1, 34},  {2, 36},  {4, 39},  {6, 43},  {7, 44}, {20, 67},
                                        {21, 33}, {22, 35}, {23, 37}, {24, 40}, {25, 42}, {35, 66}};
    for (auto [k, sound] : keys)
        EXPECT_EQ(pianoKeySound(k), sound) << "key " << k;
    // Every key sounds a different note, the white ones white and the black ones black.
    std::set<int> sounds;
    for (int k = 0; k < kPianoKeys; ++k) {
        sounds.insert(pianoKeySound(k));
        EXPECT_EQ(isWhiteKey(pianoKeySound(k)), !isBlackPianoKey(k)) << k;
    }
    EXPECT_EQ(sounds.size(), std::size_t(kPianoKeys));
}

TEST(PianoKeyRules, AnswersFollowTheNamesAndTheForcing) {
    struct Case {
        int key;
        const char* answer;
        const char* forced;
        bool accepted;
    };
    const Case cases[] = {
        {0, "F", "", true},    {0, "E#", "", true},    {0, "F", "#", false},   {0, "E#", "#", true},
        {0, "F", "b", true},   {1, "G", "", true},     {1, "G", "#", true},    {3, "Cb", "", true},
        {3, "B", "b", false},  {4, "B#", "", true},    {4, "C", "#", false},   {6, "Fb", "b", true},
        {21, "F#", "", true},  {21, "Gb", "", true},   {21, "F#", "b", false}, {21, "Gb", "b", true},
        {24, "C#", "#", true}, {24, "Db", "#", false}, {25, "Eb", "", true},   {2, "B", "", false},
        {2, "Ab", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pianoAnswerAccepted(c.key, QString::fromLatin1(c.answer), QString::fromLatin1(c.forced)),
                  c.accepted)
            << "key " << c.key << " answered " << c.answer << " forced '" << c.forced << "'";
}

TEST(PianoKeyRules, RunsNeverRepeatAKeyAndNaturalsStayWhite) {
    Random r;
    r.seed(8);
    int previous = 0;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int k = choosePianoKey(previous, 0, r);
        ASSERT_NE(k, previous);
        ASSERT_LT(k, kPianoWhiteKeys);
        seen.insert(k);
        previous = k;
    }
    EXPECT_EQ(seen.size(), std::size_t(kPianoWhiteKeys));
    for (int i = 0; i < 2000; ++i) {
        const int k = choosePianoKey(previous, 3, r);
        ASSERT_NE(k, previous);
        ASSERT_LT(k, 35);
        seen.insert(k);
        previous = k;
    }
    EXPECT_EQ(seen.size(), 35u);
}

TEST(PianoKeyRules, ForcingFollowsNoteTypeLevelAndKey) {
    Random r;
    r.seed(3);
    // Black keys: flats force flat, sharps force sharp, a mix either.
    EXPECT_EQ(pianoForcing(21, 1, 0, r), QStringLiteral("b"));
    EXPECT_EQ(pianoForcing(21, 2, 0, r), QStringLiteral("#"));
    std::set<QString> mixed;
    for (int i = 0; i < 50; ++i)
        mixed.insert(pianoForcing(23, 3, 0, r));
    EXPECT_EQ(mixed, (std::set<QString>{QStringLiteral("#"), QStringLiteral("b")}));
    // Natural notes and the two lower levels never force a white key.
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(pianoForcing(21, 0, 3, r).isEmpty());
        EXPECT_TRUE(pianoForcing(4, 2, 1, r).isEmpty());
    }
    // Higher levels force the respelled white keys about one time in three, and only those.
    struct Case {
        int key, noteType;
        const char* force;
    };
    for (const Case& c : {Case{6, 1, "b"}, Case{0, 2, "#"}, Case{4, 2, "#"}, Case{4, 3, "#"}, Case{1, 3, ""},
                          Case{2, 2, ""}, Case{6, 2, ""}}) {
        int forced = 0;
        for (int i = 0; i < 300; ++i) {
            const QString f = pianoForcing(c.key, c.noteType, 3, r);
            if (f.isEmpty()) continue;
            EXPECT_EQ(f, QString::fromLatin1(c.force)) << c.key;
            ++forced;
        }
        if (*c.force)
            EXPECT_NEAR(forced, 100, 35) << c.key;
        else
            EXPECT_EQ(forced, 0) << c.key;
    }
}

} // namespace
} // namespace tonmarra
