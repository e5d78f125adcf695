#include "games/piano_game.h"

#include "games/game_test_support.h"
#include "games/hall_of_fame.h"
#include "notation/info_windows.h"
#include "notation/keyboard_picture.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "sound/midi_writer.h"
#include "support/fake_note_input.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

class PianoGame : public test::GameTest<piano_game> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        random().seed(31);
        pianoSession() = GameSession{};
        hallName = QStringLiteral("LEA");
    }

    piano_game* open() {
        window = new piano_game();
        window->open();
        window->Timer3.stop();
        return window;
    }
    // Ticks until the run stops on its key.
    void playRun(piano_game* w) {
        for (int i = 0; i < 10 && !w->awaiting_answer; ++i) {
            clock.advance(0.3);
            w->timer3Tick();
        }
        ASSERT_TRUE(w->awaiting_answer);
    }
    // Names the key to name, with Sharp or Flat first when the name needs one.
    void answerRight(piano_game* w) {
        const KeyNames names = pianoKeyNames(w->current_key);
        const QString name = w->forced_accidental == QLatin1String("b") ? names.flatName : names.sharpName;
        if (name.endsWith(QLatin1Char('#'))) w->but[piano_game::Sharp]->click();
        if (name.endsWith(QLatin1Char('b'))) w->but[piano_game::Flat]->click();
        w->but[std::size_t(name.front().unicode() - u'A')]->click();
    }
    QStringList notesPlayed() const {
        QStringList names;
        for (const auto& p : media.plays())
            if (p.fileName.contains(QStringLiteral("nottmp")))
                names << p.fileName.section(QLatin1Char('/'), -1);
        return names;
    }
};

TEST_F(PianoGame, OpeningLaysOutTheKeyboardAndTheButtons) {
    piano_game* w = open();
    EXPECT_EQ(w->caption(), QStringLiteral("Piano Key Game"));
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnuOPpianogame"), true));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->placement(w->but[i]), QRectF((i + 1) * 19 + i * 70, 205, 70, 35)) << i;
    EXPECT_EQ(w->placement(w->but[piano_game::Flat]), QRectF(64, 155, 70, 35));
    EXPECT_EQ(w->placement(w->but[piano_game::Sharp]), QRectF(512, 155, 70, 35));
    EXPECT_EQ(w->placement(w->but[piano_game::Quit]).top(), 415);
    EXPECT_EQ(w->placement(w->Picture1).top(), 290);
    EXPECT_TRUE(w->Picture1->isVisibleTo(w));
    EXPECT_FALSE(w->Picture1->isLabelVisible(4));
    EXPECT_TRUE(w->but[6]->isDefault());
    EXPECT_EQ(pianoSession().scoring, pianoScoring(0, 0));

    appState().closing_all = true;
    w->unloadForm();
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnuOPpianogame")));
}

TEST_F(PianoGame, ARunPlaysItsKeysThenWaitsOnTheLastWithTheButtonsOn) {
    piano_game* w = open();
    clock.advance(0.1);
    w->timer3Tick();
    EXPECT_EQ(pianoSession().seconds_left, 120);
    EXPECT_TRUE(w->run_active);
    const int length = w->run_length;
    EXPECT_GE(length, 1);
    EXPECT_LE(length, 7);
    if (!w->awaiting_answer) {
        for (int i = 0; i <= 6; ++i)
            EXPECT_FALSE(w->but[i]->isEnabled());
        EXPECT_FALSE(w->but[piano_game::Quit]->isEnabled()) << "no quitting while the keys play";
        EXPECT_TRUE(w->note_hit_face->isVisibleTo(w));
    }
    playRun(w);
    EXPECT_EQ(w->run_count, length);
    ASSERT_EQ(notesPlayed().size(), length);
    EXPECT_EQ(notesPlayed().back(),
              noteFileName(pianoKeySound(w->current_key)).section(QLatin1Char('/'), -1));
    for (const auto& p : media.plays())
        EXPECT_TRUE(p.waited);
    EXPECT_TRUE(w->Picture1->isLit(w->current_key));
    EXPECT_TRUE(w->note_mark->isVisibleTo(w));
    EXPECT_TRUE(w->note_face->isVisibleTo(w));
    EXPECT_FALSE(w->note_hit_face->isVisibleTo(w));
    for (int i = 0; i <= 12; ++i)
        EXPECT_TRUE(w->but[i]->isEnabled()) << i;
    EXPECT_FALSE(pointerIsBusy());
    // While waiting, ticks only keep the clock.
    const int played = int(media.plays().size());
    clock.advance(1.0);
    w->timer3Tick();
    EXPECT_EQ(int(media.plays().size()), played);
    EXPECT_EQ(pianoSession().seconds_left, 119);
}

TEST_F(PianoGame, RightNamesScoreAndFlashWrongOnesCost) {
    appState().note_type = 3;
    appState().user_level = 3;
    piano_game* w = open();
    GameSession& g = pianoSession();
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        playRun(w);
        g.bonus_active = g.penalty_active = false;
        // A wrong letter first: it costs and leaves the question.
        const int points = g.points;
        const QString names =
            pianoKeyNames(w->current_key).sharpName + pianoKeyNames(w->current_key).flatName;
        int wrong = 0;
        while (names.contains(QChar(u'A' + wrong)))
            ++wrong;
        w->but[std::size_t(wrong)]->click();
        EXPECT_EQ(g.points, std::max(0, points + g.scoring.wrong_cost));
        EXPECT_TRUE(w->awaiting_answer);
        const int before = g.points;
        answerRight(w);
        EXPECT_EQ(g.points, before + g.scoring.reward);
        EXPECT_FALSE(w->awaiting_answer);
        EXPECT_TRUE(w->new_run_needed);
        EXPECT_FALSE(w->sharp->isVisibleTo(w));
        EXPECT_FALSE(w->flat->isVisibleTo(w));
        EXPECT_FALSE(w->force_sharp->isVisibleTo(w));
        EXPECT_FALSE(w->note_mark->isVisibleTo(w));
        EXPECT_EQ(w->backColour(), paletteColour(1));
    }
}

// A played key answers only when it is the very key that sounded: the same name an octave away
// costs as a wrong name does.
TEST_F(PianoGame, APlayedKeyAnswersOnlyAsTheVeryKey) {
    test::FakeNoteInput keyboard;
    piano_game* w = open();
    ASSERT_TRUE(w->isActiveForm());
    GameSession& g = pianoSession();
    playRun(w);
    g.bonus_active = g.penalty_active = false;
    const int sounding = midiOfKeyIndex(pianoKeySound(w->current_key));
    const int points = g.points;
    keyboard.play(sounding + 12);
    EXPECT_EQ(g.points, std::max(0, points + g.scoring.wrong_cost));
    EXPECT_TRUE(w->awaiting_answer);
    const int before = g.points;
    keyboard.play(sounding);
    EXPECT_EQ(g.points, before + g.scoring.reward);
    EXPECT_FALSE(w->awaiting_answer);
}

// A wrong played key greys on the keyboard picture for a moment, as costly as a wrong name and no
// slower; a key the keyboard lacks greys nothing, and the right key leaves the keyboard as it is.
TEST_F(PianoGame, AWrongPlayedKeyGreysOnTheKeyboardForAMoment) {
    struct Case {
        const char* what;
        int semitones; // from the sounding key
    };
    const std::vector<Case> cases = {
        {"a semitone up", 1},
        {"a semitone down", -1},
        {"four octaves down", -48},
        {"the very key", 0},
    };
    test::FakeNoteInput keyboard;
    appState().note_type = 3;
    piano_game* w = open();
    GameSession& g = pianoSession();
    for (int round = 0; round < 4; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "round " << round << ": " << c.what);
            if (!w->awaiting_answer) playRun(w);
            g.points = 500;
            g.bonus_active = g.penalty_active = false;
            // The keyboard picture and the game agree on which key sounded.
            ASSERT_EQ(w->Picture1->keyControl(w->current_key)->key, pianoKeySound(w->current_key));
            const KeyIndex played = KeyIndex(pianoKeySound(w->current_key) + c.semitones);
            const double slept = clock.slept();
            keyboard.play(midiOfKeyIndex(played));
            if (c.semitones == 0) {
                EXPECT_EQ(w->Picture1->playedKey(), -1);
                EXPECT_FALSE(w->awaiting_answer);
                continue;
            }
            const double playedPause = clock.slept() - slept;
            EXPECT_EQ(g.points, 500 + g.scoring.wrong_cost);
            EXPECT_TRUE(w->awaiting_answer);
            const int greyed = w->Picture1->playedKey();
            if (played >= keyboardLowKey(Clef::Treble) && played <= keyboardHighKey(Clef::Treble)) {
                ASSERT_NE(greyed, -1) << "key " << played;
                EXPECT_EQ(w->Picture1->keyControl(greyed)->key, played);
            } else {
                EXPECT_EQ(greyed, -1);
            }
            // A wrong name clicked holds the game up as long.
            const QString names = pianoKeyNames(w->current_key).sharpName + pianoKeyNames(w->current_key).flatName;
            int wrong = 0;
            while (names.contains(QChar(u'A' + wrong)))
                ++wrong;
            const double beforeClick = clock.slept();
            w->but[std::size_t(wrong)]->click();
            EXPECT_NEAR(clock.slept() - beforeClick, playedPause, 1e-6);
            QTest::qWait(120);
            EXPECT_EQ(w->Picture1->playedKey(), -1);
        }
}

TEST_F(PianoGame, AForcedFlatAcceptsOnlyTheFlatName) {
    appState().note_type = 1;
    piano_game* w = open();
    playRun(w);
    // The run's last key made F#3, flats forced.
    w->current_key = 21;
    w->forced_accidental = QStringLiteral("b");
    GameSession& g = pianoSession();
    g.points = 300;
    w->but[piano_game::Sharp]->click();
    EXPECT_TRUE(w->sharp->isVisibleTo(w));
    w->but[piano_game::Flat]->click();
    EXPECT_FALSE(w->sharp->isVisibleTo(w)) << "the two exclude each other";
    w->but[piano_game::Sharp]->click();
    w->but[5]->click(); // F#
    EXPECT_LT(g.points, 300);
    EXPECT_TRUE(w->awaiting_answer);
    w->but[piano_game::Flat]->click();
    w->but[6]->click(); // Gb
    EXPECT_FALSE(w->awaiting_answer);
}

TEST_F(PianoGame, SkipCostsAndStartsTheNextRun) {
    piano_game* w = open();
    playRun(w);
    GameSession& g = pianoSession();
    g.points = 200;
    g.bonus_pending = g.penalty_pending = false;
    w->but[piano_game::Skip]->click();
    EXPECT_EQ(g.points, 200 + g.scoring.skip_unnamed);
    EXPECT_TRUE(w->new_run_needed);
    EXPECT_TRUE(g.bonus_pending);
    EXPECT_TRUE(g.penalty_pending);
    const int previous = w->current_key;
    clock.advance(0.3);
    w->timer3Tick();
    EXPECT_NE(w->current_key, previous);
}

TEST_F(PianoGame, HelpNamesTheKeysUntilThePromptCloses) {
    piano_game* w = open();
    playRun(w);
    bool namedDuring = false;
    QString promptText;
    QTimer::singleShot(0, [&] {
        namedDuring = w->Picture1->isLabelVisible(0) && w->Picture1->isLabelVisible(20);
        promptText = prompt::instance()->Label1->text();
        prompt::instance()->Command1->click();
    });
    pianoSession().points = 100;
    w->but[piano_game::Help]->click();
    EXPECT_TRUE(namedDuring);
    EXPECT_EQ(promptText, QStringLiteral("Remove Help"));
    EXPECT_FALSE(w->Picture1->isLabelVisible(0));
    EXPECT_EQ(pianoSession().points, 100 + pianoSession().scoring.help_cost);
}

TEST_F(PianoGame, PlayingAgainClearsTheLastKeysIndicators) {
    appState().note_type = 1;
    piano_game* w = open();
    playRun(w);
    w->current_key = 21; // F#3, flats forced
    w->forced_accidental = QStringLiteral("b");
    w->setVisibleNow(w->force_flat, true);
    w->but[piano_game::Flat]->click();
    pianoSession().seconds_left = 1;
    dialogs.answer(MsgResult::Ok);
    dialogs.answer(MsgResult::Yes);
    clock.advance(1.0);
    w->timer3Tick();
    ASSERT_TRUE(w->isLoaded());
    w->Timer3.stop();
    for (QLabel* indicator : {w->force_flat, w->force_sharp, w->flat, w->sharp, w->note_mark})
        EXPECT_FALSE(indicator->isVisibleTo(w));
    // The next key is forced by its own rule only.
    appState().note_type = 2;
    clock.advance(0.3);
    w->timer3Tick();
    playRun(w);
    EXPECT_EQ(w->force_flat->isVisibleTo(w), w->forced_accidental == QLatin1String("b"));
}

TEST_F(PianoGame, AtTheEndTheScoreGoesToThePianoList) {
    piano_game* w = open();
    playRun(w);
    pianoSession().points = 333;
    pianoSession().seconds_left = 1;
    dialogs.answer(MsgResult::Ok);
    dialogs.answer(MsgResult::Yes);
    clock.advance(1.0);
    w->timer3Tick();
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Piano Game"));
    EXPECT_EQ(appState().hall_piano[0].score, 333);
    ASSERT_TRUE(w->isLoaded());
    // Playing again: the next tick starts a new two minutes.
    w->Timer3.stop();
    clock.advance(0.1);
    w->timer3Tick();
    EXPECT_EQ(pianoSession().seconds_left, 120);
    EXPECT_EQ(pianoSession().points, 0);
}

} // namespace
} // namespace tonmarra
