#include "app/heard_note_view.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace tonmarra;

TEST(HeardNoteText, SaysHowFarTheNoteIsFromItsKey) {
    struct Case {
        float cents;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0.f, "A4, in tune"},       {4.6f, "A4, in tune"},          {-5.f, "A4, in tune"},
        {5.6f, "A4, 6 cents sharp"}, {-12.4f, "A4, 12 cents flat"}, {50.f, "A4, 50 cents sharp"},
    };
    for (const Case& c : cases) {
        DetectedNote note;
        note.key = 69;
        note.cents = c.cents;
        EXPECT_EQ(heardNoteText(note, QStringLiteral("A4")), QString::fromLatin1(c.text)) << c.cents;
    }
}

// The note is drawn where it is written: a note a third higher sits higher on the staff, and a
// low note moves to the bass staff instead of hanging below the treble one.
TEST(HeardNoteView, DrawsTheNoteAtItsPlaceOnTheStaff) {
    HeardNoteView view;
    view.resize(210, 150);
    const auto headTop = [&view](std::optional<int> key) {
        view.showNote(key);
        const QImage image = view.grab().toImage();
        // The note head is the only mark in its column apart from the staff lines.
        const int x = image.width() * (2700 + 300) / 4200;
        for (int y = 0; y < image.height(); ++y) {
            int dark = 0;
            for (int dx = -3; dx <= 3; ++dx)
                dark += qGray(image.pixel(x + dx, y)) < 128;
            if (dark == 7 && qGray(image.pixel(x - 25, y)) >= 128) return y;
        }
        return -1;
    };
    const int empty = headTop(std::nullopt);
    const int e4 = headTop(64);
    const int g4 = headTop(67);
    const int c3 = headTop(48);
    EXPECT_EQ(empty, -1);
    ASSERT_GT(e4, 0);
    ASSERT_GT(g4, 0);
    EXPECT_LT(g4, e4);
    // C3 in the bass clef sits in the staff's second space, well above where it would hang
    // under the treble staff.
    ASSERT_GT(c3, 0);
    EXPECT_LT(c3, e4);
}
