#include "drills/sr_drill_treble.h"

#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/key_router.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "settings/diff_level.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

const Primitive* lastText(const Canvas& c) {
    const auto& p = c.primitives();
    for (auto it = p.rbegin(); it != p.rend(); ++it)
        if (it->kind == Kind::Text) return &*it;
    return nullptr;
}
const Primitive* lastNoteHead(const Canvas& c) {
    const auto& p = c.primitives();
    for (auto it = p.rbegin(); it != p.rend(); ++it)
        if (it->kind == Kind::Ellipse && it->radius == 390 && !it->arc) return &*it;
    return nullptr;
}

TEST(SpeedDrillRules, TextsAndTheBestScore) {
    EXPECT_EQ(brightColour(2), 10);
    EXPECT_EQ(brightColour(7), 15);
    EXPECT_EQ(brightColour(8), 8);
    EXPECT_EQ(brightColour(15), 15);
    EXPECT_EQ(timerText(120), QStringLiteral("Timer: 120    "));
    EXPECT_EQ(timerText(0), QStringLiteral("Timer: 0    "));
    EXPECT_EQ(delayText(1000), QStringLiteral("Delay: 1.0 sec."));
    EXPECT_EQ(delayText(100), QStringLiteral("Delay: 0.1 sec."));
    EXPECT_EQ(delayText(4500), QStringLiteral("Delay: 4.5 sec."));
    EXPECT_EQ(previousBestText(12), QStringLiteral("Previous Best: 12"));

    const SpeedResult better = speedResult(13, 12);
    EXPECT_TRUE(better.newBest);
    EXPECT_EQ(
        better.text,
        QStringLiteral("Congratulations, this is a new best:\r\n\r\n      13 notes answered correctly."));
    const SpeedResult equal = speedResult(12, 12);
    EXPECT_FALSE(equal.newBest);
    EXPECT_EQ(equal.text,
              QStringLiteral("Sorry, this is not a new best:\r\n\r\n      12 notes answered correctly."));
    EXPECT_FALSE(speedResult(0, 0).newBest);
}

class SpeedDrill : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        applyNoteLanguage();
        random().seed(99);
    }
    void TearDown() override {
        windows.clear();
        resetAppState();
        paths::setDataDir(QString());
        show_normal_pointer();
    }

    sr_drill_treble* open(Clef clef) {
        show_busy_pointer();
        if (clef == Clef::Bass)
            windows.push_back(std::make_unique<sr_drill_bass>());
        else
            windows.push_back(std::make_unique<sr_drill_treble>());
        sr_drill_treble* w = windows.back().get();
        w->beep = [this] { ++beeps; };
        w->open();
        return w;
    }

    static void answerRight(sr_drill_treble* w) {
        w->but[std::size_t(letterIndexOf(w->answerLetter))]->click();
    }
    static int wrongButton(sr_drill_treble* w) { return (letterIndexOf(w->answerLetter) + 2) % 7; }

    int beeps = 0;
    test::VirtualClock clock;
    test::ScriptedDialogs dialogs;
    test::InstalledRecordingMediaDevice media;
    std::vector<std::unique_ptr<sr_drill_treble>> windows;
};

TEST_F(SpeedDrill, OpeningLaysOutTheWindowAndStartsATimedRun) {
    appState().sight_drill_best_treble = 7;
    sr_drill_treble* w = open(Clef::Treble);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->caption(), QStringLiteral("Treble Sight Reading Speed Drill"));
    EXPECT_EQ(w->backColour(), paletteColour(appState().treble_reading_colours.background));
    EXPECT_FALSE(pointerIsBusy());

    ASSERT_EQ(w->but.size(), 12u);
    const char* letters[] = {"&A", "&B", "&C", "&D", "&E", "&F", "&G"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->but[std::size_t(i)]->text(), QString::fromLatin1(letters[i]));
        const QRectF at = w->placement(w->but[std::size_t(i)]);
        EXPECT_EQ(at.left(), 1375 * i);
        EXPECT_EQ(at.top(), 4680);
        EXPECT_EQ(at.width(), 1375);
    }
    const char* commands[] = {"&Help", "&Skip", "Set&up", "&Reset", "&Quit"};
    for (int i = 7; i <= 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->but[std::size_t(i)]->text(), QString::fromLatin1(commands[i - 7]));
        EXPECT_EQ(w->placement(w->but[std::size_t(i)]).top(), 5900);
        EXPECT_TRUE(w->but[std::size_t(i)]->isVisibleTo(w));
        EXPECT_TRUE(w->but[std::size_t(i)]->isEnabled());
    }
    EXPECT_TRUE(w->but[11]->isDefault());
    EXPECT_EQ(w->placement(w->Command1).top(), 5900);
    EXPECT_EQ(w->placement(w->Label1).top(), 5800);
    EXPECT_EQ(w->placement(w->HScroll1).top(), 6000);
    EXPECT_EQ(w->placement(w->Label2).topLeft(), QPointF(6300, 6350));

    EXPECT_EQ(w->Command1->text(), QStringLiteral("Co&ntinuous"));
    EXPECT_FALSE(w->HScroll1->isEnabled());
    EXPECT_FALSE(w->Label1->isEnabled());
    EXPECT_EQ(w->HScroll1->value(), 1000);
    EXPECT_EQ(w->HScroll1->minimum(), 100);
    EXPECT_EQ(w->HScroll1->maximum(), 5000);
    EXPECT_EQ(w->HScroll1->singleStep(), 100);
    EXPECT_EQ(w->HScroll1->pageStep(), 500);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Delay: 1.0 sec."));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Previous Best: 7"));
    EXPECT_TRUE(w->Label2->isVisibleTo(w));

    EXPECT_TRUE(w->Timer1.isActive());
    EXPECT_EQ(w->Timer1.interval(), 1000);
    EXPECT_EQ(w->secondsLeft, 121);
    EXPECT_EQ(w->score, 0);
    EXPECT_EQ(w->position, 1);
    EXPECT_EQ(w->name.size(), 1);
    EXPECT_EQ(w->answerLetter, w->name.front());
    EXPECT_GE(w->key, noteRangeLow(Clef::Treble));
    EXPECT_LE(w->key, noteRangeHigh(Clef::Treble));
    const Primitive* head = lastNoteHead(w->canvas());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->x1, 1250);
    EXPECT_EQ(head->y1, w->noteY);
    // The staff starts 15 in from the left.
    const Primitive& firstLine = w->canvas().primitives().at(0);
    EXPECT_EQ(firstLine.kind, Kind::Line);
    EXPECT_EQ(firstLine.x1, 15);
    EXPECT_EQ(firstLine.y1, 1470);
}

TEST_F(SpeedDrill, TheCountdownShows120FirstAndExpiresAfter121Ticks) {
    sr_drill_treble* w = open(Clef::Treble);
    w->timer1Tick();
    const Primitive* status = lastText(w->canvas());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text, QStringLiteral("Timer: 120    "));
    EXPECT_EQ(status->x1, 0);
    EXPECT_EQ(status->y1, 6300);
    EXPECT_TRUE(status->opaqueText);
    EXPECT_EQ(status->pen, paletteColour(brightColour(appState().treble_reading_colours.note)));

    answerRight(w);
    answerRight(w);
    for (int tick = 2; tick <= 120; ++tick)
        w->timer1Tick();
    EXPECT_EQ(w->secondsLeft, 1);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(beeps, 0);

    w->timer1Tick(); // the 121st
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("Your Time Has Expired!\r\n\r\nQuit Treble Sight Reading Speed Drill?"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quit Treble Sight Reading Speed Drill"));
    EXPECT_EQ(dialogs.messages()[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(dialogs.messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(
        dialogs.messages()[1].text,
        QStringLiteral("Congratulations, this is a new best:\r\n\r\n      2 notes answered correctly."));
    EXPECT_EQ(dialogs.messages()[1].buttons, MsgButtons::Ok);
    EXPECT_EQ(dialogs.messages()[1].title, kAppTitle);
    EXPECT_EQ(appState().sight_drill_best_treble, 2);
    // OK closes the drill: hidden, still loaded, laid out again next time.
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isLoaded());
    EXPECT_FALSE(w->Timer1.isActive());
    EXPECT_TRUE(w->needsLayout);

    w->open();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->secondsLeft, 121);
    EXPECT_EQ(w->score, 0);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Previous Best: 2"));
}

TEST_F(SpeedDrill, CancelWhenTimeExpiresStillReportsAndStartsANewRun) {
    appState().sight_drill_best_treble = 5;
    sr_drill_treble* w = open(Clef::Treble);
    answerRight(w);
    dialogs.answer(MsgResult::Cancel);
    for (int tick = 0; tick < 121; ++tick)
        w->timer1Tick();
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].text,
              QStringLiteral("Sorry, this is not a new best:\r\n\r\n      1 notes answered correctly."));
    EXPECT_EQ(appState().sight_drill_best_treble, 5);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Timer1.isActive());
    EXPECT_EQ(w->secondsLeft, 121);
    EXPECT_EQ(w->score, 0);
    EXPECT_EQ(w->position, 1);
    w->timer1Tick();
    EXPECT_EQ(lastText(w->canvas())->text, QStringLiteral("Timer: 120    "));
}

TEST_F(SpeedDrill, RightAnswersNameTheNoteAndMoveAlong) {
    sr_drill_treble* w = open(Clef::Treble);
    for (int place = 1; place <= 8; ++place) {
        SCOPED_TRACE(place);
        const QChar letter = w->answerLetter;
        const int y = w->noteY;
        const int clearsBefore = w->canvas().clearCount();
        answerRight(w);
        EXPECT_EQ(w->score, place);
        if (place < 8) {
            const Primitive* name = lastText(w->canvas());
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text, QString(letter));
            EXPECT_EQ(name->x1, 1125 * place + 10);
            EXPECT_EQ(name->y1, y - 185);
            EXPECT_EQ(name->pen, paletteColour(appState().treble_reading_colours.foreground));
            EXPECT_EQ(lastNoteHead(w->canvas())->x1, 1125 * (place + 1) + 125);
            EXPECT_EQ(w->canvas().clearCount(), clearsBefore);
        } else {
            // The eighth note fills the staff: a fresh staff, the next note back at the start.
            EXPECT_EQ(w->canvas().clearCount(), clearsBefore + 1);
            EXPECT_EQ(w->position, 1);
            EXPECT_EQ(lastNoteHead(w->canvas())->x1, 1250);
        }
    }
    EXPECT_EQ(appState().treble_answers, 8);
    EXPECT_EQ(appState().treble_correct, 8);
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(media.plays().empty()); // the speed drill is silent
}

TEST_F(SpeedDrill, AWrongLetterOnlyBeepsAndTheNoteStays) {
    sr_drill_treble* w = open(Clef::Bass);
    const KeyIndex key = w->key;
    const std::size_t drawn = w->canvas().primitives().size();
    w->but[std::size_t(wrongButton(w))]->click();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(w->key, key);
    EXPECT_EQ(w->position, 1);
    EXPECT_EQ(w->score, 0);
    EXPECT_EQ(w->canvas().primitives().size(), drawn);
    EXPECT_EQ(appState().bass_answers, 1);
    EXPECT_EQ(appState().bass_correct, 0);
    EXPECT_TRUE(media.plays().empty());

    w->but[sr_drill_treble::Skip]->click();
    EXPECT_EQ(w->position, 2);
    EXPECT_EQ(w->score, 0);
    EXPECT_EQ(appState().bass_answers, 2);
    EXPECT_EQ(appState().bass_correct, 0);
    EXPECT_EQ(appState().treble_answers, 0);
}

TEST_F(SpeedDrill, EveryNoteHeadHasTheSameShape) {
    appState().user_level = 1; // C4 to C5 reaches the space the staff painter draws flatter
    sr_drill_treble* w = open(Clef::Treble);
    bool middleSpaceSeen = false;
    for (int i = 0; i < 400 && !middleSpaceSeen; ++i) {
        middleSpaceSeen = w->noteY == 2520;
        const Primitive* head = lastNoteHead(w->canvas());
        ASSERT_NE(head, nullptr);
        ASSERT_EQ(head->aspect, 0.5) << "y " << w->noteY;
        if (!middleSpaceSeen) w->but[sr_drill_treble::Skip]->click();
    }
    EXPECT_TRUE(middleSpaceSeen);
}

TEST_F(SpeedDrill, QuitReportsTheResultAndHidesTheWindow) {
    appState().sight_drill_best_bass = 1;
    sr_drill_treble* w = open(Clef::Bass);
    EXPECT_EQ(w->caption(), QStringLiteral("Bass Sight Reading Speed Drill"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Previous Best: 1"));
    answerRight(w);
    answerRight(w);
    w->timer1Tick();

    dialogs.answer(MsgResult::Cancel);
    w->but[sr_drill_treble::Quit]->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("This will end your Bass Sight Reading Speed Drill session."));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quit Bass Sight Reading Speed Drill"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Timer1.isActive());
    EXPECT_EQ(w->secondsLeft, 120); // Cancel goes on with the same run

    w->but[sr_drill_treble::Quit]->click();
    ASSERT_EQ(dialogs.messages().size(), 3u);
    EXPECT_TRUE(
        dialogs.messages()[2].text.startsWith(QStringLiteral("Congratulations, this is a new best:")));
    EXPECT_EQ(appState().sight_drill_best_bass, 2);
    EXPECT_EQ(appState().sight_drill_best_treble, 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->Timer1.isActive());

    // The window's own close request is the same question.
    w->open();
    dialogs.answer(MsgResult::Ok);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(dialogs.messages().size(), 5u);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isLoaded());
}

TEST_F(SpeedDrill, ResetClearsTheBestScoreOnlyAfterOk) {
    appState().sight_drill_best_treble = 30;
    sr_drill_treble* w = open(Clef::Treble);
    w->timer1Tick();
    w->timer1Tick();
    dialogs.answer(MsgResult::Cancel);
    w->but[sr_drill_treble::Reset]->click();
    EXPECT_EQ(dialogs.messages().back().text,
              QStringLiteral("This will reset the previous best score to zero."));
    EXPECT_EQ(dialogs.messages().back().buttons, MsgButtons::OkCancel);
    EXPECT_EQ(appState().sight_drill_best_treble, 30);
    EXPECT_EQ(w->secondsLeft, 119);

    w->but[sr_drill_treble::Reset]->click();
    EXPECT_EQ(appState().sight_drill_best_treble, 0);
    EXPECT_EQ(w->secondsLeft, 121);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Previous Best: 0"));
}

TEST_F(SpeedDrill, ContinuousModeNamesTheNotesByItselfAtTheChosenPace) {
    sr_drill_treble* w = open(Clef::Treble);
    w->Command1->click();
    EXPECT_TRUE(w->continuous);
    EXPECT_EQ(w->Command1->text(), QStringLiteral("&Timer"));
    EXPECT_TRUE(w->HScroll1->isEnabled());
    EXPECT_TRUE(w->Label1->isEnabled());
    EXPECT_FALSE(w->Label2->isVisibleTo(w));
    for (int i = 0; i <= 10; ++i)
        EXPECT_FALSE(w->but[std::size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(w->but[sr_drill_treble::Quit]->isEnabled());
    EXPECT_TRUE(w->Command1->isEnabled());
    const Primitive* status = lastText(w->canvas());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text, QStringLiteral("Continuous Mode"));
    EXPECT_EQ(status->y1, 6300);
    EXPECT_FALSE(status->opaqueText);
    EXPECT_TRUE(w->Timer1.isActive());

    w->HScroll1->setValue(2500);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Delay: 2.5 sec."));
    EXPECT_EQ(w->Timer1.interval(), 2500);

    // Each step names the note and moves on; the eighth waits 0.3 s before a fresh staff.
    const double slept = clock.slept();
    for (int step = 1; step <= 8; ++step) {
        const int clears = w->canvas().clearCount();
        w->timer1Tick();
        EXPECT_EQ(lastText(w->canvas())->text, QStringLiteral("Continuous Mode"));
        EXPECT_EQ(w->canvas().clearCount(), clears + (step == 8 ? 1 : 0));
        EXPECT_EQ(w->position, step == 8 ? 1 : step + 1);
    }
    EXPECT_GE(clock.slept() - slept, 0.3 - 1e-9);
    EXPECT_LT(clock.slept() - slept, 0.35);
    EXPECT_EQ(w->score, 0);
    EXPECT_EQ(w->secondsLeft, 121);
    EXPECT_EQ(appState().treble_answers, 0);

    // Back to the timer.
    w->Command1->click();
    EXPECT_FALSE(w->continuous);
    EXPECT_EQ(w->Command1->text(), QStringLiteral("Co&ntinuous"));
    EXPECT_FALSE(w->HScroll1->isEnabled());
    EXPECT_TRUE(w->Label2->isVisibleTo(w));
    EXPECT_EQ(w->Timer1.interval(), 1000);
    EXPECT_EQ(w->HScroll1->value(), 1000);
    for (int i = 0; i <= 11; ++i)
        EXPECT_TRUE(w->but[std::size_t(i)]->isEnabled()) << i;
    w->timer1Tick();
    EXPECT_EQ(lastText(w->canvas())->text, QStringLiteral("Timer: 120    "));
}

TEST_F(SpeedDrill, SetupAndHelpStartANewRunWhenTheyClose) {
    sr_drill_treble* w = open(Clef::Treble);
    for (int i = 0; i < 5; ++i)
        w->timer1Tick();
    answerRight(w);
    QTimer::singleShot(0, [] {
        diff_level* setup = diff_level::instance();
        setup->level[2]->click();
        setup->Command1->click();
    });
    w->but[sr_drill_treble::Setup]->click();
    EXPECT_EQ(appState().user_level, 2);
    EXPECT_EQ(w->secondsLeft, 121);
    EXPECT_EQ(w->score, 0);
    EXPECT_TRUE(w->Timer1.isActive());

    w->timer1Tick();
    QString helpCaption;
    QTimer::singleShot(0, [&] {
        helpCaption = help_form::instance()->caption();
        help_form::instance()->Command1->click();
    });
    w->but[sr_drill_treble::Help]->click();
    EXPECT_EQ(helpCaption, QStringLiteral("Treble Help - Notes"));
    EXPECT_EQ(w->secondsLeft, 121);
    EXPECT_EQ(appState().treble_answers, 1);
}

TEST_F(SpeedDrill, SolfegeCaptionsAndNamesStillCheckTheLetter) {
    appState().note_name_language = 1;
    applyNoteLanguage();
    sr_drill_treble* w = open(Clef::Treble);
    // No access key of their own: "Sol" would take S from Skip; the letter and the number answer.
    EXPECT_EQ(w->but[2]->text(), QStringLiteral("Do"));
    EXPECT_EQ(w->but[6]->text(), QStringLiteral("Sol"));
    EXPECT_EQ(accessKeysOf(w->but[6]), QStringLiteral("G5"));
    EXPECT_EQ(accessKeysOf(w->but[sr_drill_treble::Skip]), QStringLiteral("S"));
    const QChar letter = w->answerLetter;
    answerRight(w);
    EXPECT_EQ(w->score, 1);
    EXPECT_EQ(lastText(w->canvas())->text, appState().display_note_names[std::size_t(letterIndexOf(letter))]);
}

} // namespace
} // namespace tonmarra
