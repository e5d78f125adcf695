#include "drills/intervals.h"

#include "drills/interval_setup.h"
#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "sound/midi_writer.h"
#include "sound/sound_player.h"
#include "settings/progress_recorder.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace tonmarra {

namespace {

constexpr std::array<IntervalKind, IntervalChoices::kIntervalCount> kIntervals{{
    {"Unison", 0, 0, 32, 27},
    {"Minor 2nd", 1, 1, 34, 26},
    {"Major 2nd", 1, 2, 34, 26},
    {"Minor 3rd", 2, 3, 36, 23},
    {"Major 3rd", 2, 4, 36, 23},
    {"Perfect 4th", 3, 5, 38, 22},
    {"Perfect 5th", 4, 7, 39, 20},
    {"Minor 6th", 5, 8, 41, 18},
    {"Major 6th", 5, 9, 41, 18},
    {"Minor 7th", 6, 10, 43, 16},
    {"Major 7th", 6, 11, 43, 16},
    {"Perfect 8th", 7, 12, 44, 15},
}};

struct ModeRow {
    const char* title;
    const char* buttonCaption; // names the mode the button switches to
    int titleColour;
};
constexpr std::array<ModeRow, 3> kModes{{
    {"EAR TEST", "Re&ad", 11},
    {"READ", "Displ&ay", 12},
    {"DISPLAY", "E&ar Test", 14},
}};

// The accidental of a note `offset` semitones away from the white key that carries its letter.
const char* accidentalFor(int offset) {
    if (offset <= -2) return "bb";
    if (offset == -1) return "b";
    if (offset == 0) return "";
    if (offset == 1) return "#";
    return "##";
}

const ModeRow& modeRow(IntervalMode mode) {
    return kModes[std::size_t(std::clamp(int(mode), 0, 2))];
}

constexpr int kStaffTop = 1470;
constexpr int kStaffColour = 15;
constexpr int kBackground = 1;
constexpr int kIndicatorColour = 13;
constexpr int kNoteInner = 1, kNoteOuter = 2, kNoteLine = 15;
constexpr int kLetterColour = 12;
constexpr int kIntervalNameColour = 10;
constexpr double kButtonWidth = 1215, kButtonHeight = 378;
constexpr double kButtonPointSize = 9.75;
constexpr std::array<int, 3> kButtonTops{4843, 5328, 5812};
// The window borrows the picture of the icon button that opens it.
constexpr int kIconButton = 20;
constexpr double kSkipPromptTop = 0.74;
constexpr double kRowPause = 0.5;

} // namespace

const IntervalKind& intervalKind(int type) {
    return kIntervals[std::size_t(type >= 0 && type < int(kIntervals.size()) ? type : 0)];
}

QString intervalCaption(int type) {
    return QString::fromLatin1(intervalKind(type).caption);
}

QString modeTitleOf(IntervalMode mode) {
    return QString::fromLatin1(modeRow(mode).title);
}
QString modeButtonCaption(IntervalMode mode) {
    return QString::fromLatin1(modeRow(mode).buttonCaption);
}
int modeTitleColour(IntervalMode mode) {
    return modeRow(mode).titleColour;
}
IntervalMode nextMode(IntervalMode mode) {
    return IntervalMode((int(mode) + 1) % 3);
}

bool chooseDirection(IntervalChoices::Direction direction, Random& random) {
    if (direction == IntervalChoices::Mix) return random.coin() % 2 == 0;
    return direction == IntervalChoices::Up;
}

KeyIndex intervalStartKey(int type, bool up, double r) {
    const IntervalKind& k = intervalKind(type);
    return KeyIndex((up ? kIntervalUpBase : k.downBase) + static_cast<int>(r * k.count));
}

IntervalSecond secondNote(int type, bool up, KeyIndex startKey, const NoteChoice& first) {
    const IntervalKind& kind = intervalKind(type);
    const int c = up ? 1 : -1;
    const int s = kind.letterSteps;

    // The white key that carries the second note's letter.
    int w = startKey;
    if (!isWhiteKey(startKey) && first.name.size() > 1) {
        if (first.name[1] == QLatin1Char('#'))
            w = startKey - 1;
        else if (first.name[1] == QLatin1Char('b'))
            w = startKey + 1;
    }
    for (int passed = 0; passed < s;) {
        w += c;
        if (isWhiteKey(w)) ++passed;
    }

    IntervalSecond second;
    second.key = KeyIndex(first.key + c * kind.semitones);
    second.y = std::int16_t(first.staffY - s * 210 * c);
    if (kind.semitones == 0 || first.name.isEmpty()) {
        second.name = first.name;
        return second;
    }
    int letter = first.name[0].unicode() + c * s;
    if (up && letter > 'G') letter -= 7;
    if (!up && letter <= 64) letter += 7;
    second.name = QString(QChar(letter)) + QLatin1String(accidentalFor(second.key - w));
    return second;
}

int clefIndicatorSteps(int rows) {
    if (rows <= 3) return 2 * rows;
    return rows == 4 ? 7 : 8;
}

// ---- the window ----

intervals::intervals() {
    tag = kTrebleTag;
    setCaption(QStringLiteral("Intervals"));
    for (int i = 0; i < kAnswerButtons; ++i)
        addButton(QString(), kButtonPointSize);
    for (const char* caption : {"&Skip", "Set&up", "Re&ad", "R&epeat", "&Play", "&Quit"})
        addButton(QString::fromLatin1(caption), kButtonPointSize);
}

void intervals::onLoad() {
    EarDrillWindow::onLoad();
    mode = IntervalMode::EarTest;
    modeTitle = modeTitleOf(mode);
    tag = kTrebleTag;
    session.position = 1;
    session.rows = 0;
    writeIntervalTemplate();
    setBackColour(paletteColour(kBackground));
    session.colours.background = kBackground;
    session.colours.foreground = kStaffColour;
    setUpProgressPictures(*this, Clef::Treble, kBackground);
}

void intervals::setUp() {
    useDrillFont(*this);
    useDrillScale(canvas());
    setLayoutScale(0, 0, kDrillWidth, kDrillHeight);
    session.clef = Clef::Treble;

    setFormIcon(iconPicture(kIconButton));

    setUpFaces(*this);
    for (int i = 0; i < int(but.size()); ++i)
        place(but[i], 240 + 1560 * (i % 6), kButtonTops[std::size_t(i / 6)], kButtonWidth, kButtonHeight);
    showButtons(*this, Skip, Quit);
    // Nothing to answer or repeat until the first question.
    but[Repeat]->setEnabled(false);
    buildAnswerButtons();
    setAnswerButtonsEnabled(false);
    drawModeTitle();
    drawDrillStaff(canvas(), kStaffTop, kStaffColour, 0, 0);
    drawDrillClef(canvas(), kStaffTop, kStaffColour, 0, 0, Clef::Treble);
    show_normal_pointer();
}

void intervals::buildAnswerButtons() {
    answerTypes.clear();
    const IntervalChoices& choices = intervalChoices();
    for (int i = 0; i < IntervalChoices::kIntervalCount; ++i) {
        if (!choices.interval(i)) continue;
        QPushButton* button = but[answerTypes.size()];
        button->setText(intervalCaption(i));
        button->show();
        answerTypes.push_back(i);
    }
    for (std::size_t i = answerTypes.size(); i < std::size_t(kAnswerButtons); ++i)
        but[i]->hide();
}

void intervals::setAnswerButtonsEnabled(bool on) {
    for (std::size_t i = 0; i < answerTypes.size(); ++i)
        but[i]->setEnabled(on);
}

void intervals::drawIntervalNote(int x, int y, const QString& name) {
    Canvas& c = canvas();
    drawDrillNote(c, x, y, name, kNoteInner, kNoteOuter, kNoteLine, false);
    if (mode == IntervalMode::Read || name.isEmpty()) return;
    c.foreColour = paletteColour(kLetterColour);
    c.currentX = x - 115;
    c.currentY = y - 185;
    c.print(revealedName(name), true);
}

void intervals::drawBothNotes() {
    drawIntervalNote(firstX, firstY, firstName);
    drawIntervalNote(secondX, secondY, secondName);
}

void intervals::showIntervalName() {
    Canvas& c = canvas();
    c.foreColour = paletteColour(kIntervalNameColour);
    c.currentX = 0;
    c.currentY = 400;
    c.print(intervalName, true);
}

void intervals::drawModeTitle() {
    Canvas& c = canvas();
    c.foreColour = Qt::black;
    c.currentX = 50;
    c.currentY = 50;
    c.print(modeTitle, true);
    c.foreColour = paletteColour(modeTitleColour(mode));
    c.currentX = 0;
    c.currentY = 0;
    c.print(modeTitle, true);
}

void intervals::redrawIntervalScreen() {
    Canvas& c = canvas();
    c.cls();
    drawDrillStaff(c, kStaffTop, kStaffColour, 0, 0);
    drawDrillClef(c, kStaffTop, kStaffColour, 0, 0, Clef::Treble);
    if (session.rows > 0)
        drawDrillClef(c, kStaffTop, kIndicatorColour, clefIndicatorSteps(session.rows), 0, Clef::Treble);
    drawModeTitle();
}

void intervals::playInterval() {
    show_busy_pointer();
    playMidiWait(QString::fromLatin1(kIntervalFile));
    show_normal_pointer();
}

void intervals::askInterval(int type) {
    show_busy_pointer();
    Random& r = random();
    if (type < 0) {
        if (answerTypes.empty()) {
            show_normal_pointer();
            return;
        }
        type = answerTypes[std::size_t(static_cast<int>(r.rnd() * int(answerTypes.size())))];
    }
    asked = true;
    const bool up = chooseDirection(intervalChoices().direction(), r);
    intervalName = intervalCaption(type);
    const KeyIndex b = intervalStartKey(type, up, r.rnd());

    // Any spelling of the first note will do, whatever the user's note type.
    AppState& state = appState();
    const std::int16_t noteType = state.note_type;
    state.note_type = std::int16_t(NoteType::Mix);
    bool naturalsOnly = false;
    const NoteChoice first = chooseNote(Clef::Treble, naturalsOnly, b);
    state.note_type = noteType;
    firstKey = first.key;
    firstName = first.name;
    firstY = first.staffY;

    if (mode != IntervalMode::EarTest) drawIntervalNote(firstX, firstY, firstName);

    const IntervalSecond second = secondNote(type, up, b, first);
    secondKey = second.key;
    patchIntervalTemplate(firstKey + 21, secondKey + 21);
    if (mode == IntervalMode::Read)
        show_normal_pointer();
    else
        playInterval();
    secondName = second.name;
    secondY = second.y;

    if (mode != IntervalMode::EarTest) {
        drawIntervalNote(secondX, secondY, secondName);
        if (mode == IntervalMode::Display) showIntervalName();
    }
}

void intervals::nextQuestion() {
    if (mode == IntervalMode::EarTest) setAnswerButtonsEnabled(true);
    but[Repeat]->setEnabled(true);
    but[Repeat]->setFocus();
    but[Play]->setEnabled(false);
    redrawIntervalScreen();
    askInterval(-1);
}

void intervals::progressStep() {
    DrillSession& s = session;
    advanceProgress(*this, s.position, s.rows, false, 0, Play, true, kPerRow, kLastRow);
    if (s.position != kPerRow) {
        ++s.position;
        return;
    }
    s.position = 1;
    ++s.rows;
    waitSeconds(kRowPause);
    if (s.rows == kLastRow + 1) {
        redrawIntervalScreen();
        s.done = true;
    }
}

void intervals::butClick(int index) {
    if (index >= 0 && index < kAnswerButtons) {
        answer(index);
        return;
    }
    switch (index) {
    case Skip:
        skip();
        break;
    case Setup:
        setup();
        break;
    case Mode:
        switchMode();
        break;
    case Repeat:
        playInterval();
        break;
    case Play:
        nextQuestion();
        break;
    case Quit:
        unloadForm();
        break;
    default:
        break;
    }
}

void intervals::answer(int index) {
    if (index >= int(answerTypes.size())) return;
    if (mode == IntervalMode::Display) {
        redrawIntervalScreen();
        askInterval(answerTypes[std::size_t(index)]);
        return;
    }
    countAnswer(Clef::Treble);
    const QString given = intervalCaption(answerTypes[std::size_t(index)]);
    recordAnswer({.window = drillTitle(), .clef = 0, .asked = intervalName, .answered = given,
                  .right = given == intervalName});
    if (given != intervalName) {
        showWrongAnswer(*this);
        return;
    }
    countCorrect(Clef::Treble);
    if (mode == IntervalMode::EarTest) {
        showIntervalName();
        drawBothNotes();
        but[Play]->setEnabled(true);
        progressStep();
        setAnswerButtonsEnabled(false);
        return;
    }
    progressStep();
    if (!session.done) nextQuestion();
}

void intervals::skip() {
    if (!asked || (mode == IntervalMode::EarTest && but[Play]->isEnabled())) {
        nextQuestion();
        return;
    }
    countAnswer(Clef::Treble);
    recordAnswer({.window = drillTitle(), .clef = 0, .asked = intervalName, .skipped = true});
    countSkip(*this);
    drawBothNotes();
    progressStep();
    showIntervalName();

    prompt* p = prompt::instance();
    p->load();
    const int promptWidth = p->frameGeometry().width() * 15;
    const int left = std::max(1, (screenWidthTwips() - promptWidth) / 2);
    showPrompt(QStringLiteral("Interval = ") + intervalName, 1, true, left,
               static_cast<int>(kSkipPromptTop * screenHeightTwips()));

    if (session.done) return;
    if (mode == IntervalMode::EarTest) {
        // The question is answered: wait for Play.
        setAnswerButtonsEnabled(false);
        but[Play]->setEnabled(true);
    } else {
        nextQuestion();
    }
}

void intervals::setup() {
    interval_setup::instance()->showModal();
    show_busy_pointer();
    buildAnswerButtons();
    if (mode != IntervalMode::Display) {
        // The new question is pending like any other.
        if (mode == IntervalMode::EarTest) but[Play]->setEnabled(false);
        redrawIntervalScreen();
        askInterval(-1);
    }
    setAnswerButtonsEnabled(true);
    but[Repeat]->setEnabled(true);
    show_normal_pointer();
}

void intervals::switchMode() {
    mode = nextMode(mode);
    modeTitle = modeTitleOf(mode);
    but[Mode]->setText(modeButtonCaption(mode));
    switch (mode) {
    case IntervalMode::Read:
        but[Play]->setEnabled(false);
        setAnswerButtonsEnabled(true);
        nextQuestion();
        break;
    case IntervalMode::Display:
        redrawIntervalScreen();
        but[Skip]->setEnabled(false);
        but[Play]->setEnabled(false);
        break;
    case IntervalMode::EarTest:
        but[Skip]->setEnabled(true);
        but[Play]->setEnabled(true);
        // The last example is no question: nothing to answer until Play.
        setAnswerButtonsEnabled(false);
        redrawIntervalScreen();
        break;
    }
}

} // namespace tonmarra
