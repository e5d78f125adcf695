#include "drills/drill_session.h"

#include <cmath>

#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/input_guard.h"
#include "platform/note_input.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/text_colours.h"
#include "settings/progress_recorder.h"
#include "sound/sound_player.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace tonmarra {

// ---- rules ----

namespace {

constexpr int kFlightStep = 280;
constexpr double kFontPerTwip = 0.00177;
constexpr double kScorePointSize = 14;

// Spacing of the progress row: narrow drills put eight pictures 1125 apart, wide ones 1800.
int spacing(bool wide) {
    return wide ? 1800 : 1125;
}
int firstLeft(bool wide) {
    return wide ? 1460 : 835;
}

int randomIndex(Random& r, int count) {
    return static_cast<int>(r.rnd() * count);
}

} // namespace

int progressLeft(int place, bool wide) {
    return spacing(wide) * (place - 1) + firstLeft(wide);
}

int rowPictureLeft(int row, bool wide) {
    return row * spacing(wide) + firstLeft(wide);
}

std::vector<int> flightTops() {
    std::vector<int> tops;
    for (int top = kFlightStart; top >= 0; top -= kFlightStep)
        tops.push_back(top);
    return tops;
}

QString progressPictureName(Clef clef, int backgroundIndex) {
    const QString stem = clef == Clef::Bass ? QStringLiteral("nfb.") : QStringLiteral("nft.");
    return stem + QString::number(backgroundIndex);
}

QString blinkPictureName(Clef clef, int backgroundIndex) {
    const Clef other = clef == Clef::Bass ? Clef::Treble : Clef::Bass;
    return progressPictureName(other, (backgroundIndex + 1) % 16);
}

QString faceFileName(bool left) {
    return QStringLiteral("face_") + (left ? QStringLiteral("l") : QStringLiteral("r")) +
           QStringLiteral(".grf");
}

FireworkItem nextFireworkItem(Random& r) {
    FireworkItem item;
    item.x = static_cast<int>(r.rnd() * 9600);
    item.y = static_cast<int>(r.rnd() * 6800);
    item.c = randomIndex(r, 16);
    item.b = paletteColour(randomIndex(r, 16));
    item.face = item.x % 6 == 0;
    if (item.face) {
        item.e = paletteColour(randomIndex(r, 16));
        item.f = paletteColour(randomIndex(r, 16));
        item.x2 = static_cast<int>(r.rnd() * 9600);
        item.y2 = static_cast<int>(r.rnd() * 6800);
    }
    return item;
}

void drawFireworkItem(Canvas& canvas, const FireworkItem& item, Clef clef) {
    const QColor previousFore = canvas.foreColour;
    const QColor previousFill = canvas.fillColour;
    const bool previousSolid = canvas.fillSolid;
    canvas.fillSolid = true;

    const QColor outer = paletteColour(item.c);
    canvas.fillColour = outer;
    canvas.circle(item.x, item.y, 390, outer, 0.5);
    canvas.fillColour = item.b;
    canvas.circle(item.x, item.y, 195, item.b, 0.75);

    if (item.face) {
        canvas.fillColour = item.f;
        canvas.circle(item.x - 105, item.y - 75, 30, item.e);
        canvas.circle(item.x + 105, item.y - 75, 30, item.e);
        canvas.circle(item.x, item.y, 30, item.e);
        canvas.arc(item.x, item.y, 150, 3.4, 6, item.e, 0.7);
        drawDrillClef(canvas, item.y2, item.c, 0, item.x2, clef);
        canvas.foreColour = item.b;
        if (item.x2 % 2 != 0)
            drawSharp(canvas, item.x2, item.y2);
        else
            drawFlat(canvas, item.x2, item.y2);
    }

    canvas.fillSolid = previousSolid;
    canvas.fillColour = previousFill;
    canvas.foreColour = previousFore;
}

// ---- the score ----

int elapsedSeconds(double start, double now) {
    constexpr int kDay = 24 * 3600;
    const int seconds = int(std::floor(now)) - int(std::floor(start));
    return seconds >= 0 ? seconds : seconds + kDay;
}

QString drillScoreText(const DrillScore& score) {
    const int minutes = score.seconds / 60, seconds = score.seconds % 60;
    const QString time = minutes > 0 ? QStringLiteral("%1 min %2 s").arg(minutes).arg(seconds, 2, 10, QLatin1Char('0'))
                                     : QStringLiteral("%1 s").arg(seconds);
    return QStringLiteral("Right at the first try: %1 of %2\nSkipped: %3\nTime: %4")
        .arg(score.firstTry)
        .arg(score.questions)
        .arg(score.skipped)
        .arg(time);
}

// ---- the window ----

namespace {
QLabel* makeImage(QWidget* parent) {
    QLabel* image = makePictureLabel(parent);
    image->hide();
    return image;
}
} // namespace

DrillWindow::DrillWindow(QWidget* parent) : Form(FormKind::MdiChild, parent) {
    setDesignSizeTwips(int(kDrillWidth), int(kDrillHeight));
    canvas().fillSolid = true;
    canvas().setFont(QStringLiteral("Arial"), 9, true);
    Timer1.setInterval(25);
    connect(&Timer1, &QTimer::timeout, this, &DrillWindow::timer1Tick);
    answerPlayedNotes(
        this, [this](const PlayedNote& note) { playedNote(note); },
        [this](const std::vector<int>& keys) { playedChord(keys); });

    face_left = makeImage(this);
    face_right = makeImage(this);
    place(face_right, kFaceRightLeft, kFaceTop, kFaceSize, kFaceSize);
    place(face_left, kFaceLeftLeft, kFaceTop, kFaceSize, kFaceSize);
    for (QLabel*& image : Image1) {
        image = makeImage(this);
        place(image, 0, 0, kProgressWidth, kProgressHeight);
    }
    scoreLabel = new QLabel(this);
    scoreLabel->setAlignment(Qt::AlignCenter);
    scoreLabel->setFont(classicFont(QStringLiteral("Arial"), kScorePointSize, true));
    scoreLabel->setAutoFillBackground(true);
    scoreLabel->setFrameShape(QFrame::Box);
    scoreLabel->setLineWidth(3);
    scoreLabel->hide();
}

void useDrillFont(Form& window) {
    window.canvas().setFont(QStringLiteral("Arial"), window.designSizePx().width() * 15 * kFontPerTwip, true);
}

QPushButton* DrillWindow::addButton(const QString& caption, double pointSize) {
    return addRowButton(this, but, caption, pointSize, [this](int index) { butClick(index); });
}

void DrillWindow::repaintArea(const QRect& area) {
    if (isVisible() && !area.isEmpty()) repaint(area);
}

void DrillWindow::moveNow(QWidget* control, double left, double top) {
    const QRect before = control->geometry();
    const QRectF at = placement(control);
    place(control, left, top, at.width(), at.height());
    if (control->isVisible()) repaintArea(before.united(control->geometry()));
}

void DrillWindow::setVisibleNow(QWidget* control, bool visible) {
    if (control->isHidden() != visible) return;
    control->setVisible(visible);
    repaintArea(control->geometry());
}

void DrillWindow::timer1Tick() {
    celebrationTick(*this);
}

void DrillWindow::onLoad() {
    onDrillLoad(*this);
}
void DrillWindow::onActivate() {
    onDrillActivate(*this);
}
void DrillWindow::onDeactivate() {
    onDrillDeactivate(*this);
}
void DrillWindow::onQueryUnload(bool& cancel) {
    cancel = confirmQuit(tag + drillTitle());
}
void DrillWindow::onUnload() {
    onDrillUnload(*this, menuItem());
}

void EarDrillWindow::onLoad() {
    DrillWindow::onLoad();
    if (shell()) shell()->setMenuEnabled(menuItem(), false);
}
void EarDrillWindow::onQueryUnload(bool& cancel) {
    cancel = confirmQuit(drillTitle());
}
void EarDrillWindow::onUnload() {
    stopMidi();
    DrillWindow::onUnload();
}

// ---- the shared steps ----

void onDrillLoad(DrillWindow& window) {
    if (shell()) shell()->hide_icon_panel();
    window.session.initialised = false;
    window.session.timerWasOn = false;
}

void onDrillActivate(DrillWindow& window) {
    if (!window.session.initialised) {
        DrillSession& s = window.session;
        s.initialised = true;
        s.questions = s.firstTry = s.skipped = 0;
        s.missedThisOne = false;
        s.startSeconds = clock().secondsSinceMidnight();
        window.scoreLabel->hide();
        window.setUp();
    }
    if (window.session.timerWasOn)
        window.Timer1.start();
    else
        window.Timer1.stop();
}

void onDrillDeactivate(DrillWindow& window) {
    window.session.timerWasOn = window.Timer1.isActive();
    window.Timer1.stop();
}

bool confirmQuit(const QString& title) {
    if (appState().closing_all) return false;
    const MsgResult answer =
        dialogs().message(QStringLiteral("This will end your ") + title + QStringLiteral(" session."),
                          MsgButtons::OkCancel, MsgIcon::Information, QStringLiteral("Quit ") + title);
    return answer == MsgResult::Cancel;
}

void onDrillUnload(DrillWindow& window, const QString& menuItem) {
    window.Timer1.stop();
    if (!shell()) return;
    shell()->setMenuEnabled(menuItem, true);
    shell()->child_window_closed();
}

void applyColourScheme(DrillWindow& window, const ColourScheme& scheme) {
    window.setBackColour(paletteColour(scheme.background));
    window.canvas().foreColour = paletteColour(scheme.foreground);
    window.session.colours = scheme;
}

void setUpFaces(DrillWindow& window) {
    window.place(window.face_right, kFaceRightLeft, kFaceTop, kFaceSize, kFaceSize);
    window.place(window.face_left, kFaceLeftLeft, kFaceTop, kFaceSize, kFaceSize);
    window.face_left->setPixmap(QPixmap::fromImage(loadPicture(faceFileName(true))));
    window.face_right->setPixmap(QPixmap::fromImage(loadPicture(faceFileName(false))));
    window.face_left->hide();
    window.face_right->hide();
}

void setUpProgressPictures(DrillWindow& window, Clef clef, int backgroundIndex) {
    const QPixmap progress = QPixmap::fromImage(loadPicture(progressPictureName(clef, backgroundIndex)));
    for (int i = 0; i < 8; ++i)
        window.Image1[i]->setPixmap(progress);
    window.Image1[8]->setPixmap(QPixmap::fromImage(loadPicture(blinkPictureName(clef, backgroundIndex))));
}

void showWrongAnswer(DrillWindow& window) {
    window.session.missedThisOne = true;
    shakeFaces(window, window.face_left, window.face_right);
}

void countSkip(DrillWindow& window) {
    ++window.session.skipped;
    window.session.missedThisOne = true;
}

void countQuestionDone(DrillSession& s) {
    ++s.questions;
    if (!s.missedThisOne) ++s.firstTry;
    s.missedThisOne = false;
}

void showDrillScore(DrillWindow& window) {
    const DrillSession& s = window.session;
    const DrillScore score{s.questions, s.firstTry, s.skipped,
                           elapsedSeconds(s.startSeconds, clock().secondsSinceMidnight())};
    QLabel* label = window.scoreLabel;
    label->setText(drillScoreText(score));
    const QColor text = paletteColour(s.colours.foreground);
    const QColor ground = paletteColour(s.colours.background);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, ground);
    label->setPalette(palette);
    // In the middle of the window, whatever scale the drill lays its controls out in.
    const ScaleRect& at = window.layoutScale();
    const double w = at.x2 - at.x1, h = at.y2 - at.y1;
    window.place(label, at.x1 + w * 0.2, at.y1 + h * 0.3, w * 0.6, h * 0.3);
    label->raise();
    window.setVisibleNow(label, true);
}

void shakeFaces(QWidget& window, QLabel* faceLeft, QLabel* faceRight) {
    // Each change is painted at once: nothing else is painted while the wait runs.
    auto setVisibleNow = [&window](QWidget* face, bool visible) {
        if (face->isHidden() != visible) return;
        face->setVisible(visible);
        if (window.isVisible()) window.repaint(face->geometry());
    };
    playWave(QStringLiteral("uhuh.wav"));
    for (int step = 1; step <= 6; ++step) {
        const bool leftTurn = step % 2 == 1;
        setVisibleNow(leftTurn ? faceRight : faceLeft, false);
        setVisibleNow(leftTurn ? faceLeft : faceRight, true);
        waitSeconds(0.2);
    }
    setVisibleNow(faceRight, false);
    // Clicks given while the faces shook are not answers; the next try is timed from here.
    dropInputGivenUntilNow();
    questionAsked();
}

void countAnswer(Clef clef) {
    AppState& state = appState();
    if (clef == Clef::Bass)
        ++state.bass_answers;
    else
        ++state.treble_answers;
}

void countCorrect(Clef clef) {
    AppState& state = appState();
    if (clef == Clef::Bass)
        ++state.bass_correct;
    else
        ++state.treble_correct;
}

void advanceProgress(DrillWindow& window, int position, int rows, bool hasOptions, int firstButton,
                     int lastButton, bool wide, int perRow, int lastRow) {
    countQuestionDone(window.session);
    // Eight pictures make a row; a place outside it would index past the array.
    QLabel* placePicture = window.Image1[std::size_t(std::clamp(position - 1, 0, 7))];
    window.moveNow(placePicture, progressLeft(position, wide), kProgressRowTop);
    window.setVisibleNow(placePicture, true);
    if (position != perRow) return;

    if (appState().sound_on) playFanfare();
    if (hasOptions) window.setOptionControlsVisible(false);

    const int x = rowPictureLeft(rows, wide);
    QLabel* rowPicture = window.Image1[std::size_t(std::clamp(rows, 0, 7))];
    for (int top : flightTops())
        window.moveNow(rowPicture, x, top);

    QLabel* blinkPicture = window.Image1[8];
    window.moveNow(blinkPicture, x, kFlightStart);
    window.moveNow(rowPicture, x, 0);
    for (int blink = 0; blink < kBlinkCount; ++blink) {
        const bool showBlink = blinkShowsBlinkPicture(blink);
        window.setVisibleNow(blinkPicture, showBlink);
        window.setVisibleNow(rowPicture, !showBlink);
        waitSeconds(0.1);
    }
    for (int i = 0; i < 8; ++i)
        window.setVisibleNow(window.Image1[i], false);

    if (rows == lastRow) {
        for (int i = firstButton; i <= lastButton && i < int(window.but.size()); ++i)
            window.but[i]->setEnabled(false);
        show_normal_pointer();
        showDrillScore(window);
        window.Timer1.start();
        // Drawing always persists here; the canvas flattens old firework items itself, so the
        // classic switch to non-persistent drawing is not needed to bound memory.
        waitSeconds(0.5);
        playMidi(QStringLiteral("hall_of.mid"));
    } else if (hasOptions) {
        window.setOptionControlsVisible(true);
    }
}

void celebrationTick(DrillWindow& window) {
    if (!window.session.done) return;
    drawFireworkItem(window.canvas(), nextFireworkItem(random()), clefOf(window.tag));
}

void showButtons(DrillWindow& window, int first, int last) {
    for (int i = first; i <= last && i < int(window.but.size()); ++i)
        window.but[i]->show();
}

QString revealedName(const QString& name) {
    if (name.isEmpty() || letterIndexOf(name.front()) < 0) return name;
    return displayName(name) + name.mid(1);
}

QColor skippedNameColour(const ColourScheme& scheme) {
    const QColor background = paletteColour(scheme.background);
    const QColor foreground = paletteColour(scheme.foreground);
    QColor best;
    double bestContrast = -1;
    // Light red, blue, magenta, yellow, dark red, green.
    for (int index : {12, 1, 13, 14, 4, 2}) {
        const QColor candidate = paletteColour(index);
        if (candidate == foreground || candidate == background) continue;
        const double c = contrastRatio(candidate, background);
        if (c > bestContrast) {
            bestContrast = c;
            best = candidate;
        }
    }
    return best;
}

void showRevealedName(Form& window, const ColourScheme& scheme, double x, double y, const QString& name,
                      bool skipped) {
    Canvas& c = window.canvas();
    c.foreColour = skipped ? skippedNameColour(scheme) : paletteColour(scheme.foreground);
    c.currentX = x;
    c.currentY = y;
    c.print(revealedName(name), true);
    if (window.isVisible()) window.repaint();
}

} // namespace tonmarra
