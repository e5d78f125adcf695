#include "notation/answer_keys.h"

#include "platform/key_router.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace tonmarra;

// With solfège names the first letters clash ("Si", "Sol" and "&Skip" all take S), so the
// letters A to G and the scale numbers 1 (do) to 7 (si) answer instead.
TEST(AnswerKeys, LetterAloneForLetterNamesAndLetterWithNumberOtherwise) {
    struct Case {
        int letter;
        const char* caption;
        const char* keys;
        const char* shown;
        const char* tip;
    };
    for (const Case c : {Case{0, "A", "A", "&A", ""}, Case{6, "Gm7", "G", "&Gm7", ""},
                         Case{2, "Do", "C1", "Do", "Keys: C or 1"}, Case{3, "Re", "D2", "Re", "Keys: D or 2"},
                         Case{6, "Sol", "G5", "Sol", "Keys: G or 5"}, Case{0, "La", "A6", "La", "Keys: A or 6"},
                         Case{5, "Fa", "F4", "Fa", "Keys: F or 4"}, Case{5, "Fb", "F", "&Fb", ""},
                         Case{1, "Si", "B7", "Si", "Keys: B or 7"}, Case{1, "H", "B7", "H", "Keys: B or 7"}}) {
        SCOPED_TRACE(c.caption);
        QPushButton button;
        labelAnswerButton(&button, c.letter, QString::fromUtf8(c.caption));
        EXPECT_EQ(accessKeysOf(&button), QString::fromLatin1(c.keys));
        EXPECT_EQ(button.text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(button.toolTip(), QString::fromUtf8(c.tip));
    }
}

// Switching back to letter names gives the button its caption's key again.
TEST(AnswerKeys, RelabellingDropsTheNumber) {
    QPushButton button;
    labelAnswerButton(&button, 6, QStringLiteral("Sol"));
    labelAnswerButton(&button, 6, QStringLiteral("G"));
    EXPECT_EQ(accessKeysOf(&button), QStringLiteral("G"));
    EXPECT_EQ(button.toolTip(), QString());
}
