#pragma once
// The intervals drill: two notes from unison to octave, heard (ear test), read from the treble
// staff (read) or shown and played on request (display); five rows of five make a session.
#include "drills/drill_session.h"
#include "settings/interval_choices.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace tonmarra {

class Random;

// ---- rules ----

enum class IntervalMode : std::int16_t { EarTest = 0, Read = 1, Display = 2 };

// One row of the interval table; the index is that of the setup check box and the answer button.
struct IntervalKind {
    const char* caption;
    int letterSteps;
    int semitones;
    int downBase; // lowest first key going down; going up it is always 32
    int count;    // how many first keys there are to choose from, either way
};
inline constexpr int kIntervalUpBase = 32;
// Index 0..11; anything else gives unison.
const IntervalKind& intervalKind(int type);
QString intervalCaption(int type);

// "EAR TEST", "READ", "DISPLAY".
QString modeTitleOf(IntervalMode mode);
// The caption of the mode button while in `mode`: it names the mode that comes next.
QString modeButtonCaption(IntervalMode mode);
// Palette colour of the shadowed title.
int modeTitleColour(IntervalMode mode);
IntervalMode nextMode(IntervalMode mode);

// Up or down by the setup window's direction; Mix tosses a coin (odd goes down).
bool chooseDirection(IntervalChoices::Direction direction, Random& random);
// base + Int(r x count) from the up or the down column.
KeyIndex intervalStartKey(int type, bool up, double r);

// The second note of an interval, spelled from the first. `startKey` is the key drawn from the
// table, which still carries the first note's letter when chooseNote respelled it (Cb, E#, ...).
struct IntervalSecond {
    KeyIndex key = 0;
    QString name;
    std::int16_t y = 0;
    bool operator==(const IntervalSecond&) const = default;
};
IntervalSecond secondNote(int type, bool up, KeyIndex startKey, const NoteChoice& first);

// The clef indicator grows with the rows: 2, 4, 6 strokes, then 7 and the whole 8.
int clefIndicatorSteps(int rows);

// ---- the window ----

class intervals : public EarDrillWindow {
    Q_OBJECT
public:
    intervals();

    static constexpr int kAnswerButtons = 12;
    static constexpr int kPerRow = 5;
    static constexpr int kLastRow = 4;
    enum Button { Skip = 12, Setup = 13, Mode = 14, Repeat = 15, Play = 16, Quit = 17 };
    static constexpr int firstX = 3200;
    static constexpr int secondX = 6000;

    IntervalMode mode = IntervalMode::EarTest;
    QString modeTitle;
    std::vector<int> answerTypes;
    QString intervalName;
    KeyIndex firstKey = 0;
    QString firstName;
    std::int16_t firstY = 0;
    KeyIndex secondKey = 0;
    QString secondName;
    std::int16_t secondY = 0;
    // Whether any question has been asked since the window opened.
    bool asked = false;

    void askInterval(int type);
    void buildAnswerButtons();

protected:
    void setUp() override;
    QString drillTitle() const override { return QStringLiteral("Interval"); }
    QString menuItem() const override { return QStringLiteral("mnu_tech_interval"); }
    void butClick(int index) override;

    void onLoad() override;

private:
    void drawIntervalNote(int x, int y, const QString& name);
    void drawBothNotes();
    void showIntervalName();
    void drawModeTitle();
    void redrawIntervalScreen();
    void setAnswerButtonsEnabled(bool on);
    void playInterval();
    void nextQuestion();
    void progressStep();
    void answer(int index);
    void skip();
    void setup();
    void switchMode();
};

} // namespace tonmarra
