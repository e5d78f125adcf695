#include "theory/scale_display.h"

#include "notation/staff_painter.h"
#include "notation/stems.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "sound/midi_writer.h"
#include "sound/sound_player.h"
#include "theory/accidental_glyphs.h"
#include "theory/key_signature.h"
#include "theory/scale_files.h"
#include "theory/scale_glyphs.h"

#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace tonmarra {

namespace {

constexpr double kWidth = 9600, kHeight = 7200;
constexpr double kButtonTop = 5100, kButtonWidth = 1215, kButtonHeight = 495, kButtonPointSize = 9.75;
constexpr double kQuitLeft = 5640, kStepLeft = 4080;
constexpr double kStripTop = 5620;

constexpr int kStaffColour = 15;
constexpr int kStaffLead = 630; // staff top below its offset
constexpr int kDownStaff = 1800, kChordStaff = 3600;
constexpr int kStep = 90; // units per staff row
constexpr int kHeadRadius = 90, kStemLength = 450;
constexpr int kUpColour = 11, kDownColour = 10;
constexpr int kTrebleChordColour = 12, kBassChordColour = 9;
// The eighth chord's last note and its finger end well inside the right edge.
constexpr int kFirstChordColumn = 79, kChordColumnStep = 22;

const QString kPlayChords = QStringLiteral("&Play Chords");
const QString kPlayScale = QStringLiteral("&Play Scale");

constexpr std::array<std::array<int, 3>, 8> kChordDegrees{{
    {1, 3, 5},
    {3, 5, 8},
    {5, 8, 10},
    {8, 10, 12},
    {12, 10, 8},
    {10, 8, 5},
    {8, 5, 3},
    {5, 3, 1},
}};

// The label a lit key shows: letter and its written accidental.
QString keyLabel(QChar letter, QChar plainMark) {
    if (plainMark == QLatin1Char('#') || plainMark == QLatin1Char('b')) return QString(letter) + plainMark;
    if (plainMark == QLatin1Char('x')) return QString(letter) + QStringLiteral("##");
    return QString(letter);
}

} // namespace

const std::array<std::array<int, 3>, 8>& brokenChordDegrees() {
    return kChordDegrees;
}

int chordFinger(bool leftHand, int chord, int note) {
    const bool rising = chord <= 4;
    // The thumb plays the low note in the right hand and the high note in the left.
    const bool thumbFirst = rising != leftHand;
    if (note == 0) return thumbFirst ? 1 : 5;
    if (note == 2) return thumbFirst ? 5 : 1;
    const int stretched = leftHand ? (rising ? 3 : 6) : (rising ? 2 : 7);
    return chord == stretched ? 2 : 3;
}

bool showsFinger(const std::vector<int>& fingers, int index, bool up, bool leftHand) {
    const int n = int(fingers.size());
    if (index < 0 || index >= n) return false;
    if (index == 0 || index == n - 1) return true;
    const int previous = fingers[std::size_t(index - 1)];
    const int finger = fingers[std::size_t(index)];
    const int next = fingers[std::size_t(index + 1)];
    // The thumb passes under (or the hand over it) against the run's direction of fingers.
    if (up != leftHand) return previous > finger || next < finger;
    return previous < finger || next > finger;
}

ScaleDisplayWindow::ScaleDisplayWindow(bool bass) : Form(FormKind::Modal), bass_(bass) {
    destroyOnUnload = false;
    setDesignSizeTwips(int(kWidth), int(kHeight));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    fillScreen(this);

    auto button = [this](const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setFont(classicFont(QStringLiteral("Arial"), kButtonPointSize, true));
        return b;
    };
    Command1 = button(QStringLiteral("&Quit"));
    Command2 = button(QStringLiteral("&Next Step"));
    Command3 = button(kPlayChords);
    Command2->hide();
    Command3->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { quitClick(); });
    connect(Command2, &QPushButton::clicked, this, [this] { nextStepClick(); });
    connect(Command3, &QPushButton::clicked, this, [this] { playToggleClick(); });

    Picture1 = new KeyboardPicture(this);
    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, [this] { timer1Tick(); });
}

bool ScaleDisplayWindow::stepMode() const {
    return appState().scale_step_mode;
}

void ScaleDisplayWindow::onActivate() {
    canvas().setScale(0, 0, kWidth, kHeight);
    setLayoutScale(0, 0, kWidth, kHeight);
    // The strip's own labels carry the middle-C label under the key that sounds middle C.
    Picture1->buildDrillKeyboard(*this, bass_ ? Clef::Bass : Clef::Treble, true, true, kStripTop);
    Picture1->show();
    place(Command1, kQuitLeft, kButtonTop, kButtonWidth, kButtonHeight);
    place(Command2, kStepLeft, kButtonTop, kButtonWidth, kButtonHeight);
    place(Command3, kStepLeft, kButtonTop, kButtonWidth, kButtonHeight);
    Command3->hide();
    Command3->setText(kPlayChords);
    playsChordsNext_ = true;
    litNote_ = -1;
    litChord_ = {-1, -1, -1};
}

void ScaleDisplayWindow::onQueryUnload(bool& cancel) {
    // The window lives on between scales; its close box is Quit.
    if (!isVisible()) return;
    cancel = true;
    quitClick();
}

void ScaleDisplayWindow::startFresh(bool step) {
    Command2->setVisible(step);
    state.freshStart = true;
    state.finished = false;
    Timer1.start();
}

void ScaleDisplayWindow::showPlayChords() {
    Command3->show();
}

void ScaleDisplayWindow::quitClick() {
    Timer1.stop();
    deactivated();
    hideForm();
}

void ScaleDisplayWindow::nextStepClick() {
    Timer1.start();
}

void ScaleDisplayWindow::playToggleClick() {
    if (playsChordsNext_) {
        playMidi(QString::fromLatin1(kBrokenChordRunFile));
        Command3->setText(kPlayScale);
    } else {
        playMidi(QString::fromLatin1(kScaleRunFile));
        Command3->setText(kPlayChords);
    }
    playsChordsNext_ = !playsChordsNext_;
}

void ScaleDisplayWindow::timer1Tick() {
    if (state.freshStart) {
        state.freshStart = false;
        newPage();
        return;
    }
    if (state.finished) {
        Timer1.stop();
        return;
    }
    if (state.chordPhase) {
        // Melodic minors have no broken chords.
        if (type_ == ScaleType::MinorMelodic || state.chordNumber == 8)
            endPage();
        else
            chordStep();
        return;
    }
    nextNote();
}

void ScaleDisplayWindow::newPage() {
    const AppState& s = appState();
    Canvas& c = canvas();
    c.cls();
    name_ = s.scale_name;
    type_ = scaleTypeOf(name_);

    QString title = s.scale_title + QStringLiteral(" Scale ");
    if (type_ != ScaleType::MinorMelodic) title += QStringLiteral("With Broken Chords");
    c.setFont(QStringLiteral("Arial"), 9.75, true);
    for (auto [colour, at] : {std::pair{4, 30}, std::pair{14, 0}}) {
        c.foreColour = paletteColour(colour);
        c.currentX = at;
        c.currentY = at;
        c.print(title);
    }

    start_ = scaleStart(bass_, name_);
    letters_ = scaleLetters(name_);
    fingering_ = scaleFingering(bass_, name_);
    marks_ = scaleAccidentals(name_);
    notes_ = writeScaleFiles(name_, bass_, this);

    state = ScaleDisplay{};
    state.row = start_.row;
    startStaff(0);
    litNote_ = -1;
    litChord_ = {-1, -1, -1};
    show_normal_pointer();
}

void ScaleDisplayWindow::startStaff(int staffOffset) {
    Canvas& c = canvas();
    state.staffOffset = staffOffset;
    int top = staffOffset + kStaffLead;
    c.foreColour = paletteColour(kStaffColour);
    c.drawWidth = 1;
    for (int i = 0; i < 5; ++i)
        c.line(0, top + 180 * i, kWidth, top + 180 * i);
    c.line(0, top, 0, top + 720);
    c.line(kWidth, top, kWidth, top + 720);
    if (bass_) {
        drawScaleBassClef(c, 75, top);
        top += 15;
    } else {
        drawScaleTrebleClef(c, 30, top);
    }
    drawScreenKeySignature(c, name_, bass_, 30, top, kStaffColour);
    staffTop_ = top;

    if (staffOffset == kChordStaff) {
        c.foreColour = paletteColour(bass_ ? kBassChordColour : kTrebleChordColour);
    } else if (staffOffset == 0) {
        c.foreColour = paletteColour(kUpColour);
        state.rowStep = -1;
        state.spacing = 555;
        state.runLength = kUpLength;
    } else {
        c.foreColour = paletteColour(kDownColour);
        state.rowStep = 1;
        state.row += 2;
        state.spacing = 585;
        state.runLength = kDownLength;
    }
    c.fillColour = c.foreColour;
    c.fillSolid = true;
}

int ScaleDisplayWindow::drawHead(int x, int row, bool hollow, bool up) {
    Canvas& c = canvas();
    const int y = kStep * (row + 1) + state.staffOffset;
    c.drawWidth = 1;
    c.fillSolid = !hollow;
    c.circle(x, y, kHeadRadius);
    c.fillSolid = true;
    if (up)
        c.line(x + kHeadRadius, y, x + kHeadRadius, y - kStemLength);
    else
        c.line(x - kHeadRadius, y, x - kHeadRadius, y + kStemLength);
    // Ledger lines on the line rows between the note and the staff, none past row 20 either way.
    if (row >= 0 && row <= 20) {
        for (int ledger : {0, 2, 4})
            if (ledger >= row)
                c.line(x - 150, kStep * (ledger + 1) + state.staffOffset, x + 150,
                       kStep * (ledger + 1) + state.staffOffset);
        for (int ledger : {16, 18, 20})
            if (ledger <= row)
                c.line(x - 150, kStep * (ledger + 1) + state.staffOffset, x + 150,
                       kStep * (ledger + 1) + state.staffOffset);
    }
    return y;
}

void ScaleDisplayWindow::drawMark(QChar mark, int x, int y) {
    Canvas& c = canvas();
    switch (mark.toLatin1()) {
    case '#':
        drawScaleSharp(c, x - 270, y - 90);
        break;
    case 'b':
        drawScaleFlat(c, x - 270, y - 270);
        break;
    case 'n':
        drawScaleNatural(c, x - 270, y - 90);
        break;
    case 'x':
        drawScaleDoubleSharp(c, x - 270, y - 90);
        break;
    case '*':
        drawScaleSharp(c, x - 270, y - 90);
        drawScaleNatural(c, x - 450, y - 90);
        break;
    default:
        break;
    }
}

void ScaleDisplayWindow::lightKey(int key, QChar letter, QChar plainMark) {
    const int index = stripIndex(key);
    Picture1->lightKey(index);
    Picture1->setLabelCaption(index, keyLabel(letter, plainMark));
    Picture1->setLabelForeColour(index, canvas().foreColour);
    Picture1->setLabelVisible(index, true);
}

void ScaleDisplayWindow::unlightKey(int key) {
    if (key >= 0) Picture1->unlightKey(stripIndex(key));
}

void ScaleDisplayWindow::nextNote() {
    Canvas& c = canvas();
    const bool step = stepMode();
    do {
        const bool up = state.direction == 0;
        if (!up && state.counter == 1) {
            startStaff(kDownStaff);
            if (step) {
                unlightKey(litNote_);
                litNote_ = -1;
            }
        }
        const int i = state.counter - 1;
        const int key = up ? notes_.ascending[std::size_t(i)] : notes_.descending[std::size_t(i)];
        const bool last = !up && state.counter == state.runLength;
        const int x = state.counter * state.spacing + 1110;
        const int y = drawHead(x, state.row, last, stemUp(state.row));

        const ScaleMarks* sigMarks = type_ == ScaleType::MinorHarmonic  ? &marks_.harmonic
                                     : type_ == ScaleType::MinorMelodic ? &marks_.melodic
                                                                        : nullptr;
        if (sigMarks) drawMark(up ? sigMarks->up[std::size_t(i)] : sigMarks->down[std::size_t(i)], x, y);

        if (step) {
            playMidi(noteFileName(bass_ ? key - 12 : key));
            unlightKey(litNote_);
            lightKey(key, up ? letters_.ascending[std::size_t(i)] : letters_.descending[std::size_t(i)],
                     up ? marks_.plain.up[std::size_t(i)] : marks_.plain.down[std::size_t(i)]);
            litNote_ = key;
        }

        const std::vector<int>& fingers = up ? fingering_.ascending : fingering_.descending;
        if (showsFinger(fingers, i, up, bass_)) {
            const int fingerY = y > staffTop_ ? staffTop_ - 165 : y - 230;
            drawFingerDigit(c, x, fingerY, fingers[std::size_t(i)]);
        }

        state.row += state.rowStep;
        ++state.counter;
        if (state.counter > state.runLength) {
            if (up) {
                state.direction = 1;
                state.counter = 1;
            } else {
                state.chordPhase = true;
            }
        }
    } while (!step && !state.chordPhase);
    if (step) Timer1.stop();
}

void ScaleDisplayWindow::chordStep() {
    Canvas& c = canvas();
    const bool step = stepMode();
    if (state.chordNumber == 0) {
        unlightKey(litNote_);
        litNote_ = -1;
        startStaff(kChordStaff);
    }
    int column = kFirstChordColumn + kChordColumnStep * 3 * state.chordNumber;
    do {
        const int n = ++state.chordNumber;
        if (step) playMidi(brokenChordStepFileName(n));
        const std::array<int, 3>& degrees = kChordDegrees[std::size_t(n - 1)];
        std::array<int, 3> rows{}, columns{};
        for (std::size_t j = 0; j < degrees.size(); ++j)
            rows[j] = start_.row + 1 - degrees[j];
        // The three notes share one beam, so one stem direction.
        const bool up = chordStemUp(rows);
        for (std::size_t j = 0; j < degrees.size(); ++j) {
            column += kChordColumnStep;
            columns[j] = column;
            drawHead(15 * column, rows[j], false, up);
            const int finger = chordFinger(bass_, n, int(j));
            drawFingerDigit(c, 15 * (column + 5), 15 * std::min(6 * rows[j] + 205, 269), finger);
        }
        // The beam joins the stem ends, thickened toward the heads.
        c.drawWidth = 2;
        const int stemX = up ? kHeadRadius : -kHeadRadius;
        const int reach = up ? -kStemLength : kStemLength;
        auto headY = [this](int row) { return kStep * (row + 1) + state.staffOffset; };
        for (int offset : {0, 15, 30}) {
            const int inward = up ? offset : -offset;
            c.line(15 * columns[0] + stemX, headY(rows[0]) + reach + inward, 15 * columns[2] + stemX,
                   headY(rows[2]) + reach + inward);
        }
        c.drawWidth = 1;

        if (step) {
            for (int key : litChord_)
                unlightKey(key);
            for (std::size_t j = 0; j < degrees.size(); ++j) {
                const std::size_t d = std::size_t(degrees[j] - 1);
                litChord_[j] = notes_.ascending[d];
                lightKey(notes_.ascending[d], letters_.ascending[d], marks_.plain.up[d]);
            }
        }
    } while (!step && state.chordNumber < 8);

    // In step mode each chord waits for "&Next Step"; the step after the last ends the page.
    if (step)
        Timer1.stop();
    else
        endPage();
}

void ScaleDisplayWindow::endPage() {
    if (!stepMode()) playMidi(QString::fromLatin1(kScaleRunFile));
    Timer1.stop();
    Command2->hide();
    state.finished = true;
}

scale_d_treb* scale_d_treb::instance() {
    static QPointer<scale_d_treb> window;
    if (!window) window = new scale_d_treb();
    return window;
}

scale_d_bass* scale_d_bass::instance() {
    static QPointer<scale_d_bass> window;
    if (!window) window = new scale_d_bass();
    return window;
}

ScaleDisplayWindow* scaleDisplayOf(bool bass) {
    if (bass) return scale_d_bass::instance();
    return scale_d_treb::instance();
}

} // namespace tonmarra
