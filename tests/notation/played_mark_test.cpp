#include "notation/played_mark.h"

#include "platform/form.h"
#include "support/virtual_clock.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace tonmarra {
namespace {

// The head's centre from the mark's placement: the mark is the sharp's room, then the head.
QPointF headCentre(const QRectF& mark) {
    return {mark.left() + mark.width() * 910 / 1300, mark.center().y()};
}

TEST(PlayedMark, TheGreyHeadGoesWhereAskedAndOneMarkServesTheWindow) {
    test::VirtualClock clock;
    Form window{FormKind::TopLevel};
    window.setDesignSizeTwips(9600, 6690);
    window.show();
    struct Case {
        const char* what;
        QPointF centre;
        QSizeF head;
        bool sharp;
    };
    const std::vector<Case> cases = {
        {"a drill note", {3500, 2055}, {780, 390}, false},
        {"a drill note with a sharp", {1250, 1665}, {780, 390}, true},
        {"a game note", {300, 165}, {53, 29}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        showPlayedNoteHead(window, c.centre, c.head, c.sharp);
        QWidget* mark = shownPlayedNote(window);
        ASSERT_NE(mark, nullptr);
        const QRectF at = window.placement(mark);
        EXPECT_NEAR(headCentre(at).x(), c.centre.x(), 1e-9);
        EXPECT_NEAR(headCentre(at).y(), c.centre.y(), 1e-9);
        EXPECT_NEAR(at.height(), c.head.height(), 1e-9);
        EXPECT_NEAR(at.width() * 780 / 1300, c.head.width(), 1e-9);
        EXPECT_EQ(mark->property("sharp").toBool(), c.sharp);
        EXPECT_TRUE(mark->testAttribute(Qt::WA_TransparentForMouseEvents)) << "it takes no clicks";
        EXPECT_EQ(window.findChildren<QWidget*>().size(), 1u);
    }
}

// The moment is read on the program's clock: real time alone does not end it, and showing the
// mark again starts it anew.
TEST(PlayedMark, TheMarkGoesAfterItsMomentOnTheClock) {
    test::VirtualClock clock;
    Form window{FormKind::TopLevel};
    window.setDesignSizeTwips(9600, 6690);
    window.show();
    showPlayedNoteHead(window, {3500, 2055}, {780, 390}, false);
    QTest::qWait(150);
    EXPECT_NE(shownPlayedNote(window), nullptr);
    clock.advance(0.6);
    showPlayedNoteHead(window, {3500, 1860}, {780, 390}, false);
    clock.advance(0.6);
    QTest::qWait(120);
    EXPECT_NE(shownPlayedNote(window), nullptr) << "shown again 0.6 s ago";
    clock.advance(0.25);
    QTest::qWait(120);
    EXPECT_EQ(shownPlayedNote(window), nullptr);
}

TEST(PlayedMark, PassingMidnightEndsTheMomentRatherThanNever) {
    test::VirtualClock clock(86399.9);
    int ended = 0;
    PlayedMoment moment([&ended] { ++ended; });
    moment.start();
    clock.advance(0.2);
    QTest::qWait(120);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(moment.running());
}

} // namespace
} // namespace tonmarra
