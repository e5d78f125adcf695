#pragma once
// The parts of a game window every game shares: letter and command buttons, the digit counters
// for points, bonus, penalty and the clock, the bonus and penalty faces, the stop watch, the
// captions drawn on the window, the colour flash and the full-width staff. Positions are in the
// game window's screen scale, (-1, 0)-(641, 479).
#include "games/game_session.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/midi_parser.h"

#include <QImage>
#include <QTimer>
#include <array>
#include <vector>

class QLabel;
class QPushButton;

namespace tonmarra {

// A row of digit pictures; index 0 is the units. It remembers the digits it shows so that only
// changed positions are redrawn.
struct DigitDisplay {
    std::vector<QLabel*> images;
    std::vector<int> shown;
    int digit(std::size_t position) const { return shown.at(position); }
};

class GameWindow : public Form {
    Q_OBJECT
public:
    explicit GameWindow(QWidget* parent = nullptr);

    // Games without letter buttons leave elements 0..6 empty.
    std::vector<QPushButton*> but;
    std::array<QImage, 10> digit;
    DigitDisplay points, bonus, penalty, clock;
    QLabel* bonus_face = nullptr;
    QLabel* penalty_face = nullptr;
    QLabel* note_face = nullptr;
    QImage note_face_orig, note_hit;
    QLabel* face_left = nullptr;
    QLabel* face_right = nullptr;
    QLabel* Image1 = nullptr; // the stop watch
    std::array<QLabel*, 6> line_{};
    QTimer Timer1;
    bool counters_visible = true;

    // Shows a control at once, or hides it, repainting its place before returning: game steps
    // wait between such changes without handling events.
    void setVisibleNow(QWidget* control, bool visible);
    void moveNow(QWidget* control, double left, double top);

    // The game's points, totals and faces.
    virtual GameSession& game() = 0;

    // Clicks of the faces (the pictures take the mouse; the other pictures let it through): the
    // bonus counts from now on, the penalty no longer.
    void bonusFaceClick();
    void penaltyFaceClick();

protected:
    QPushButton* addButton(const QString& caption, double pointSize);
    virtual void butClick(int index) {}
    // A note played on a keyboard or into the microphone while this window is the one in use.
    virtual void playedNote(const PlayedNote& note) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows `value` on a display, changing only the positions whose digit differs.
void showDigits(GameWindow& window, DigitDisplay& display, int value);

void add_points(GameWindow& window, GameSession& game, int amount);
void apply_bonus(GameWindow& window, GameSession& game, int step, bool reset);
void apply_penalty(GameWindow& window, GameSession& game, int step, bool reset);
void score_success(GameWindow& window, GameSession& game);
void reset_counters(GameWindow& window, GameSession& game);
void set_speed_scoring(GameWindow& window, GameSession& game);
void set_piano_scoring(GameSession& game);
// One tick of the clock: shows the new time when a second has passed.
void count_down(GameWindow& window, GameSession& game);
void draw_counter_captions(GameWindow& window, bool countersVisible);
void draw_speed_word(GameWindow& window, bool countersVisible);
// Erases the speed word (20 blanks on an opaque background) and writes the current one.
void redraw_speed_word(GameWindow& window);
void load_game_pictures(GameWindow& window, bool withNoteFaces);
void layout_game_window(GameWindow& window, int letterTop, int commandTop, int lastButton);
// Counters, faces, stop watch and the wrong-answer faces, as every game places them.
void layout_counters(GameWindow& window);
void flash_colours(GameWindow& window, bool countersVisible);
MsgResult confirm_game_quit(const QString& gameName);
// The end of a game's time: "Your Time Has Expired!", the points offered to the Hall of Fame list,
// then "Play Again". On anything but Yes the window closes without asking; returns true for Yes.
bool time_expired_play_again(GameWindow& window, const QString& gameName, int list);
void draw_game_staff(GameWindow& window);
void set_answer_buttons_enabled(GameWindow& window, bool enabled);
// The counters, the stop watch and the "Points" caption shown or hidden together.
void set_counters_visible(GameWindow& window, bool visible);
// Each tick while time remains: the chance draws that show a pending face.
void draw_faces(GameWindow& window, GameSession& game, int oneIn = 40);
void hide_game_faces(GameWindow& window);

} // namespace tonmarra
