#include "games/demo_game.h"

#include "games/game_test_support.h"
#include "games/hall_of_fame.h"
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
#include <algorithm>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

class DriveGame : public test::GameTest<demo_game> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        random().seed(21);
        fallingNoteSession() = GameSession{};
        hallName = QStringLiteral("MAX");
    }

    // Opened as the menu opens it, the drive-by run to its end, the timers then left to the test.
    demo_game* openAndStart(Clef clef) {
        window = new demo_game(clef);
        window->open();
        window->Timer2.stop();
        for (int i = 0; i < 60 && window->drive_away->isVisibleTo(window); ++i)
            window->timer2Tick();
        window->Timer1.stop();
        window->movment_timer.stop();
        return window;
    }
    void tick(demo_game* w) {
        clock.advance(1.0);
        w->timer1Tick();
    }
    static int letterOf(demo_game* w) { return w->note_letter.front().unicode() - u'A'; }
    static QPointF centre(demo_game* w, QWidget* control) { return w->placement(control).center(); }
};

TEST_F(DriveGame, OpeningLaysOutTheWindowAndTheDriveByStartsTheGame) {
    window = new demo_game(Clef::Treble);
    demo_game* w = window;
    w->open();
    w->Timer2.stop();
    EXPECT_EQ(w->caption(), QStringLiteral("Treble Note Drive Game"));
    EXPECT_EQ(w->backColour(), paletteColour(9));
    for (const QString& item : FallingNoteGame::fallingGameMenuItems())
        EXPECT_FALSE(shell.menuEnabled.value(item, true)) << item.toStdString();

    const double commandLefts[] = {124, 228, 332, 436};
    for (int i = 7; i <= 10; ++i)
        EXPECT_EQ(w->placement(w->but[i]), QRectF(commandLefts[i - 7], 434, 80, 35)) << i;
    const double letterLefts[] = {84, 157, 230, 303, 376, 449, 522};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->placement(w->alphabet[i]), QRectF(letterLefts[i], 330, 64, 53)) << i;
    EXPECT_EQ(w->placement(w->movement_speed), QRectF(118, 407, 116, 14));
    EXPECT_EQ(w->placement(w->note_speed), QRectF(262, 407, 116, 14));
    EXPECT_EQ(w->placement(w->obstacle_number), QRectF(406, 407, 116, 14));
    EXPECT_EQ(w->placement(w->Command1), QRectF(0, 280, 80, 35));
    EXPECT_EQ(w->placement(w->Command2), QRectF(0, 325, 80, 35));
    std::map<QString, QPointF> texts;
    for (const Primitive& p : w->canvas().primitives())
        if (p.kind == Kind::Text) texts[p.text] = {p.x1, p.y1};
    EXPECT_EQ(texts[QStringLiteral("Obstacle Speed")], QPointF(120, 388));
    EXPECT_EQ(texts[QStringLiteral("Note Speed")].x(), 279);
    EXPECT_EQ(texts[QStringLiteral("# Of Obstacles")].x(), 414);
    // The ends of the bars say which way is slow and which fast.
    std::multimap<QString, QPointF> ends;
    for (const Primitive& p : w->canvas().primitives())
        if (p.kind == Kind::Text) ends.insert({p.text, {p.x1, p.y1}});
    for (QScrollBar* bar : {w->movement_speed, w->note_speed}) {
        const QRectF at = w->placement(bar);
        const auto near = [&](const QString& word, double x) {
            const auto [from, to] = ends.equal_range(word);
            return std::any_of(from, to, [&](const auto& e) {
                return std::abs(e.second.x() - x) < 30 && std::abs(e.second.y() - at.bottom()) < 2;
            });
        };
        EXPECT_TRUE(near(QStringLiteral("Slow"), at.left())) << at.left();
        EXPECT_TRUE(near(QStringLiteral("Fast"), at.right() - 15)) << at.right();
    }

    // Before the drive-by: nothing runs and the controls wait.
    EXPECT_FALSE(w->Timer1.isActive());
    EXPECT_FALSE(w->movment_timer.isActive());
    EXPECT_TRUE(w->drive_away->isVisibleTo(w));
    EXPECT_FALSE(w->alphabet[0]->isVisibleTo(w));
    EXPECT_EQ(w->placement(w->drive_away).topLeft(), QPointF(-35, 70));

    int ticks = 0;
    while (w->drive_away->isVisibleTo(w) && ticks < 60) {
        w->timer2Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 43); // 16 units a tick from -35 until beyond 642
    EXPECT_EQ(plays(QStringLiteral("car.wav")), 1);
    EXPECT_EQ(plays(QStringLiteral("carrun.mid")), 1);
    EXPECT_FALSE(w->Timer2.isActive());
    EXPECT_TRUE(w->Timer1.isActive());
    EXPECT_TRUE(w->movment_timer.isActive());
    EXPECT_TRUE(w->alphabet[6]->isVisibleTo(w));
    EXPECT_TRUE(w->note_speed->isVisibleTo(w));
    // One sign in play by default.
    EXPECT_TRUE(w->obstacle[0]->isVisibleTo(w));
    EXPECT_FALSE(w->obstacle[1]->isVisibleTo(w));
}

TEST_F(DriveGame, AFirstGameStartsWithSignsABeginnerCanFollow) {
    demo_game* w = openAndStart(Clef::Treble);
    // At most two hops in three seconds, and the bar shows the same speed.
    EXPECT_GE(w->movment_timer.interval(), 1500);
    EXPECT_EQ(w->movement_speed->value(), w->movment_timer.interval());
    EXPECT_LT(w->movement_speed->value(), w->movement_speed->maximum()) << "not at the slow end either";
}

TEST_F(DriveGame, SignsStandStillBehindTheHallOfFame) {
    demo_game* w = openAndStart(Clef::Bass);
    std::vector<bool> movingWhileAsked;
    setHallOfFameScreens({[&] {
                              movingWhileAsked.push_back(w->movment_timer.isActive());
                              return QStringLiteral("AL");
                          },
                          [&] { movingWhileAsked.push_back(w->movment_timer.isActive()); }});
    // Time runs out, the score is entered, and the player plays again.
    tick(w);
    w->movment_timer.start();
    fallingNoteSession().points = 300;
    fallingNoteSession().seconds_left = 1;
    dialogs.answer(MsgResult::Ok);
    dialogs.answer(MsgResult::Yes);
    tick(w);
    EXPECT_EQ(movingWhileAsked, (std::vector<bool>{false, false}));
    EXPECT_TRUE(w->movment_timer.isActive()) << "the new game moves them again";

    // Quit with a better score.
    fallingNoteSession().points = 400;
    dialogs.answer(MsgResult::Ok);
    w->but[demo_game::Quit]->click();
    EXPECT_EQ(movingWhileAsked, (std::vector<bool>{false, false, false, false}));
}

TEST_F(DriveGame, SavedSettingsSetTheTimersAndTheSignsInPlay) {
    appState().drive_note_speed = 250;
    appState().drive_movement_speed = 500;
    appState().drive_obstacle_count = 4;
    demo_game* w = openAndStart(Clef::Bass);
    EXPECT_EQ(w->Timer1.interval(), 250);
    EXPECT_EQ(w->movment_timer.interval(), 500);
    EXPECT_EQ(w->note_speed->value(), 250);
    EXPECT_EQ(fallingNoteSession().scoring, speedScoring(300, 0)); // scored as Fastest
    for (int i = 0; i < kObstacleCount; ++i)
        EXPECT_EQ(w->obstacle[i]->isVisibleTo(w), i < 4) << i;

    // Only the signs in play move.
    const auto before = w->obstacles;
    w->movementTick();
    for (int i = 0; i < kObstacleCount; ++i)
        EXPECT_EQ(w->obstacles[i] == before[i], i >= 4) << i;

    w->obstacle_number->setValue(2);
    EXPECT_EQ(appState().drive_obstacle_count, 2);
    EXPECT_FALSE(w->obstacle[2]->isVisibleTo(w));
    w->note_speed->setValue(600);
    EXPECT_EQ(appState().drive_note_speed, 600);
    EXPECT_EQ(w->Timer1.interval(), 600);
    w->movement_speed->setValue(1000);
    EXPECT_EQ(appState().drive_movement_speed, 1000);
}

TEST_F(DriveGame, NoteSpeedsAreScoredByTheirClass) {
    struct Case {
        int speed, scoredAs;
        const char* word;
    };
    for (const Case& c : {Case{1000, 600, nullptr}, Case{600, 600, "Slowest"}, Case{250, 300, nullptr},
                          Case{400, 400, "Fast"}}) {
        SCOPED_TRACE(c.speed);
        appState().drive_note_speed = std::int16_t(c.speed);
        demo_game* w = openAndStart(Clef::Treble);
        EXPECT_EQ(fallingNoteSession().scoring, speedScoring(c.scoredAs, 0));
        bool wordShown = false;
        for (const Primitive& p : w->canvas().primitives())
            if (p.kind == Kind::Text && c.word && p.text == QLatin1String(c.word)) wordShown = true;
        EXPECT_EQ(wordShown, c.word != nullptr);
        appState().closing_all = true;
        w->unloadForm();
        appState().closing_all = false;
    }
}

TEST_F(DriveGame, TheRightLetterStartsTheCarAndAnyLetterAfterItCosts) {
    demo_game* w = openAndStart(Clef::Treble);
    tick(w);
    GameSession& g = fallingNoteSession();
    g.points = 100;
    g.penalty_active = false;
    const int right = letterOf(w);
    w->alphabetClick((right + 1) % 7);
    EXPECT_EQ(g.points, 75);
    EXPECT_FALSE(w->rocket->isVisibleTo(w));

    w->alphabetClick(right);
    EXPECT_EQ(g.points, 125);
    EXPECT_TRUE(w->rocket_armed);
    EXPECT_TRUE(w->rocket->isVisibleTo(w));
    EXPECT_EQ(w->placement(w->rocket).topLeft(), QPointF(600, 330));
    const QPalette named = w->alphabet[right]->palette();
    const QPalette waiting = w->alphabet[(right + 1) % 7]->palette();
    EXPECT_NE(named.color(QPalette::Window), waiting.color(QPalette::Window)) << "the named letter stands out";
    for (const QPalette& p : {named, waiting})
        EXPECT_GE(contrastRatio(p.color(QPalette::WindowText), p.color(QPalette::Window)), kMinTextContrast);
    EXPECT_EQ(plays(QStringLiteral("car.wav")), 2); // the drive-by's, then this one
    w->alphabetClick(right);
    EXPECT_EQ(g.points, 100);
    EXPECT_EQ(appState().treble_answers, 3);
    EXPECT_EQ(appState().treble_correct, 1);

    // The next note gives the label its colours back.
    w->but[FallingNoteGame::Skip]->click();
    tick(w);
    EXPECT_EQ(w->alphabet[right]->palette(), w->alphabet[(right + 1) % 7]->palette());
    EXPECT_TRUE(w->letter_open);
}

TEST_F(DriveGame, ASignBumpCostsOncePerReturnToOpenGround) {
    demo_game* w = openAndStart(Clef::Treble);
    tick(w);
    GameSession& g = fallingNoteSession();
    w->alphabetClick(letterOf(w));
    g.points = 500;
    const int cost = -g.scoring.help_cost;
    const QRectF sign = w->placement(w->obstacle[0]);

    w->dragCarOver(sign.center()); // straight from the car onto the sign: no open ground yet
    EXPECT_EQ(g.points, 500);
    w->dragCarOver(QPointF(300, 20)); // open ground above the staff
    w->dragCarOver(sign.center());
    EXPECT_EQ(g.points, 500 - cost);
    EXPECT_EQ(w->placement(w->rocket).topLeft(), QPointF(sign.left() + 16, sign.top() + 16));
    w->dragCarOver(sign.center() + QPointF(2, 2));
    EXPECT_EQ(g.points, 500 - cost);
    w->dragCarOver(QPointF(300, 20));
    w->dragCarOver(sign.center());
    EXPECT_EQ(g.points, 500 - 2 * cost);
}

TEST_F(DriveGame, DroppingTheCarOnTheNoteSavesItAndTheNextTickDrivesItAway) {
    demo_game* w = openAndStart(Clef::Bass);
    tick(w);
    GameSession& g = fallingNoteSession();
    w->alphabetClick(letterOf(w));
    const int afterName = g.points;
    g.bonus_active = g.penalty_active = false;

    // Anywhere else, the car only moves, centred on the drop.
    w->dropCarAt(QPointF(300, 20));
    EXPECT_EQ(w->placement(w->rocket).topLeft(), QPointF(284, 4));
    EXPECT_FALSE(w->note_saved);

    w->movment_timer.start();
    const QRectF note = w->placement(w->note_face);
    w->dropCarAt(note.center());
    EXPECT_TRUE(w->note_saved);
    EXPECT_EQ(g.points, afterName + g.scoring.reward);
    EXPECT_FALSE(w->movment_timer.isActive()) << "the signs stand still";
    EXPECT_EQ(w->placement(w->rocket).topLeft(), QPointF(note.left() + 11, note.top() + 32));

    tick(w);
    EXPECT_TRUE(w->new_note_needed);
    EXPECT_LT(w->placement(w->rocket).top(), -60);
    EXPECT_TRUE(w->cloud->isVisibleTo(w));
    EXPECT_TRUE(w->alphabet[0]->isVisibleTo(w));
    EXPECT_TRUE(w->obstacle[0]->isVisibleTo(w));
    EXPECT_EQ(g.points, afterName + g.scoring.reward) << "no more points for the drive";
    tick(w);
    EXPECT_TRUE(w->movment_timer.isActive());
    EXPECT_FALSE(w->note_saved);
}

TEST_F(DriveGame, AtTheEndTheScoreGoesToTheDriveListAndDecliningCloses) {
    demo_game* w = openAndStart(Clef::Treble);
    tick(w);
    fallingNoteSession().points = 640;
    fallingNoteSession().seconds_left = 1;
    dialogs.answer(MsgResult::Ok);
    dialogs.answer(MsgResult::No);
    tick(w);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Note Drive Game"));
    EXPECT_EQ(dialogs.messages()[1].title, QStringLiteral("Note Drive Game"));
    EXPECT_EQ(appState().hall_drive_treble[0].score, 640);
    EXPECT_TRUE(window.isNull() || !window->isLoaded());
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnuRHdemogame")));
}

} // namespace
} // namespace tonmarra
