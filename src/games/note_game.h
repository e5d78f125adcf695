#pragma once
// The Note game: a note slides along the staff towards the clef; naming it arms a rocket that the
// player drags under it and fires with the right mouse button. Two minutes, then the Hall of Fame.
#include "games/falling_note_game.h"

namespace tonmarra {

class note_game : public FallingNoteGame {
    Q_OBJECT
public:
    explicit note_game(Clef clef);

    // "&Note Game Bass" / "&Note Game Treble".
    static QString menuItemFor(Clef clef);

    bool rocket_launched = false;
    int disabled_letter = 0; // the letter button turned off after the last right answer
    QPushButton* speed_button = nullptr;

    // Opens the game as its menu command does: staff, clef, saved speed, shown.
    void open();

    void speedButtonClick();
    // A mouse button pressed anywhere in the game: the right one fires an armed rocket.
    void mouseDownAnywhere(Qt::MouseButton button);
    // The rocket dropped on the window at x (window units): it moves along the bottom of the staff.
    void dropRocketOnWindow(double x);

protected:
    QString gameName() const override { return QStringLiteral("Note Game"); }
    int hallListNumber() const override;
    void computeScoring() override;
    void tick() override;

    void onLoad() override;
    void onActivate() override;
    void butClick(int index) override;
    void answerLetter(int letter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void prepareNote();
    void noteSaved();
    bool draggingRocket_ = false;
};

} // namespace tonmarra
