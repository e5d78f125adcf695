#include "games/falling_note_game.h"

#include "drills/played_answer.h"
#include "games/demo_game.h"
#include "games/game_test_support.h"
#include "games/note_game.h"
#include "settings/extra_settings.h"
#include "support/fake_note_input.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace tonmarra {
namespace {

enum class Game { Note, Drive };

class PlayedFallingNote : public test::GameTest<FallingNoteGame> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        fallingNoteSession() = GameSession{};
        extraSettings() = ExtraSettings{};
    }
    void TearDown() override {
        extraSettings() = ExtraSettings{};
        GameTest::TearDown();
    }
    // Opened as the menu opens it, the first note sent in and the timers left to the test.
    FallingNoteGame* open(Game game, Clef clef, int ticks = 3) {
        if (game == Game::Note) {
            auto* w = new note_game(clef);
            window = w;
            w->open();
        } else {
            auto* w = new demo_game(clef);
            window = w;
            w->open();
            w->Timer2.stop();
            for (int i = 0; i < 60 && w->drive_away->isVisibleTo(w); ++i)
                w->timer2Tick();
            w->movment_timer.stop();
        }
        window->Timer1.stop();
        for (int i = 0; i < ticks; ++i) {
            clock.advance(1.0);
            window->timer1Tick();
        }
        return window;
    }
    void close() {
        appState().closing_all = true;
        window->unloadForm();
        appState().closing_all = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A wrong letter clicked, as the game's own letter control takes it.
    static void clickWrongLetter(FallingNoteGame* w, Game game) {
        const int wrong = (w->note_letter.front().unicode() - u'A' + 3) % 7;
        if (game == Game::Note)
            w->but[std::size_t(wrong)]->click();
        else
            static_cast<demo_game*>(w)->alphabetClick(wrong);
    }

    static int answers(Clef clef) { return clef == Clef::Bass ? appState().bass_answers : appState().treble_answers; }
    static int correct(Clef clef) { return clef == Clef::Bass ? appState().bass_correct : appState().treble_correct; }

    test::FakeNoteInput keyboard;
};

// Where the grey head's centre is, from the mark's placement (the sharp's room, then the head).
QPointF headCentre(const QRectF& mark) {
    return {mark.left() + mark.width() * 910 / 1300, mark.center().y()};
}

// A wrong played key shows in grey where it is written, in the falling note's column, costs what a
// wrong letter costs and holds the game up no longer than a click; a right one shows nothing.
TEST_F(PlayedFallingNote, AWrongPlayedKeyShowsGreyOnTheStaffForAMoment) {
    struct Case {
        const char* what;
        int whiteSteps; // the played key's white key, in steps from the asked note
        int semitones;  // then up by these
        bool strict;
        bool right;
    };
    const std::vector<Case> cases = {
        {"the very key", 0, 0, false, true},
        {"the letter an octave up", 7, 0, false, true},
        {"the letter an octave up, octave required", 7, 0, true, false},
        {"the next white key up", 1, 0, false, false},
        {"the next white key down", -1, 0, false, false},
        {"a black key", 0, 1, false, false},
    };
    for (Game game : {Game::Note, Game::Drive})
        for (Clef clef : {Clef::Treble, Clef::Bass})
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << (game == Game::Note ? "Note game " : "Drive game ")
                                                << (clef == Clef::Bass ? "bass: " : "treble: ") << c.what);
                FallingNoteGame* w = open(game, clef);
                ASSERT_TRUE(w->isActiveForm());
                extraSettings().played_octave_strict = c.strict;
                GameSession& g = fallingNoteSession();
                g.points = 500;
                g.penalty_active = g.bonus_active = false;
                int whiteSteps = c.whiteSteps;
                // E and B have no black key above: the black key above the white key below, then.
                if (c.semitones && isWhiteKey(stepKey(w->note_step + whiteSteps) + 1)) --whiteSteps;
                const int played = midiOfKeyIndex(stepKey(w->note_step + whiteSteps)) + c.semitones;
                const int correctBefore = correct(clef);
                const int answersBefore = answers(clef);
                const double slept = clock.slept();
                keyboard.play(played);
                const double playedPause = clock.slept() - slept;

                QWidget* grey = shownPlayedNote(*w);
                EXPECT_EQ(answers(clef), answersBefore + 1);
                if (c.right) {
                    EXPECT_EQ(grey, nullptr);
                    EXPECT_EQ(correct(clef), correctBefore + 1);
                    close();
                    continue;
                }
                ASSERT_NE(grey, nullptr);
                EXPECT_EQ(correct(clef), correctBefore);
                EXPECT_EQ(g.points, 500 + g.scoring.wrong_cost);
                const QPointF centre = headCentre(w->placement(grey));
                EXPECT_DOUBLE_EQ(centre.x(), w->note.note_x + 26.5);
                EXPECT_DOUBLE_EQ(centre.y(), placeNote(w->note_step + whiteSteps, clef).centreY);
                EXPECT_EQ(grey->property("sharp").toBool(), c.semitones != 0);

                // A wrong letter clicked pauses the game as long, and costs as much.
                const double beforeClick = clock.slept();
                clickWrongLetter(w, game);
                EXPECT_NEAR(clock.slept() - beforeClick, playedPause, 1e-6);
                EXPECT_EQ(g.points, 500 + 2 * g.scoring.wrong_cost);

                // The faces' shake took longer than the moment: the mark goes at once.
                QTest::qWait(120);
                EXPECT_EQ(shownPlayedNote(*w), nullptr);
                close();
            }
}

// While the note is still coming in at the right edge, the grey head stays inside the window.
TEST_F(PlayedFallingNote, TheGreyNoteStaysInsideTheWindowAtTheRightEdge) {
    FallingNoteGame* w = open(Game::Note, Clef::Treble, 1);
    ASSERT_GT(w->note.note_x + 53, 641);
    keyboard.play(midiOfKeyIndex(stepKey(w->note_step + 1)));
    QWidget* grey = shownPlayedNote(*w);
    ASSERT_NE(grey, nullptr);
    EXPECT_LE(w->placement(grey).right(), 641);
}

} // namespace
} // namespace tonmarra
