#pragma once
// The Drive game: the note slides in as in the Note game; naming it with a letter label starts a
// race car, which the player drags onto the note to drive it away. Road signs wander over the
// window and cost points when the car is dragged into them. Three scroll bars set the note speed,
// the signs' speed and how many there are.
#include "games/drive_obstacles.h"
#include "games/falling_note_game.h"

#include <QPointF>

class QScrollBar;

namespace tonmarra {

class demo_game : public FallingNoteGame {
    Q_OBJECT
public:
    explicit demo_game(Clef clef);

    // "Drive &Game Bass" / "Drive &Game Treble".
    static QString menuItemFor(Clef clef);

    // Opens the game as its menu command does.
    void open();

    std::array<QLabel*, 7> alphabet{};
    QPushButton* Command2 = nullptr; // "Scramble"
    QScrollBar* note_speed = nullptr;
    QScrollBar* movement_speed = nullptr;
    QScrollBar* obstacle_number = nullptr;
    QTimer movment_timer;
    QTimer Timer2; // the opening drive-by
    QLabel* drive_away = nullptr;
    std::array<QLabel*, kObstacleCount> obstacle{};
    std::array<Obstacle, kObstacleCount> obstacles{};
    std::array<int, kObstacleCount> obstacle_picture{};
    ObstacleField field{};

    bool intro_pending = true;
    bool letter_open = true;
    int named_letter = 0;
    bool note_saved = false;
    bool over_open_ground = false;
    bool obstacle_change_armed = false;

    void timer2Tick();
    void movementTick();
    void alphabetClick(int index);
    void command2Click();
    // The car dragged over a point of the window, and dropped there (window units).
    void dragCarOver(QPointF at);
    void dropCarAt(QPointF at);

    int obstaclesInPlay() const;

protected:
    QString gameName() const override { return QStringLiteral("Note Drive Game"); }
    int hallListNumber() const override;
    void computeScoring() override;
    void tick() override;

    void onLoad() override;
    void onActivate() override;
    void butClick(int index) override;
    void answerLetter(int letter) override { alphabetClick(letter); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void holdMotion(bool hold) override;

private:
    void layOut();
    void noteSpeedChanged(int value);
    void movementSpeedChanged(int value);
    void obstacleNumberChanged(int value);
    void showObstaclesInPlay(bool visible);
    void setLabelColours(int index, bool named);
    void prepareNote();
    void driveNoteAway();
    QPointF toLogical(QPoint windowPx) const;
    int obstacleAt(QPointF at) const;
    bool draggingCar_ = false;
    bool motionHeld_ = false; // the signs were moving when a box stopped them
};

} // namespace tonmarra
