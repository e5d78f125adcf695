#pragma once
// The sight-read speed drill: name as many natural notes as possible while a countdown runs from
// 120 to 0, against the clef's best score; or, in Continuous Mode, watch the notes named one by
// one at an adjustable pace. A window of its own (not a child of the frame) for each clef.
#include "notation/pitch.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/midi_parser.h"
#include "settings/app_state.h"

#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QScrollBar;

namespace tonmarra {

// ---- rules ----

inline constexpr int kSpeedDrillSeconds = 121; // the first tick shows 120
// The bright variant of a palette colour: below 8 it is the colour + 8.
int brightColour(int index);
// "Timer: 120    ": what the status line shows in the timed mode.
QString timerText(int secondsLeft);
// "Delay: 1.0 sec.".
QString delayText(int milliseconds);
// "Previous Best: 12".
QString previousBestText(int best);
// The result message, and whether the score is a new best (equal is not).
struct SpeedResult {
    bool newBest = false;
    QString text;
};
SpeedResult speedResult(int score, int best);
std::int16_t& bestScoreOf(AppState& state, Clef clef);

// ---- the window ----

class sr_drill_treble : public Form {
    Q_OBJECT
public:
    explicit sr_drill_treble(Clef clef = Clef::Treble);
    // The two windows live from their first use to the end of the program.
    static sr_drill_treble* instance();

    enum Button { Help = 7, Skip = 8, Setup = 9, Reset = 10, Quit = 11, ContinuousStep = 99 };

    // As the menu command opens it: shown, and a new run when it was not already showing.
    void open();

    Clef clef = Clef::Treble;
    bool continuous = false;
    bool needsLayout = true;
    std::int16_t secondsLeft = 0;
    int score = 0;
    int position = 1;
    KeyIndex key = 0;
    QString name;
    std::int16_t noteY = 0;
    QChar answerLetter;
    ColourScheme colours;

    std::vector<QPushButton*> but;
    QPushButton* Command1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTimer Timer1;

    // The wrong-letter beep; tests listen to it.
    std::function<void()> beep;

    // The events.
    void activate();
    void timer1Tick();
    void butClick(int index);
    // A played note presses the letter it names.
    void playedNote(const PlayedNote& note);
    void command1Click();
    void hScroll1Change();

    void showSpeedResult();
    void closeSpeedDrill();

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel) override;
    // Activation by the window system is not a new run: switching programs or closing a message
    // box must not restart the clock. The drill starts its runs where the program hands it the
    // focus (opening, and coming back from its own setup and help windows).
    bool event(QEvent* e) override;

private:
    void layOut();
    void drawStaffAndClef();
    void askNote(int x);
    void drawNote(int x, int y);
    void reveal();
    void printStatus(const QString& text, int colour, bool opaque);
    // A message box, with the countdown held while it is open.
    MsgResult ask(const QString& text, MsgButtons buttons, const QString& title);
    QString title() const;
};

// The bass window: the same design with the tag "Bass ".
class sr_drill_bass final : public sr_drill_treble {
    Q_OBJECT
public:
    sr_drill_bass();
    static sr_drill_bass* instance();
};

} // namespace tonmarra
