#pragma once
// What the Note game and the Drive game share: one clef, a note that enters at the right and
// slides towards the clef, the two-minute clock, Quit / Skip / Setup / Help, the counters switch,
// and the end of time with the Hall of Fame and "Play Again". Only one of the two is open at a time.
#include "games/falling_note.h"
#include "games/game_window.h"

#include <QStringList>

class QLabel;
class QPushButton;

namespace tonmarra {

class FallingNoteGame : public GameWindow {
    Q_OBJECT
public:
    explicit FallingNoteGame(Clef clef);

    // The menu entries of both falling-note games, disabled while either is open.
    static QStringList fallingGameMenuItems();
    static void setFallingGameMenusEnabled(bool enabled);

    enum Button { Quit = 7, Skip = 8, Setup = 9, Help = 10 };

    Clef clef;
    bool new_note_needed = true;
    bool rocket_armed = false; // the note was named: the rocket (or the car) can be used
    bool quitting = false;
    bool layout_pending = true;
    QString note_letter;
    int note_step = 0;
    FallingNote note;

    QPushButton* Command1 = nullptr; // "Counters"
    QLabel* rocket = nullptr;        // the rocket, or the race car
    QLabel* cloud = nullptr;

    // The game loop; public so that tests can drive it tick by tick. Ticks do not nest: a tick
    // that opens a box lets no other tick run meanwhile.
    void timer1Tick();
    void command1Click();

    GameSession& game() override { return fallingNoteSession(); }

protected:
    // "Note Game", "Note Drive Game": the quit question and the end-of-time boxes.
    virtual QString gameName() const = 0;
    virtual int hallListNumber() const = 0;
    // The scoring values for the game's current speed.
    virtual void computeScoring() = 0;
    // One tick of the game's own loop.
    virtual void tick() = 0;
    // The letter (0..6 for A..G) named, as its button or label does.
    virtual void answerLetter(int letter) = 0;
    // A played key names a letter as its button does; a wrong one shows in grey on the staff.
    void playedNote(const PlayedNote& played) override;

    void drawStaffAndClef();
    void startNewGame();
    // What every new note starts with: no cloud, no faces, no ledger lines, the note's plain
    // picture and no rocket (or car); a new game's counters are reset half a second in.
    void clearForNewNote();
    // Chooses the next note and puts it, with its ledger lines, at the right edge.
    void placeNewNote();
    // The note (and its ledger lines) where `note` says it is.
    void moveNote();
    bool isShownMaximised() const;
    void toggleCounters();
    // Quit, Skip, Setup and Help as both games have them.
    void quitClicked();
    void skipClicked();
    // One answer of the game for the answer records.
    void recordFallingAnswer(const QString& given, bool right, bool skipped = false);
    void setupClicked();
    void helpClicked();
    // Time is over: the score goes to the Hall of Fame, then "Play Again" or the window closes.
    // Returns true when a new game begins.
    bool endOfTime(bool stopMusicFirst);

    void onQueryUnload(bool& cancel) override;
    void onUnload() override;

    // Any other motion of the window (the Drive game's signs), held still while a box is up.
    virtual void holdMotion(bool /*hold*/) {}

    // Runs a modal window or box with the game loop paused.
    template <class F> auto paused(F&& f) {
        const bool wasRunning = Timer1.isActive();
        Timer1.stop();
        holdMotion(true);
        struct Resume {
            FallingNoteGame* w;
            bool on;
            ~Resume() {
                if (!w->isLoaded()) return;
                w->holdMotion(false);
                if (on) w->Timer1.start();
            }
        } resume{this, wasRunning};
        return f();
    }

private:
    bool inTick_ = false;
};

} // namespace tonmarra
