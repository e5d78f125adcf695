#include "notation/pitch.h"

#include "platform/clock.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "support/virtual_clock.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace tonmarra;

namespace {

class PitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        tonmarra::random().seed(20261211);
    }
    void TearDown() override { resetAppState(); }

    void setMode(int level, int noteType) {
        appState().user_level = static_cast<std::int16_t>(level);
        appState().note_type = static_cast<std::int16_t>(noteType);
    }
};

// The white key on which a returned name is written, from its sounding key and accidental.
int writtenKey(const NoteChoice& c) {
    const QString accidental = c.name.mid(1);
    if (accidental == u"#") return c.key - 1;
    if (accidental == u"b") return c.key + 1;
    return c.key;
}

} // namespace

TEST_F(PitchTest, WhiteAndBlackKeysFollowThePitchClassTable) {
    const std::set<int> blackClasses{1, 4, 6, 9, 11};
    for (int key = 0; key <= 87; ++key)
        EXPECT_EQ(isWhiteKey(key), !blackClasses.count(key % 12)) << key;
    EXPECT_TRUE(isWhiteKey(kMiddleC));
    EXPECT_EQ(letterOf(kMiddleC), u'C');
    EXPECT_EQ(letterOf(0), u'A');
    EXPECT_EQ(letterOf(87), u'C');
    EXPECT_EQ(octaveOf(kMiddleC), 4);
    EXPECT_EQ(octaveOf(38), 3); // B3 is just below middle C
}

TEST_F(PitchTest, NoteRangesPerLevelAndClef) {
    struct Row {
        int level;
        int trebleLow, trebleHigh, bassLow, bassHigh;
    };
    const Row rows[] = {{0, 39, 46, 27, 34}, {1, 39, 51, 27, 39}, {2, 39, 60, 19, 39}, {3, 32, 67, 12, 46}};
    for (const Row& r : rows) {
        appState().user_level = static_cast<std::int16_t>(r.level);
        EXPECT_EQ(noteRangeLow(Clef::Treble), r.trebleLow) << r.level;
        EXPECT_EQ(noteRangeHigh(Clef::Treble), r.trebleHigh) << r.level;
        EXPECT_EQ(noteRangeLow(Clef::Bass), r.bassLow) << r.level;
        EXPECT_EQ(noteRangeHigh(Clef::Bass), r.bassHigh) << r.level;
    }
    EXPECT_EQ(staffTopKey(Clef::Treble), 66);
    EXPECT_EQ(staffTopKey(Clef::Bass), 45);
}

TEST_F(PitchTest, DrillStaffYOfTheStaffLandmarks) {
    struct Row {
        Clef clef;
        int key;
        int y;
    };
    const Row rows[] = {
        {Clef::Treble, 67, 210},  // E6
        {Clef::Treble, 65, 420},  // D6
        {Clef::Treble, 56, 1470}, // F5, top line
        {Clef::Treble, 43, 3150}, // E4, bottom line
        {Clef::Treble, 39, 3570}, // C4, first ledger line below
        {Clef::Treble, 32, 4410}, // F3
        {Clef::Bass, 46, 210},    // G4
        {Clef::Bass, 39, 1050},   // C4, first ledger line above
        {Clef::Bass, 36, 1470},   // A3, top line
        {Clef::Bass, 22, 3150},   // G2, bottom line
        {Clef::Bass, 19, 3570},   // E2
        {Clef::Bass, 12, 4410},   // A1
    };
    for (const Row& r : rows)
        EXPECT_EQ(drillStaffY(r.key, r.clef), r.y) << r.key;

    // Neighbouring white keys are one step (210) apart from the highest written position down.
    for (const Clef clef : {Clef::Treble, Clef::Bass}) {
        int previous = -1;
        for (int key = staffTopKey(clef) + 1; key >= 0; --key) {
            if (!isWhiteKey(key)) continue;
            const int y = drillStaffY(key, clef);
            if (previous >= 0) {
                EXPECT_EQ(y - previous, 210) << key;
            }
            previous = y;
        }
    }
}

// Every level and note type: the written note lies in the range, the name, key and height agree,
// and the spelling obeys the note type.
TEST_F(PitchTest, ChooseNoteKeepsEveryRuleAtEveryLevelAndNoteType) {
    for (const Clef clef : {Clef::Treble, Clef::Bass}) {
        for (int level = 0; level <= 3; ++level) {
            for (int type = 0; type <= 3; ++type) {
                setMode(level, type);
                const int lo = noteRangeLow(clef);
                const int hi = noteRangeHigh(clef);
                std::set<QString> accidentals;
                for (int i = 0; i < 400; ++i) {
                    bool naturalsOnly = false;
                    const NoteChoice c = chooseNote(clef, naturalsOnly);
                    SCOPED_TRACE(testing::Message() << "level " << level << " type " << type << " key "
                                                    << c.key << " " << c.name.toStdString());
                    const int n = writtenKey(c);
                    ASSERT_TRUE(isWhiteKey(n));
                    ASSERT_GE(n, lo);
                    ASSERT_LE(n, hi);
                    EXPECT_EQ(c.name.front(), letterOf(n));
                    EXPECT_EQ(c.staffY, drillStaffY(n, clef));
                    EXPECT_LE(c.name.size(), 2);
                    const QString accidental = c.name.mid(1);
                    accidentals.insert(accidental);
                    EXPECT_EQ(naturalsOnly, type == 0);
                    if (type == 0) {
                        EXPECT_TRUE(accidental.isEmpty());
                    }
                    // Below Intermediate a white key is always written plainly.
                    if (level < 2) {
                        EXPECT_EQ(isWhiteKey(c.key), accidental.isEmpty());
                    }
                    if (type == 1 && c.key != staffTopKey(clef)) {
                        EXPECT_NE(accidental, u"#");
                    }
                    if (type == 2) {
                        EXPECT_NE(accidental, u"b");
                    }
                    if (c.key == staffTopKey(clef)) {
                        EXPECT_EQ(accidental, u"#");
                    }
                }
                if (type == 3) {
                    EXPECT_TRUE(accidentals.count(QStringLiteral("#")));
                    EXPECT_TRUE(accidentals.count(QStringLiteral("b")));
                }
            }
        }
    }
}

TEST_F(PitchTest, AboutOneCOrFInThreeIsRespelledWithFlatsFromIntermediate) {
    for (const int level : {2, 3}) {
        setMode(level, 1);
        int plain = 0;
        int respelled = 0;
        for (int i = 0; i < 12000; ++i) {
            bool naturalsOnly = false;
            const NoteChoice c = chooseNote(Clef::Treble, naturalsOnly);
            if (c.staffY == drillStaffY(32, Clef::Treble)) continue; // F3 is never respelled
            if (c.name == u"C" || c.name == u"F") ++plain;
            if (c.name == u"Cb" || c.name == u"Fb") {
                ++respelled;
                EXPECT_TRUE(isWhiteKey(c.key)); // Cb sounds B, Fb sounds E
                EXPECT_EQ(c.staffY, drillStaffY(c.key + 1, Clef::Treble));
            }
        }
        const double share = double(respelled) / (plain + respelled);
        EXPECT_GT(share, 0.28) << level;
        EXPECT_LT(share, 0.39) << level;
    }
}

TEST_F(PitchTest, SharpRespellingGivesBSharpAndESharp) {
    setMode(3, 2);
    std::set<QString> seen;
    for (int i = 0; i < 3000; ++i) {
        bool naturalsOnly = false;
        const NoteChoice c = chooseNote(Clef::Bass, naturalsOnly);
        if (c.name == u"B#" || c.name == u"E#") {
            seen.insert(c.name);
            EXPECT_EQ(c.staffY, drillStaffY(c.key - 1, Clef::Bass));
        }
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PitchTest, TheTrebleExtremesAreNeverRespelled) {
    for (const int type : {1, 2, 3}) {
        setMode(3, type);
        for (int i = 0; i < 300; ++i) {
            bool naturalsOnly = false;
            EXPECT_EQ(chooseNote(Clef::Treble, naturalsOnly, 67).name, u"E") << type;
            EXPECT_EQ(chooseNote(Clef::Treble, naturalsOnly, 32).name, u"F") << type;
        }
    }
}

TEST_F(PitchTest, TheKeyAboveTheStaffIsAlwaysASharp) {
    for (const int type : {1, 2, 3}) {
        setMode(3, type);
        for (int i = 0; i < 100; ++i) {
            bool naturalsOnly = false;
            const NoteChoice treble = chooseNote(Clef::Treble, naturalsOnly, 66);
            EXPECT_EQ(treble.name, u"D#");
            EXPECT_EQ(treble.key, 66);
            EXPECT_EQ(treble.staffY, 420);
            const NoteChoice bass = chooseNote(Clef::Bass, naturalsOnly, 45);
            EXPECT_EQ(bass.name, u"F#");
            EXPECT_EQ(bass.staffY, 420);
        }
    }
}

TEST_F(PitchTest, NaturalsOnlyFlagFromTheCallerKeepsBlackKeysOut) {
    setMode(3, 3);
    for (int i = 0; i < 500; ++i) {
        bool naturalsOnly = true;
        const NoteChoice c = chooseNote(Clef::Bass, naturalsOnly);
        EXPECT_TRUE(naturalsOnly);
        EXPECT_EQ(c.name.size(), 1) << c.name.toStdString();
    }
}

TEST_F(PitchTest, ABlackFixedKeyWithNaturalsOnlyReturnsInsteadOfLooping) {
    setMode(0, 0);
    bool naturalsOnly = false;
    const NoteChoice c = chooseNote(Clef::Treble, naturalsOnly, 40);
    EXPECT_EQ(c.key, 40);
    EXPECT_EQ(c.name, u"C#");
}

// The draws are those of the algorithm, one after another, so a fixed seed replays a session:
// the key, then (for a black key under Mix) the spelling coin, then the one-in-three draw only
// when nothing else rules the respelling out, then (under Mix) the respelling coin.
TEST_F(PitchTest, RandomDrawsFollowTheAlgorithmInOrder) {
    struct Case {
        int level, type;
        Clef clef;
    };
    for (const Case k : {Case{2, 1, Clef::Treble}, Case{3, 3, Clef::Bass}, Case{1, 3, Clef::Treble},
                         Case{3, 0, Clef::Treble}}) {
        setMode(k.level, k.type);
        tonmarra::random().seed(77);
        Random model;
        model.seed(77);
        const int lo = noteRangeLow(k.clef);
        const int hi = noteRangeHigh(k.clef);
        for (int i = 0; i < 300; ++i) {
            int key;
            do {
                key = model.between(lo, hi);
            } while (k.type == 0 && !isWhiteKey(key));
            QString name;
            if (key == staffTopKey(k.clef)) {
                name = QString(letterOf(key - 1)) + u'#';
            } else if (isWhiteKey(key)) {
                name = letterOf(key);
            } else if (k.type == 1 || (k.type == 3 && model.coin() % 2 == 0)) {
                name = QString(letterOf(key + 1)) + u'b';
            } else {
                name = QString(letterOf(key - 1)) + u'#';
            }
            const bool extreme = k.clef == Clef::Treble && (key == 67 || key == 32);
            if (!extreme && k.level >= 2 && k.type != 0 && model.oneInThree()) {
                int g = k.type;
                if (g == 3) g = model.coin() % 2 + 1;
                const int pc = key % 12;
                if (g == 1 && (pc == 3 || pc == 8)) {
                    --key;
                    name += u'b';
                } else if (g == 2 && (pc == 2 || pc == 7)) {
                    ++key;
                    name += u'#';
                }
            }
            bool naturalsOnly = false;
            const NoteChoice c = chooseNote(k.clef, naturalsOnly);
            ASSERT_EQ(c.key, key) << "case level " << k.level << " type " << k.type << " draw " << i;
            ASSERT_EQ(c.name, name) << "draw " << i;
        }
    }
}

TEST_F(PitchTest, DisplayNameInEachLanguage) {
    AppState& s = appState();
    s.custom_note_names = {"la", "ti", "do", "re", "mi", "fa", "so", "mid"};
    struct Row {
        int language;
        const char16_t* name;
        const char16_t* shown;
    };
    const Row rows[] = {
        {0, u"F#", u"F"}, {0, u"Cb", u"C"},  {1, u"F#", u"Fa"}, {1, u"D", u"R\u00e9"}, {1, u"G", u"Sol"},
        {1, u"A", u"La"}, {2, u"Bb", u"ti"}, {2, u"E", u"mi"},  {0, u"H", u"H"},       {1, u"x", u"x"},
        {1, u"", u""},    {2, u"#", u"#"},   {1, u"a", u"a"},
    };
    for (const Row& r : rows) {
        s.note_name_language = static_cast<std::int16_t>(r.language);
        applyNoteLanguage();
        EXPECT_EQ(displayName(QString::fromUtf16(r.name)), QString::fromUtf16(r.shown))
            << r.language << " " << QString::fromUtf16(r.name).toStdString();
    }
}

TEST_F(PitchTest, ApplyNoteLanguageFillsTheMiddleCLabelAndIgnoresUnknownLanguages) {
    AppState& s = appState();
    s.custom_note_names = {"1", "2", "3", "4", "5", "6", "7", "M"};
    s.note_name_language = 1;
    applyNoteLanguage();
    EXPECT_EQ(s.middle_c_label, u"CDo");
    s.note_name_language = 2;
    applyNoteLanguage();
    EXPECT_EQ(s.middle_c_label, u"M");
    EXPECT_EQ(s.display_note_names[6], u"7");
    s.note_name_language = 5;
    applyNoteLanguage();
    EXPECT_EQ(s.middle_c_label, u"M");
    EXPECT_EQ(s.display_note_names[0], u"1");
    s.note_name_language = 0;
    applyNoteLanguage();
    EXPECT_EQ(s.middle_c_label, u"MC");
    EXPECT_EQ(s.display_note_names[2], u"C");
}

TEST_F(PitchTest, ClefOfTakesBassOnlyFromTheExactTag) {
    EXPECT_EQ(clefOf(QStringLiteral("Bass ")), Clef::Bass);
    for (const char* tag : {"Treble ", "Bass", "bass ", "Bass  ", "", "Drive"})
        EXPECT_EQ(clefOf(QString::fromLatin1(tag)), Clef::Treble) << tag;
    EXPECT_EQ(clefOf(tagOf(Clef::Bass)), Clef::Bass);
    EXPECT_EQ(tagOf(Clef::Treble), u"Treble ");
}

TEST(WaitSeconds, WaitsAtLeastTheGivenTimeOnTheClock) {
    test::VirtualClock clock(3600.0);
    waitSeconds(0.2);
    EXPECT_GE(clock.secondsSinceMidnight() - 3600.0, 0.2);
    EXPECT_LT(clock.secondsSinceMidnight() - 3600.0, 0.21);
    waitSeconds(0);
    EXPECT_LT(clock.secondsSinceMidnight() - 3600.0, 0.21);
}

TEST(WaitSeconds, PassingMidnightEndsTheWaitEarly) {
    test::VirtualClock clock(86399.9);
    waitSeconds(5);
    EXPECT_LT(clock.secondsSinceMidnight(), 1.0);
    EXPECT_LT(clock.slept(), 1.0);
}
