#pragma once
// The life cycle every note-reading drill window shares: set-up on the first activation, answer
// counters, the shaking face after a wrong answer, the progress row after right answers, and the
// firework that celebrates a complete session.
#include "notation/pitch.h"
#include "platform/form.h"
#include "platform/midi_parser.h"
#include "settings/app_state.h"

#include <QColor>
#include <QTimer>
#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;

namespace tonmarra {

class Random;

// The state of one open drill window.
struct DrillSession {
    Clef clef = Clef::Treble;
    ColourScheme colours;
    bool initialised = false;
    bool timerWasOn = false;
    KeyIndex key = 0;
    QString name;
    std::int16_t noteY = 0;
    std::int16_t position = 1; // 1-based place of the current note in the row
    std::int16_t rows = 0;     // rows completed in this session
    bool done = false;         // the session is complete; the celebration runs
    // The score shown at the end: questions finished, how many without a wrong answer or a
    // skip, how many skipped, and when the session began (seconds since midnight).
    int questions = 0;
    int firstTry = 0;
    int skipped = 0;
    bool missedThisOne = false; // a wrong answer or a skip was given to the question now asked
    double startSeconds = 0;
};

// ---- the score at the end ----

struct DrillScore {
    int questions = 0;
    int firstTry = 0;
    int skipped = 0;
    int seconds = 0;
};
// Seconds from `start` to `now` (both since midnight), across midnight.
int elapsedSeconds(double start, double now);
// "Right at the first try: 60 of 64", "Skipped: 2", "Time: 5 min 07 s", one to a line.
QString drillScoreText(const DrillScore& score);

// The word of the letter followed by the name's accidental, as a revealed answer shows it: "Db"
// stays "Db" ("Reb" in solfège), never the bare "D".
QString revealedName(const QString& name);

// The colour a skipped note's name is revealed in: unlike a right answer's (the foreground), and
// the one of a few strong colours that stands out most from the background.
QColor skippedNameColour(const ColourScheme& scheme);

// Writes a note's name, accidental included, with its top-left at (x, y) on the window's canvas
// and paints it at once, so it is seen before the note sounds.
void showRevealedName(Form& window, const ColourScheme& scheme, double x, double y, const QString& name,
                      bool skipped);

// ---- rules, in drill units ----

// Drill windows are designed at the size of the drill scale, so one drill unit is one design twip
// and sizes given in twips are used unchanged.
inline constexpr double kDrillWidth = 9600;
inline constexpr double kDrillHeight = 6690;
inline constexpr double kFaceSize = 480;
inline constexpr double kProgressWidth = 825;
inline constexpr double kProgressHeight = 435;
inline constexpr int kFaceTop = 1920;
inline constexpr int kFaceRightLeft = 4440;
inline constexpr int kFaceLeftLeft = 4560;

// Every picture scales with the window, so the progress row keeps one place in the drill's scale
// at every screen size, its last picture inside the window's right and bottom edges.
inline constexpr int kProgressRowTop = 6200;

// Left of the progress picture for the 1-based place p of a row.
int progressLeft(int place, bool wide);
// Left of the row picture that flies up when row r (0-based) is complete.
int rowPictureLeft(int row, bool wide);
// The tops the row picture passes on its flight: 6200, 5920, ... 40.
std::vector<int> flightTops();
inline constexpr int kFlightStart = kProgressRowTop;
inline constexpr int kBlinkCount = 8;
// Blinks 1, 3, 5 and 7 (0-based 0, 2, 4, 6) show the blink picture instead of the row picture.
inline bool blinkShowsBlinkPicture(int blink) {
    return blink % 2 == 0;
}

// "nft.7": the progress picture for a window background colour.
QString progressPictureName(Clef clef, int backgroundIndex);
// The other clef's picture in the next colour, 15 wrapping to 0.
QString blinkPictureName(Clef clef, int backgroundIndex);
// "face_l.grf", "face_r.grf".
QString faceFileName(bool left);

// One firework item, its random numbers drawn in the order the celebration uses them.
struct FireworkItem {
    int x = 0, y = 0;
    int c = 0;          // palette index of the outer ellipse
    QColor b;           // inner ellipse and the accidental
    bool face = false;  // x mod 6 = 0: a face, a clef and an accidental as well
    QColor e, f;        // face outline and fill
    int x2 = 0, y2 = 0; // where the clef goes
};
FireworkItem nextFireworkItem(Random& random);
void drawFireworkItem(Canvas& canvas, const FireworkItem& item, Clef clef);

// ---- the window ----

// Base of the drill windows: the controls the shared steps use, and the events wired to them.
// A drill supplies its set-up, its title and the menu entry its command disabled.
class DrillWindow : public Form {
    Q_OBJECT
public:
    explicit DrillWindow(QWidget* parent = nullptr);

    DrillSession session;
    QTimer Timer1;
    std::vector<QPushButton*> but;
    QLabel* face_left = nullptr;
    QLabel* face_right = nullptr;
    std::array<QLabel*, 9> Image1{};

    // The score at the end of the session, shown over the celebration in the drill's colours.
    QLabel* scoreLabel = nullptr;

    // The chord reading drill hides its option controls while a row picture flies.
    virtual bool hasOptionControls() const { return false; }
    virtual void setOptionControlsVisible(bool) {}

    // Moves a control in the window's scale, or shows or hides it, and repaints the old and new
    // place before returning: the shared steps wait between such changes without handling events.
    void moveNow(QWidget* control, double left, double top);
    void setVisibleNow(QWidget* control, bool visible);

    // The timer's tick; public so that a whole celebration can be driven without real time.
    void timer1Tick();

protected:
    // The drill's own set-up, run once on the first activation.
    virtual void setUp() = 0;
    // "Sight Reading": the quit question puts the tag in front of it.
    virtual QString drillTitle() const = 0;
    // The menu entry ("mnuRHSightRead") to enable again when the window unloads.
    virtual QString menuItem() const = 0;

    // Click of element `index` of `but`.
    virtual void butClick(int index) {}
    // A note played on a keyboard or into the microphone, or a chord struck, while this window is
    // the one in use. Drills that ask for a note turn it into the click it stands for.
    virtual void playedNote(const PlayedNote& note) {}
    virtual void playedChord(const std::vector<int>& keys) {}

    // Buttons of the array `but`, hidden until the set-up shows them.
    QPushButton* addButton(const QString& caption, double pointSize);

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    void onQueryUnload(bool& cancel) override;
    void onUnload() override;

private:
    friend void onDrillActivate(DrillWindow& window);
    void repaintArea(const QRect& area);
};

// A drill answered by ear: its quit question names no clef, its menu entry stays disabled while
// it is loaded, and closing it stops the sound it plays.
class EarDrillWindow : public DrillWindow {
    Q_OBJECT
public:
    using DrillWindow::DrillWindow;

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel) override;
    void onUnload() override;
};

// ---- the shared steps ----

// The drill font on a window's canvas: bold Arial, its size following the window's design width.
void useDrillFont(Form& window);

void onDrillLoad(DrillWindow& window);
void onDrillActivate(DrillWindow& window);
void onDrillDeactivate(DrillWindow& window);
// The close request of every drill; true cancels the close. Silent while Close All runs.
bool confirmQuit(const QString& title);
void onDrillUnload(DrillWindow& window, const QString& menuItem);
void applyColourScheme(DrillWindow& window, const ColourScheme& scheme);
void setUpFaces(DrillWindow& window);
void setUpProgressPictures(DrillWindow& window, Clef clef, int backgroundIndex);
// The shaking faces after a wrong answer; the question no longer counts as right at the first try.
void showWrongAnswer(DrillWindow& window);
// A skipped question: counted for the score, and not right at the first try.
void countSkip(DrillWindow& window);
// A question is finished (answered or skipped): counted for the score.
void countQuestionDone(DrillSession& session);
// Shows the score of the finished session over the window.
void showDrillScore(DrillWindow& window);
// The wrong-answer feedback on any window: "uhuh.wav", then the two faces take turns six times,
// 0.2 s each.
void shakeFaces(QWidget& window, QLabel* faceLeft, QLabel* faceRight);
void countAnswer(Clef clef);
void countCorrect(Clef clef);
void advanceProgress(DrillWindow& window, int position, int rows, bool hasOptions, int firstButton,
                     int lastButton, bool wide, int perRow, int lastRow);
void celebrationTick(DrillWindow& window);
void showButtons(DrillWindow& window, int first, int last);

} // namespace tonmarra
