#pragma once
// The scale display: the scale chosen in the scale menu written out note by note, two octaves up
// on one staff and down on a second, with the fingering where the hand crosses, then (major and
// harmonic minor) the eight broken chords of the tonic on a third staff. A keyboard strip below
// lights each key in step mode. One window per hand: scale_d_treb and scale_d_bass.
#include "notation/keyboard_picture.h"
#include "platform/form.h"
#include "theory/scales.h"

#include <QTimer>
#include <array>

class QPushButton;

namespace tonmarra {

struct ScaleDisplay {
    int direction = 0; // 0 up-run, 1 down-run
    int counter = 1;   // 1-based number of the next note of the run
    int runLength = kUpLength;
    int row = 0; // staff row of the next note, 90 units each, growing downward
    int rowStep = -1;
    int spacing = 555;
    int staffOffset = 0; // 0 up staff, 1800 down staff, 3600 chord staff
    bool chordPhase = false;
    int chordNumber = 0; // the last chord drawn, 0 before the chord staff
    bool freshStart = false;
    bool finished = false;
};

// Scale degrees (1 = tonic) of the eight broken chords, in the order they are played.
const std::array<std::array<int, 3>, 8>& brokenChordDegrees();
// Finger of note `note` (0..2) of chord `chord` (1..8) for a hand.
int chordFinger(bool leftHand, int chord, int note);
// Whether a note of a run shows its finger: always the first and last, otherwise where the hand
// crosses. `fingers` is the run's list; `up` its direction.
bool showsFinger(const std::vector<int>& fingers, int index, bool up, bool leftHand);

class ScaleDisplayWindow : public Form {
    Q_OBJECT
public:
    explicit ScaleDisplayWindow(bool bass);

    bool bass() const { return bass_; }
    // The strip control of a scale key: the bass window's keys stand an octave above their sound.
    int stripIndex(int key) const { return bass_ ? key - 12 : key; }

    ScaleDisplay state;
    QPushButton* Command1 = nullptr; // "&Quit"
    QPushButton* Command2 = nullptr; // "&Next Step"
    QPushButton* Command3 = nullptr; // "&Play Chords" / "&Play Scale"
    QTimer Timer1;
    KeyboardPicture* Picture1 = nullptr;

    // The scale menu's "&Display": the next tick starts a new page.
    void startFresh(bool stepMode);
    // Shown by the scale files outside step mode for major and harmonic minor scales.
    void showPlayChords();
    // One tick of Timer1; public so a page can be driven without real time.
    void timer1Tick();
    void quitClick();
    void nextStepClick();
    void playToggleClick();

    // The tables of the current page.
    QString scaleName() const { return name_; }
    const ScaleNotes& notes() const { return notes_; }

protected:
    void onActivate() override;
    void onQueryUnload(bool& cancel) override;

private:
    void newPage();
    void startStaff(int staffOffset);
    void nextNote();
    void chordStep();
    void endPage();
    // A note head of the current staff with its stem and ledger lines; returns its centre y.
    int drawHead(int x, int row, bool hollow, bool up);
    void drawMark(QChar mark, int x, int y);
    void lightKey(int key, QChar letter, QChar plainMark);
    void unlightKey(int key);
    bool stepMode() const;

    bool bass_;
    QString name_;
    ScaleType type_ = ScaleType::Major;
    ScaleStart start_;
    ScaleNotes notes_;
    ScaleLetters letters_;
    ScaleFingering fingering_;
    ScaleAccidentals marks_;
    int staffTop_ = 0;
    int litNote_ = -1;
    std::array<int, 3> litChord_{-1, -1, -1};
    bool playsChordsNext_ = true;
};

class scale_d_treb : public ScaleDisplayWindow {
    Q_OBJECT
public:
    scale_d_treb() : ScaleDisplayWindow(false) {}
    static scale_d_treb* instance(); // created at first use
};

class scale_d_bass : public ScaleDisplayWindow {
    Q_OBJECT
public:
    scale_d_bass() : ScaleDisplayWindow(true) {}
    static scale_d_bass* instance();
};

ScaleDisplayWindow* scaleDisplayOf(bool bass);

} // namespace tonmarra
