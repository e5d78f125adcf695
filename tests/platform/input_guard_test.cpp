#include "platform/input_guard.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <chrono>
#include <gtest/gtest.h>

using namespace tonmarra;

namespace {

// One input event: when it was given (window-system clock) and when it arrived (steady clock).
struct Arrival {
    quint64 given;
    qint64 arrives;
    bool dropped;
};

struct GuardCase {
    const char* name;
    std::vector<Arrival> before; // input before the pause, all kept: the guard learns from it
    std::optional<qint64> pauseEndsAt;
    std::vector<Arrival> after;
};

class InputGuardCases : public ::testing::TestWithParam<GuardCase> {};

TEST_P(InputGuardCases, DropsExactlyTheInputGivenBeforeThePauseEnded) {
    const GuardCase& c = GetParam();
    InputGuard guard;
    for (const Arrival& a : c.before)
        ASSERT_FALSE(guard.drops(a.given, a.arrives));
    if (c.pauseEndsAt) guard.pauseEnded(*c.pauseEndsAt);
    for (const Arrival& a : c.after)
        EXPECT_EQ(guard.drops(a.given, a.arrives), a.dropped) << "given at " << a.given;
}

// The wrong answer is given at 1000 and arrives at once (window clock = steady clock - 4000); the
// faces shake until 6200 steady, which is 2200 on the window clock.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputGuardCases,
    ::testing::Values(
        GuardCase{"hammering during the shake",
                  {{1000, 5000, false}},
                  6200,
                  {{1300, 6201, true}, {1900, 6202, true}, {2199, 6203, true}, {2250, 6250, false}}},
        // The smallest delay seen wins: a click that itself waited does not spoil the learning.
        GuardCase{"learns from the input that waited least",
                  {{1000, 5000, false}, {1100, 5400, false}},
                  6200,
                  {{2150, 6201, true}, {2300, 6300, false}}},
        GuardCase{"no pause, nothing dropped", {{1000, 5000, false}}, std::nullopt, {{1001, 5001, false}}},
        GuardCase{"a pause before any input was seen", {}, 6200, {{1000, 6201, false}}},
        // Events the program makes itself carry no time.
        GuardCase{"input without a time", {{1000, 5000, false}}, 6200, {{0, 6201, false}}},
        // The window system's 32-bit clock started again from zero: that input was not waiting.
        GuardCase{"window clock started again",
                  {{4294960000ull, 4294964000ll, false}},
                  4294966000ll,
                  {{10, 4294966010ll, false}, {20, 4294966020ll, false}}}),
    [](const ::testing::TestParamInfo<GuardCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

qint64 steadyNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void click(QWidget& w, quint64 givenMs) {
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    press.setTimestamp(givenMs);
    release.setTimestamp(givenMs + 1);
    QCoreApplication::sendEvent(&w, &press);
    QCoreApplication::sendEvent(&w, &release);
}

} // namespace

// Through the event filter: a button clicked during the pause does not fire once it is over; one
// clicked after it does.
TEST(InputGuardFilter, AButtonClickedDuringThePauseDoesNotFire) {
    QPushButton button(QStringLiteral("A"));
    button.resize(40, 20);
    InputGuard guard;
    button.installEventFilter(&guard);
    QSignalSpy clicked(&button, &QPushButton::clicked);

    // Window clock = steady clock - 1000 here.
    const qint64 start = steadyNowMs();
    click(button, quint64(start - 1000));
    ASSERT_EQ(clicked.count(), 1);
    guard.pauseEnded(start + 1200);
    click(button, quint64(start - 1000 + 600));
    EXPECT_EQ(clicked.count(), 1);
    click(button, quint64(start - 1000 + 1300));
    EXPECT_EQ(clicked.count(), 2);
}
