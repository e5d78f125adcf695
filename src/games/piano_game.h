#pragma once
// The Piano Key game: the keys of a three-octave keyboard play runs of one to seven notes by
// themselves; when a run stops, the player names its last key with a letter, adding a sharp or a
// flat when needed. Two minutes, then the Hall of Fame.
#include "games/game_window.h"
#include "games/piano_key_rules.h"

namespace tonmarra {

class KeyboardPicture;

class piano_game : public GameWindow {
    Q_OBJECT
public:
    piano_game();

    static QString menuItem() { return QStringLiteral("mnuOPpianogame"); }
    // Opens the game as its menu command does.
    void open();

    enum Button { Quit = 7, Skip = 8, Setup = 9, Help = 10, Flat = 11, Sharp = 12 };

    bool new_run_needed = true;
    bool awaiting_answer = false;
    bool run_active = false;
    int run_length = 1;
    int run_count = 0;
    int current_key = 0;
    int previous_key = 0;
    QString forced_accidental;
    bool piano_quitting = false;
    bool layout_pending = true;
    // The mark stands over the key to name. The keyboard spans the window at every screen width
    // here, so the wide-screen placing of the mark is never needed.
    double note_mark_top = 250, note_mark_shift = 0;

    QTimer Timer3;
    KeyboardPicture* Picture1 = nullptr;
    QLabel* sharp = nullptr;
    QLabel* flat = nullptr;
    QLabel* force_sharp = nullptr;
    QLabel* force_flat = nullptr;
    QLabel* note_mark = nullptr;     // the mark over the key to name (`note_face_orig` shown)
    QLabel* note_hit_face = nullptr; // shown while the keys play

    // The game loop; public so that tests can drive it tick by tick.
    void timer3Tick();
    GameSession& game() override { return pianoSession(); }

protected:
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(bool& cancel) override;
    void onUnload() override;
    void butClick(int index) override;
    // The very key that ends the run answers; its name and any forced spelling do not matter. A
    // wrong key greys on the keyboard for a moment.
    void playedNote(const PlayedNote& note) override;

private:
    void answer(int letter);
    void judge(bool right, const QString& answered);
    void endOfAnswer();
    void hideIndicators();
    void endRun();
    bool endOfTime();
    void showForcing(const QString& forced);
};

} // namespace tonmarra
