#include "games/note_game.h"

#include "games/game_instructions.h"
#include "games/game_test_support.h"
#include "games/hall_of_fame.h"
#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

class NoteGame : public test::GameTest<note_game> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        fallingNoteSession() = GameSession{};
    }

    // As the menu command opens it; the tests run the game loop themselves.
    note_game* open(Clef clef) {
        window = new note_game(clef);
        window->open();
        window->Timer1.stop();
        return window;
    }
    // One tick of the game, a second after the one before.
    void tick(note_game* w) {
        clock.advance(1.0);
        w->timer1Tick();
    }
    static int shownDigits(const DigitDisplay& d) {
        int value = 0;
        for (std::size_t k = d.shown.size(); k-- > 0;)
            value = value * 10 + d.shown[k];
        return value;
    }
    // The value a display shows, read from its pictures.
    static int displayed(note_game* w, const DigitDisplay& d) {
        int value = 0;
        for (std::size_t k = d.images.size(); k-- > 0;) {
            const QImage shown = d.images[k]->pixmap().toImage();
            int digit = -1;
            for (int i = 0; i < 10; ++i)
                if (shown == w->digit[std::size_t(i)].convertToFormat(shown.format())) digit = i;
            value = value * 10 + digit;
        }
        return value;
    }
    static void nameTheNote(note_game* w) {
        w->but[std::size_t(w->note_letter.front().unicode() - u'A')]->click();
    }
    static int wrongLetter(note_game* w) { return (w->note_letter.front().unicode() - u'A' + 2) % 7; }
};

TEST_F(NoteGame, OpeningDrawsTheStaffLaysOutTheWindowAndLocksTheOtherGames) {
    note_game* w = open(Clef::Bass);
    EXPECT_EQ(w->caption(), QStringLiteral("Note Game"));
    for (const QString& item : FallingNoteGame::fallingGameMenuItems())
        EXPECT_FALSE(shell.menuEnabled.value(item, true)) << item.toStdString();
    EXPECT_EQ(w->Timer1.interval(), 600);

    // The five staff lines across the window, in white.
    const auto& p = w->canvas().primitives();
    std::vector<double> lines;
    for (const Primitive& q : p)
        if (q.kind == Kind::Line && q.x1 == 0 && q.x2 == 640 && q.y1 == q.y2) lines.push_back(q.y1);
    EXPECT_EQ(lines, (std::vector<double>{105, 135, 165, 195, 225}));

    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->placement(w->but[i]), QRectF((i + 1) * 19 + i * 70, 375, 70, 35)) << i;
    const double commandLefts[] = {124, 228, 332, 436};
    for (int i = 7; i <= 10; ++i)
        EXPECT_EQ(w->placement(w->but[i]), QRectF(commandLefts[i - 7], 420, 80, 35)) << i;
    EXPECT_EQ(w->placement(w->Command1), QRectF(0, 330, 70, 30));
    EXPECT_EQ(w->placement(w->speed_button), QRectF(0, 260, 70, 23));
    EXPECT_EQ(w->placement(w->bonus_face).left(), w->placement(w->bonus.images[1]).left());
    EXPECT_EQ(w->placement(w->penalty_face).left(), 564);
    EXPECT_EQ(displayed(w, w->clock), 120);
    EXPECT_TRUE(w->clock.images[2]->isVisibleTo(w));

    // The speed word and the captions.
    QStringList texts;
    for (const Primitive& q : p)
        if (q.kind == Kind::Text) texts << q.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Slowest")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Points")));

    appState().closing_all = true;
    w->unloadForm();
    for (const QString& item : FallingNoteGame::fallingGameMenuItems())
        EXPECT_TRUE(shell.menuEnabled.value(item)) << item.toStdString();
}

TEST_F(NoteGame, TheFirstTickResetsTheCountersAndSendsInANoteOfTheLevel) {
    appState().user_level = 0;
    note_game* w = open(Clef::Treble);
    fallingNoteSession().points = 999;
    const double slept = clock.slept();
    tick(w);
    EXPECT_GE(clock.slept() - slept, 0.5);
    EXPECT_EQ(fallingNoteSession().points, 0);
    EXPECT_EQ(displayed(w, w->clock), 119);
    EXPECT_EQ(plays(QStringLiteral("TICK1.mid")), 1);
    EXPECT_GE(w->note_step, 24);
    EXPECT_LE(w->note_step, 28);
    EXPECT_EQ(w->note.note_x, 620);
    EXPECT_EQ(w->placement(w->note_face).topLeft(), QPointF(620, w->note.note_y));
    EXPECT_FALSE(w->rocket->isVisibleTo(w));

    // Every note of a Novice treble game is C4 to G4; C4 carries its ledger line below the staff.
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        w->but[note_game::Skip]->click();
        tick(w);
        seen.insert(w->note_step);
        const bool middleC = w->note_step == 24;
        EXPECT_EQ(w->line_[3]->isVisibleTo(w), middleC);
        if (middleC) {
            EXPECT_EQ(w->placement(w->line_[3]).topLeft(), QPointF(w->note.note_x - 10, 255));
        }
    }
    EXPECT_EQ(seen, (std::set<int>{24, 25, 26, 27, 28}));
}

// The staff lines lie at 105, 135, ... 225 whatever the screen: a note on a line has its head's
// centre on that line at every screen width.
TEST_F(NoteGame, ALineNoteSitsOnItsLineAtEveryScreenWidth) {
    appState().user_level = 3;
    for (const int width : {640, 800, 1024, 1920}) {
        for (const Clef clef : {Clef::Treble, Clef::Bass}) {
            SCOPED_TRACE(testing::Message() << width << (clef == Clef::Treble ? " treble" : " bass"));
            appState().screen_width_px = width;
            note_game* w = open(clef);
            const int bottomLine = clef == Clef::Treble ? 26 : 14;
            int checked = 0;
            for (int i = 0; i < 40; ++i) {
                w->but[note_game::Skip]->click();
                tick(w);
                tick(w); // moved once along the staff
                const int above = w->note_step - bottomLine;
                if (above < 0 || above > 8 || above % 2 != 0) continue;
                const double lineY = 225 - 15 * above;
                EXPECT_NEAR(w->placement(w->note_face).center().y(), lineY, 1.0) << "step " << w->note_step;
                ++checked;
            }
            EXPECT_GT(checked, 0);
            appState().closing_all = true;
            w->unloadForm();
            appState().closing_all = false;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(NoteGame, NamingArmsTheRocketAndTheRightButtonLaunchesIt) {
    note_game* w = open(Clef::Treble);
    tick(w);
    const int letter = w->note_letter.front().unicode() - u'A';
    nameTheNote(w);
    EXPECT_EQ(fallingNoteSession().points, 50); // Slowest, Novice
    EXPECT_EQ(appState().treble_answers, 1);
    EXPECT_EQ(appState().treble_correct, 1);
    EXPECT_TRUE(w->rocket_armed);
    EXPECT_FALSE(w->but[letter]->isEnabled());
    EXPECT_TRUE(w->rocket->isVisibleTo(w));
    EXPECT_EQ(w->placement(w->rocket).topLeft(), QPointF(600, 330));

    tick(w);
    EXPECT_EQ(plays(QStringLiteral("TICK2.mid")), 1);
    tick(w);
    EXPECT_EQ(plays(QStringLiteral("TICK2.mid")), 1) << "once per note";

    // Dragged along the bottom of the staff: only its left changes.
    w->dropRocketOnWindow(250);
    EXPECT_EQ(w->placement(w->rocket).topLeft(), QPointF(250, 330));

    w->mouseDownAnywhere(Qt::RightButton);
    EXPECT_TRUE(w->rocket_launched);
    tick(w);
    EXPECT_EQ(plays(QStringLiteral("TICK3.mid")), 1);
    EXPECT_TRUE(w->cloud->isVisibleTo(w));
    EXPECT_EQ(w->placement(w->cloud).topLeft(), QPointF(250, 330));
    EXPECT_EQ(w->note.rocket_y, 310);
    EXPECT_EQ(w->placement(w->rocket).topLeft(), QPointF(250, 310));
}

TEST_F(NoteGame, ARocketUnderTheNoteSavesItWithAFlashAndASecondReward) {
    note_game* w = open(Clef::Treble);
    tick(w);
    nameTheNote(w);
    // Launched at once from where the note will be when the rocket reaches its height.
    const int height = int(w->placement(w->note_face).height());
    int k = 1;
    while (330 - 20 * k > w->note.note_y + height)
        ++k;
    w->dropRocketOnWindow(w->note.note_x - 20 * k + 10);
    w->mouseDownAnywhere(Qt::RightButton);
    int ticks = 0;
    while (!w->new_note_needed && ticks < 30) {
        tick(w);
        ++ticks;
    }
    ASSERT_TRUE(w->new_note_needed);
    EXPECT_EQ(plays(QStringLiteral("8noterwd.mid")), 1);
    EXPECT_EQ(plays(QStringLiteral("hit.wav")), 0);
    EXPECT_EQ(fallingNoteSession().points, 100);
    EXPECT_EQ(shownDigits(w->points), 100);
    EXPECT_EQ(w->backColour(), paletteColour(1));
    // The saved note flew out of the top of the window, the rocket under it.
    EXPECT_LT(w->placement(w->note_face).top(), -60);
    EXPECT_EQ(w->placement(w->rocket).top(),
              w->placement(w->note_face).top() + w->placement(w->note_face).height());
}

TEST_F(NoteGame, ALostNoteCostsNothingAndANewOneFollows) {
    note_game* w = open(Clef::Bass);
    tick(w);
    int ticks = 1;
    while (!w->new_note_needed && ticks < 40) {
        tick(w);
        ++ticks;
    }
    EXPECT_EQ(ticks, 29); // 640 down to 60 in 29 moves, the first tick moving it already
    EXPECT_EQ(fallingNoteSession().points, 0);
    tick(w);
    EXPECT_EQ(w->note.note_x, 620);
}

TEST_F(NoteGame, WrongNamesSkipsAndHelpCostTheirPoints) {
    note_game* w = open(Clef::Treble);
    tick(w);
    GameSession& g = fallingNoteSession();
    g.points = 200;
    w->but[std::size_t(wrongLetter(w))]->click();
    EXPECT_EQ(g.points, 175);
    EXPECT_EQ(plays(QStringLiteral("uhuh.wav")), 2);

    w->but[note_game::Skip]->click(); // before naming
    EXPECT_EQ(g.points, 135);
    EXPECT_EQ(appState().treble_answers, 2);
    tick(w);
    g.penalty_active = false; // whatever the faces did
    g.bonus_active = false;
    nameTheNote(w);
    EXPECT_EQ(g.points, 185);
    w->but[note_game::Skip]->click(); // after naming
    EXPECT_EQ(g.points, 170);
    EXPECT_TRUE(w->new_note_needed);
    EXPECT_FALSE(w->rocket_launched);
    tick(w);
    EXPECT_FALSE(w->rocket->isVisibleTo(w));
    EXPECT_FALSE(w->rocket_armed);

    g.points = 10;
    w->but[std::size_t(wrongLetter(w))]->click();
    EXPECT_EQ(g.points, 0);
    EXPECT_EQ(shownDigits(w->points), 0);
}

TEST_F(NoteGame, ALetterPressedBeforeTheFirstNoteNamesNothing) {
    note_game* w = open(Clef::Treble);
    ASSERT_TRUE(w->note_letter.isEmpty());
    w->but[0]->click();
    EXPECT_FALSE(w->rocket_armed);
    EXPECT_TRUE(w->but[0]->isEnabled());
    EXPECT_EQ(fallingNoteSession().points, 0);
}

TEST_F(NoteGame, TheSpeedButtonCyclesTheSpeedsAndKeepsTheChoice) {
    note_game* w = open(Clef::Treble);
    w->speedButtonClick();
    EXPECT_EQ(w->Timer1.interval(), 500);
    EXPECT_EQ(appState().note_game_interval, 500);
    EXPECT_EQ(fallingNoteSession().scoring, speedScoring(500, appState().user_level));
    const auto& p = w->canvas().primitives();
    EXPECT_EQ(p.back().text, QStringLiteral("Slow"));
    // The old word is erased from the left edge, where its face starts.
    const Primitive& erase = p[p.size() - 3];
    EXPECT_EQ(erase.text, QString(20, QLatin1Char(' ')));
    EXPECT_TRUE(erase.opaqueText);
    EXPECT_EQ(erase.x1, -1);
    EXPECT_EQ(p.back().x1, -1);
    w->speedButtonClick();
    w->speedButtonClick();
    EXPECT_EQ(w->Timer1.interval(), 300);
    w->speedButtonClick();
    EXPECT_EQ(w->Timer1.interval(), 600);
    EXPECT_EQ(w->canvas().primitives().back().text, QStringLiteral("Slowest"));
}

TEST_F(NoteGame, CountersHideWithTheirPointsCaption) {
    note_game* w = open(Clef::Treble);
    w->command1Click();
    EXPECT_FALSE(w->counters_visible);
    EXPECT_FALSE(w->points.images[0]->isVisibleTo(w));
    EXPECT_FALSE(w->Image1->isVisibleTo(w));
    // "Points" is overwritten by blanks on an opaque background; Bonus and Penalty stay.
    const auto& p = w->canvas().primitives();
    const Primitive& erase = p[p.size() - 3];
    EXPECT_EQ(erase.text, QString(15, QLatin1Char(' ')));
    EXPECT_TRUE(erase.opaqueText);
    EXPECT_EQ(p.back().text, QStringLiteral("Penalty"));
    w->command1Click();
    EXPECT_TRUE(w->points.images[0]->isVisibleTo(w));
}

TEST_F(NoteGame, WhenTimeRunsOutTheScoreGoesToTheHallOfFameAndDecliningCloses) {
    note_game* w = open(Clef::Treble);
    tick(w);
    fallingNoteSession().points = 420;
    fallingNoteSession().seconds_left = 1;
    w->command1Click(); // counters hidden: the end shows them again
    dialogs.answer(MsgResult::Ok);
    dialogs.answer(MsgResult::No);
    tick(w);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Your Time Has Expired!"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Note Game"));
    EXPECT_EQ(dialogs.messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.messages()[1].text, QStringLiteral("Would you like to Play Again ?"));
    EXPECT_EQ(dialogs.messages()[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(namesAsked, 1);
    EXPECT_EQ(appState().hall_note_treble[0].score, 420);
    EXPECT_EQ(appState().hall_note_treble[0].name, QStringLiteral("ZOE"));
    // Closed without the quit question.
    EXPECT_TRUE(window.isNull() || !window->isLoaded());
    EXPECT_FALSE(appState().closing_all);
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnuRHnotegame")));
}

TEST_F(NoteGame, PlayingAgainStartsANewTwoMinutes) {
    note_game* w = open(Clef::Bass);
    tick(w);
    fallingNoteSession().seconds_left = 1;
    dialogs.answer(MsgResult::Ok);
    dialogs.answer(MsgResult::Yes);
    tick(w);
    ASSERT_TRUE(w->isLoaded());
    EXPECT_EQ(fallingNoteSession().seconds_left, 120);
    EXPECT_EQ(fallingNoteSession().last_second, 0);
    EXPECT_TRUE(w->new_note_needed);
    EXPECT_TRUE(w->Timer1.isActive());
    w->Timer1.stop();
    fallingNoteSession().points = 300;
    tick(w);
    EXPECT_EQ(fallingNoteSession().points, 0);
    EXPECT_EQ(shownDigits(w->clock), 119);
}

TEST_F(NoteGame, QuitAsksAndSubmitsTheClosingBoxOnlyAsks) {
    note_game* w = open(Clef::Bass);
    tick(w);
    fallingNoteSession().points = 77;
    dialogs.answer(MsgResult::Cancel);
    w->but[note_game::Quit]->click();
    EXPECT_TRUE(w->isLoaded());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("This will end your Note Game session."));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quit Note Game"));
    EXPECT_EQ(namesAsked, 0);

    w->but[note_game::Quit]->click(); // OK
    EXPECT_EQ(dialogs.messages().size(), 2u) << "asked once, not again on closing";
    EXPECT_EQ(appState().hall_note_bass[0].score, 77);
    EXPECT_TRUE(window.isNull() || !window->isLoaded());

    // The close box asks, and gives no score.
    note_game* again = open(Clef::Treble);
    fallingNoteSession().points = 500;
    dialogs.answer(MsgResult::Ok);
    again->unloadForm();
    EXPECT_EQ(dialogs.messages().size(), 3u);
    EXPECT_EQ(appState().hall_note_treble[0].score, 0);
}

TEST_F(NoteGame, FacesAddTheBonusAndTakeThePenalty) {
    note_game* w = open(Clef::Treble);
    tick(w);
    GameSession& g = fallingNoteSession();
    // Tick until both faces have shown.
    for (int i = 0; i < 400 && (g.bonus_pending || g.penalty_pending); ++i) {
        if (w->new_note_needed || w->note.note_x < 100) w->but[note_game::Skip]->click();
        tick(w);
    }
    ASSERT_FALSE(g.bonus_pending);
    ASSERT_FALSE(g.penalty_pending);
    ASSERT_TRUE(g.penalty_active);
    w->bonusFaceClick();
    EXPECT_TRUE(g.bonus_active);
    EXPECT_FALSE(w->bonus_face->isVisibleTo(w));
    g.points = 0;
    nameTheNote(w);
    // Reward 50, +15 for the clicked bonus, -15 for the penalty left standing.
    EXPECT_EQ(g.points, 50);
    EXPECT_EQ(g.bonus_total, 15);
    EXPECT_EQ(g.penalty_total, 15);
    EXPECT_EQ(shownDigits(w->bonus), 15);
    EXPECT_EQ(shownDigits(w->penalty), 15);
}

TEST(GameInstructions, HeadingsAndTextTakeTheirColours) {
    resetAppState();
    test::ScriptedDialogs dialogs;
    std::vector<Primitive> printed;
    QTimer::singleShot(0, [&] {
        printed = Instruct::instance()->canvas().primitives();
        Instruct::instance()->Command1->click();
    });
    show_game_instructions(GameText::Note);
    QStringList texts;
    std::map<QString, QColor> colourOf;
    for (const Primitive& p : printed)
        if (p.kind == Kind::Text) {
            texts << p.text;
            colourOf[p.text.trimmed()] = p.pen;
        }
    ASSERT_EQ(texts.size(), gameInstructionLines(GameText::Note).size());
    EXPECT_EQ(texts[1], QStringLiteral("     GAME INSTRUCTIONS"));
    EXPECT_EQ(colourOf[QStringLiteral("GAME INSTRUCTIONS")], QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(colourOf[QStringLiteral("THINGS TO KNOW")], paletteColour(14));
    EXPECT_EQ(colourOf[QStringLiteral("Mouse right button launches rocket.")], paletteColour(15));
    EXPECT_EQ(colourOf[QStringLiteral("will reward you by flashing colors.")], paletteColour(15));
    // Every line reads on the window's ground.
    for (const auto& [text, colour] : colourOf)
        EXPECT_GE(contrastRatio(colour, Instruct::instance()->backColour()), kMinTextContrast) << text.toStdString();
}

} // namespace
} // namespace tonmarra
