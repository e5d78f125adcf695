#pragma once
// The Note game: a note slides along the staff towards the clef; naming it arms a rocket that the
// player drags under it and fires with the right mouse button. Two minutes, then the Hall of Fame.
#include "games/falling_note.h"
#include "games/game_window.h"

#include <QStringList>

class QLabel;
class QPushButton;

namespace tonmarra {

class note_game : public GameWindow {
    Q_OBJECT
public:
    explicit note_game(Clef clef);

    // "&Note Game Bass" / "&Note Game Treble".
    static QString menuItemFor(Clef clef);
    // The entries of both falling-note games: only one of them can be open at a time.
    static QStringList fallingGameMenuItems();
    static void setFallingGameMenusEnabled(bool enabled);

    enum Button { Quit = 7, Skip = 8, Setup = 9, Help = 10 };

    Clef note_clef;
    bool new_note_needed = true;
    bool rocket_armed = false;
    bool rocket_launched = false;
    bool quitting = false;
    bool layout_pending = true;
    QString note_letter;
    int note_step = 0;
    int disabled_letter = 0;
    FallingNote note;
    int screen_offset = 0;

    QPushButton* speed_button = nullptr;
    QPushButton* Command1 = nullptr; // "Counters"
    QLabel* rocket = nullptr;
    QLabel* cloud = nullptr;

    // Opens the game as its menu command does: staff, clef, saved speed, shown.
    void open();

    // The game loop; public so that tests can drive it tick by tick.
    void timer1Tick();
    void speedButtonClick();
    void command1Click();
    // A mouse button pressed anywhere in the game: the right one fires an armed rocket.
    void mouseDownAnywhere(Qt::MouseButton button);
    // The rocket dropped on the window at x (window units): it moves along the bottom of the staff.
    void dropRocketOnWindow(double x);

    void bonusFaceClick() override;
    void penaltyFaceClick() override;

protected:
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(bool& cancel) override;
    void onUnload() override;
    void butClick(int index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void drawStaffAndClef();
    void startNewGame();
    void prepareNote();
    void moveNote();
    void noteSaved();
    void endOfTime();
    void toggleCounters();
    // The crash of a lost note is heard only while the game fills the frame.
    bool isShownMaximised() const;
    // Runs a modal window or box with the game loop paused.
    template <class F> auto paused(F&& f);
    bool inTick_ = false;
    bool draggingRocket_ = false;
};

} // namespace tonmarra
