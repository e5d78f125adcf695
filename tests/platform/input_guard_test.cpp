#include "platform/input_guard.h"

#include "platform/answer_source.h"
#include "platform/clock.h"
#include "platform/form.h"
#include "platform/key_router.h"
#include "support/virtual_clock.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

using namespace tonmarra;
using tonmarra::test::VirtualClock;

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

// ---- the rule through real widgets: a blocking pause, and one press answering once ----

namespace {

// The application's guard for one test, and a virtual clock whose pauses let a test give input
// while the program waits: posted, it arrives only when the pause is over, as queued input does.
struct PausingApp {
    VirtualClock clock;
    // Installed after the key router, the guard sees input first, as in the program.
    InputGuard* guard = (installKeyRouter(), installInputGuard());
    std::function<void()> duringPause;
    bool paused = false;

    PausingApp() {
        clock.onSleep = [this] {
            if (paused || !duringPause) return;
            paused = true;
            duringPause();
            // Some real time passes in a pause, so input given in it is older than its end.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };
    }
    ~PausingApp() { delete guard; }
};

// The window system's time of the last release QTest gave, plus `ms` (QTest moves its clock on
// by a double-click interval after each release).
quint64 afterLastTestRelease(int ms) {
    return quint64(QTest::lastMouseTimestamp - QTest::mouseDoubleClickInterval + ms);
}

void postMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, quint64 givenMs, QPoint at = {5, 5}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    auto* e = new QMouseEvent(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    e->setTimestamp(givenMs);
    QCoreApplication::postEvent(w, e);
}

struct PauseInput {
    const char* name;
    std::function<void(QPushButton*, PictureBox*, quint64)> give;
};

void PrintTo(const PauseInput& input, std::ostream* out) { *out << input.name; }

class InputDuringPause : public ::testing::TestWithParam<PauseInput> {};

// The answer button starts a pause (a motif, a blink, a truck); everything given meanwhile is
// dropped, and the first input after the pause is taken.
TEST_P(InputDuringPause, IsDroppedAndInputAfterItIsTaken) {
    PausingApp app;
    Form window(FormKind::TopLevel);
    auto* answer = new QPushButton(QStringLiteral("&A"), &window);
    answer->setGeometry(0, 0, 60, 30);
    auto* board = new PictureBox(&window);
    board->setGeometry(0, 40, 200, 100);
    window.resize(220, 150);
    window.show();
    int answers = 0, boardPresses = 0;
    QObject::connect(answer, &QPushButton::clicked, [&] {
        ++answers;
        waitSeconds(0.5);
    });
    QObject::connect(board, &PictureBox::mousePressed, [&] { ++boardPresses; });

    app.duringPause = [&] { GetParam().give(answer, board, afterLastTestRelease(1)); };
    QTest::mouseClick(answer, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(boardPresses, 0);

    app.duringPause = nullptr;
    QTest::mouseClick(answer, Qt::LeftButton);
    QTest::mousePress(board, Qt::RightButton);
    QTest::mouseRelease(board, Qt::RightButton);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(boardPresses, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InputDuringPause,
    ::testing::Values(
        PauseInput{"click_on_the_answer",
                   [](QPushButton* b, PictureBox*, quint64 t) {
                       // Away from the first click's place: not a double-click.
                       postMouse(b, QEvent::MouseButtonPress, Qt::LeftButton, t, {50, 25});
                       postMouse(b, QEvent::MouseButtonRelease, Qt::LeftButton, t + 1, {50, 25});
                   }},
        PauseInput{"right_click_on_the_board",
                   [](QPushButton*, PictureBox* p, quint64 t) {
                       postMouse(p, QEvent::MouseButtonPress, Qt::RightButton, t);
                       postMouse(p, QEvent::MouseButtonRelease, Qt::RightButton, t + 1);
                   }},
        PauseInput{"access_key",
                   [](QPushButton* b, PictureBox*, quint64 t) {
                       auto* key = new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, QStringLiteral("a"));
                       key->setTimestamp(t);
                       QCoreApplication::postEvent(b, key);
                       auto* click = new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                       click->setTimestamp(t + 1);
                       QCoreApplication::postEvent(b, click);
                       auto* up = new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                       up->setTimestamp(t + 2);
                       QCoreApplication::postEvent(b, up);
                   }}),
    [](const ::testing::TestParamInfo<PauseInput>& info) { return std::string(info.param.name); });

// A double-click on an answer answers once; so does a double-click on a board that takes drops.
TEST(OnePressAnswersOnce, ADoubleClickIsOnePress) {
    InputGuard* guard = installInputGuard();
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("&C"), &window);
    button->setGeometry(0, 0, 60, 30);
    auto* board = new PictureBox(&window);
    board->setGeometry(0, 40, 200, 100);
    window.show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy pressed(board, &PictureBox::mousePressed);
    QSignalSpy released(board, &PictureBox::mouseReleased);

    // As QTest gives it: a click, then the double-click event and its release.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseDClick(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);

    // As a window system gives it: press, release, a second press close in time and place, the
    // double-click event, release.
    const quint64 t = afterLastTestRelease(1000);
    const QPoint at(20, 20);
    for (auto [type, dt] : {std::pair{QEvent::MouseButtonPress, 0}, {QEvent::MouseButtonRelease, 60},
                            {QEvent::MouseButtonPress, 150}, {QEvent::MouseButtonDblClick, 150},
                            {QEvent::MouseButtonRelease, 210}})
        postMouse(board, type, Qt::LeftButton, t + quint64(dt), at);
    QCoreApplication::processEvents();
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(released.count(), 1);

    // A drag started right after a click, somewhere else, is a press of its own.
    const quint64 t2 = t + 2000;
    postMouse(board, QEvent::MouseButtonPress, Qt::LeftButton, t2, at);
    postMouse(board, QEvent::MouseButtonRelease, Qt::LeftButton, t2 + 50, at);
    postMouse(board, QEvent::MouseButtonPress, Qt::LeftButton, t2 + 120, at + QPoint(80, 30));
    postMouse(board, QEvent::MouseMove, Qt::LeftButton, t2 + 200, at + QPoint(60, 10));
    postMouse(board, QEvent::MouseButtonRelease, Qt::LeftButton, t2 + 300, at + QPoint(40, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(pressed.count(), 3);
    EXPECT_EQ(released.count(), 3);
    delete guard;
}

// Where a double-click is a gesture of its own it is left alone.
TEST(OnePressAnswersOnce, TextKeepsItsDoubleClick) {
    InputGuard* guard = installInputGuard();
    QLineEdit text(QStringLiteral("several words here"));
    text.resize(200, 25);
    text.show();
    QTest::mouseDClick(&text, Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
    EXPECT_TRUE(text.hasSelectedText());
    delete guard;
}

} // namespace

// The answer records tell clicks from typed answers: the guard notes the kind of the last input
// it lets through, and a dropped one changes nothing.
TEST(InputGuardFilter, NotesWhetherTheLastAnswerWasClickedOrTyped) {
    QPushButton button(QStringLiteral("A"));
    InputGuard guard;
    button.installEventFilter(&guard);
    setAnswerSource(AnswerSource::Played);
    const qint64 start = steadyNowMs();

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    key.setTimestamp(quint64(start));
    QCoreApplication::sendEvent(&button, &key);
    EXPECT_EQ(lastAnswerSource(), AnswerSource::Keyboard);

    click(button, quint64(start + 10));
    EXPECT_EQ(lastAnswerSource(), AnswerSource::Mouse);

    guard.pauseEnded(start + 5000);
    QKeyEvent late(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    late.setTimestamp(quint64(start + 20));
    QCoreApplication::sendEvent(&button, &late);
    EXPECT_EQ(lastAnswerSource(), AnswerSource::Mouse);
}
