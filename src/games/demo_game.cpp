#include "games/demo_game.h"

#include "drills/drill_session.h"
#include "games/hall_of_fame.h"
#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/text_colours.h"
#include "sound/sound_player.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

namespace tonmarra {

namespace {

constexpr double kWidth = 642;
constexpr double kHeight = 479;
constexpr int kCarWidth = 32;
constexpr int kCarHeight = 19;
constexpr int kCarStartX = 600;
constexpr int kSignSize = 32;
constexpr int kDriveByStep = 16;
// The drive-by asks for the shortest timer; at the classic timer's real resolution of about 55 ms
// the car crosses the window in a little over two seconds, as the start of a race should.
constexpr int kDriveByIntervalMs = 55;

QScrollBar* makeScrollBar(QWidget* parent, int slowEnd, int fastEnd, int small, int large) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    // The left end is the classic minimum: the slow end for the speeds.
    bar->setRange(std::min(slowEnd, fastEnd), std::max(slowEnd, fastEnd));
    bar->setInvertedAppearance(slowEnd > fastEnd);
    bar->setInvertedControls(slowEnd > fastEnd);
    bar->setSingleStep(small);
    bar->setPageStep(large);
    bar->setValue(slowEnd);
    bar->hide();
    return bar;
}

} // namespace

QString demo_game::menuItemFor(Clef clef) {
    return clef == Clef::Bass ? QStringLiteral("mnuLHdemogame") : QStringLiteral("mnuRHdemogame");
}

demo_game::demo_game(Clef c) : FallingNoteGame(c) {
    // Only the command buttons 7..10 exist; the letters are labels.
    but.assign(7, nullptr);
    for (const char* caption : {"&Quit", "&Skip", "Set&up", "&Help"})
        addButton(QString::fromLatin1(caption), 12);
    but[Quit]->setDefault(true);

    for (int i = 0; i < 7; ++i) {
        QLabel* label = makeTextLabel(this, QString(QChar(u'A' + i)), paletteColour(12), 31.5);
        label->setFrameShape(QFrame::Box);
        label->setAutoFillBackground(true);
        label->installEventFilter(this);
        label->hide();
        alphabet[std::size_t(i)] = label;
        setLabelColours(i, false);
    }

    Command2 = new QPushButton(QStringLiteral("Scramble"), this);
    Command2->setFont(classicFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    Command2->hide();
    connect(Command2, &QPushButton::clicked, this, [this] { command2Click(); });

    note_speed = makeScrollBar(this, 1000, 50, 50, 200);
    movement_speed = makeScrollBar(this, 5000, 150, 250, 1000);
    obstacle_number = makeScrollBar(this, 1, 15, 1, 3);
    connect(note_speed, &QScrollBar::valueChanged, this, [this](int v) { noteSpeedChanged(v); });
    connect(movement_speed, &QScrollBar::valueChanged, this, [this](int v) { movementSpeedChanged(v); });
    connect(obstacle_number, &QScrollBar::valueChanged, this, [this](int v) { obstacleNumberChanged(v); });

    drive_away = makePictureLabel(this);
    drive_away->hide();
    for (QLabel*& sign : obstacle) {
        sign = makePictureLabel(this);
        sign->hide();
    }
    rocket->installEventFilter(this);

    movment_timer.setInterval(100);
    connect(&movment_timer, &QTimer::timeout, this, &demo_game::movementTick);
    Timer2.setInterval(kDriveByIntervalMs);
    connect(&Timer2, &QTimer::timeout, this, &demo_game::timer2Tick);
}

int demo_game::hallListNumber() const {
    return hallListFor(HallGame::Drive, clef);
}

void demo_game::computeScoring() {
    // Scored by the speed class of the note speed; the timer keeps its real interval.
    const int real = Timer1.interval();
    Timer1.setInterval(speedClassInterval(real));
    set_speed_scoring(*this, fallingNoteSession());
    Timer1.setInterval(real);
}

void demo_game::open() {
    show_busy_pointer();
    setFallingGameMenusEnabled(false);
    showForm();
}

void demo_game::setLabelColours(int index, bool named) {
    // Red on white, and white on red once named: a deeper red than the palette's, so both read.
    const TextColours colours = textColours(named ? TextOnColour::DriveLetterNamed : TextOnColour::DriveLetter);
    QLabel* label = alphabet[std::size_t(index)];
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colours.groundColour());
    p.setColor(QPalette::WindowText, colours.textColour());
    label->setPalette(p);
    if (label->isVisible()) label->repaint();
}

void demo_game::onLoad() {
    if (shell()) shell()->hide_icon_panel();
    setBackColour(paletteColour(9));
    intro_pending = true;
    obstacle_change_armed = false;

    const AppState& s = appState();
    noteSpeedChanged(s.drive_note_speed);
    note_speed->blockSignals(true);
    note_speed->setValue(s.drive_note_speed);
    note_speed->blockSignals(false);
    movement_speed->blockSignals(true);
    movement_speed->setValue(s.drive_movement_speed);
    movement_speed->blockSignals(false);
    movementSpeedChanged(s.drive_movement_speed);
    // Applying the saved count only arms the control; with a count of 1 there is no change.
    if (s.drive_obstacle_count == obstacle_number->value())
        obstacle_change_armed = true;
    else
        obstacle_number->setValue(s.drive_obstacle_count);

    letter_open = true;
    counters_visible = true;
    layout_pending = true;

    obstacle_picture = dealObstaclePictures(random());
    for (int i = 0; i < kObstacleCount; ++i)
        obstacle[std::size_t(i)]->setPixmap(QPixmap::fromImage(
            loadPicture(QStringLiteral("sign%1.png").arg(obstacle_picture[std::size_t(i)]))));

    setCaption(tagOf(clef) + QStringLiteral("Note Drive Game"));
    load_game_pictures(*this, false);
    note_face_orig = loadPicture(QStringLiteral("g_face.grf"));
    note_hit = loadPicture(QStringLiteral("org_face.grf"));
    note_face->setPixmap(QPixmap::fromImage(note_face_orig));
    startNewGame();

    const QImage car = loadPicture(QStringLiteral("race_car.png"));
    setFormIcon(car);
    rocket->setPixmap(QPixmap::fromImage(car));
    place(rocket, kCarStartX, kRocketRestY, kCarWidth, kCarHeight);
    drive_away->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("drive_by.png"))));
    place(drive_away, -35, 70, 48, 28);
    cloud->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("cloud.png"))));
    place(cloud, 0, kRocketRestY, 40, 24);
    Image1->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("stop_watch.png"))));
    // The game runs only from the end of the opening drive-by.
    Timer1.stop();
    movment_timer.stop();
}

void demo_game::onActivate() {
    if (layout_pending) {
        layout_pending = false;
        layOut();
        place(Command1, 0, 280, 80, 35);
        place(Command2, 0, 325, 80, 35);
        Timer1.stop();
        movment_timer.stop();
        place(drive_away, -35, 70, 48, 28);
        drive_away->show();
        Timer2.start();
        show_normal_pointer();
    }
    draw_speed_word(*this, counters_visible);
    computeScoring();
}

void demo_game::layOut() {
    useScreenScale(canvas());
    for (int i = 7; i <= 10; ++i)
        place(but[i], 24 * (i - 6) + 80 * i - 460, 434, 80, 35);
    layout_counters(*this);
    field = obstacleField(kWidth, kHeight);

    const double barTop = std::round(0.85 * kHeight);
    const double barWidth = std::round(0.18 * kWidth);
    const double barHeight = std::round(0.03 * kHeight);
    const double a = 90;
    const double d = std::nearbyint((kWidth - 180 - 3 * barWidth) / 4);
    place(movement_speed, a + d, barTop, barWidth, barHeight);
    place(note_speed, barWidth + 2 * d + a, barTop, barWidth, barHeight);
    place(obstacle_number, 3 * d + 2 * barWidth + a, barTop, barWidth, barHeight);

    const auto& names = appState().display_note_names;
    const double w = std::round(0.1 * kWidth);
    const double h = std::nearbyint((kWidth - 150 - 7 * w) / 5);
    for (int i = 0; i < 7; ++i) {
        alphabet[std::size_t(i)]->setText(names[std::size_t(i)]);
        place(alphabet[std::size_t(i)], h * (i + 1) + w * i + 75, 330, w, std::round(0.11 * kHeight));
    }

    Canvas& c = canvas();
    c.setFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    c.foreColour = paletteColour(14);
    const double y = std::round(0.81 * kHeight);
    c.currentX = std::round(0.187 * kWidth);
    c.currentY = y;
    c.print(QStringLiteral("Obstacle Speed"), false);
    c.currentX = std::round(0.435 * kWidth);
    c.print(QStringLiteral("Note Speed"), false);
    c.currentX = std::round(0.645 * kWidth);
    c.print(QStringLiteral("# Of Obstacles"), false);
    // Each bar says which end is which, under its two ends.
    c.setFont(QStringLiteral("MS Sans Serif"), 7.5, true);
    const auto labelEnds = [&](QScrollBar* bar, const QString& left, const QString& right) {
        const QRectF at = placement(bar);
        c.currentX = at.left();
        c.currentY = at.bottom();
        c.print(left, false);
        c.currentX = at.right() - c.textWidth(right);
        c.currentY = at.bottom();
        c.print(right, false);
    };
    labelEnds(movement_speed, QStringLiteral("Slow"), QStringLiteral("Fast"));
    labelEnds(note_speed, QStringLiteral("Slow"), QStringLiteral("Fast"));
    labelEnds(obstacle_number, QStringLiteral("Few"), QStringLiteral("Many"));

    command2Click();
    drawStaffAndClef();
}

void demo_game::timer2Tick() {
    if (intro_pending) {
        playWave(QStringLiteral("car.wav"));
        playMidi(QStringLiteral("carrun.mid"));
        intro_pending = false;
    }
    moveNow(drive_away, placement(drive_away).left() + kDriveByStep, placement(drive_away).top());
    if (placement(drive_away).left() <= kWidth) return;

    Timer2.stop();
    drive_away->hide();
    Timer1.start();
    movment_timer.start();
    Command2->show();
    Command1->show();
    showObstaclesInPlay(true);
    for (QWidget* w : std::initializer_list<QWidget*>{movement_speed, note_speed, obstacle_number})
        w->show();
    for (int i = 7; i <= 10; ++i)
        but[i]->show();
    set_counters_visible(*this, true);
    for (QLabel* label : alphabet)
        label->show();
}

int demo_game::obstaclesInPlay() const {
    return std::clamp<int>(appState().drive_obstacle_count, 1, kObstacleCount);
}

void demo_game::showObstaclesInPlay(bool visible) {
    for (int i = 0; i < kObstacleCount; ++i)
        obstacle[std::size_t(i)]->setVisible(visible && i < obstaclesInPlay());
}

void demo_game::command2Click() {
    scrambleObstacles(obstacles, field, random());
    for (int i = 0; i < kObstacleCount; ++i)
        place(obstacle[std::size_t(i)], obstacles[std::size_t(i)].left, obstacles[std::size_t(i)].top,
              kSignSize, kSignSize);
}

void demo_game::movementTick() {
    for (int i = 0; i < obstaclesInPlay(); ++i) {
        Obstacle& o = obstacles[std::size_t(i)];
        moveObstacle(o, field);
        moveNow(obstacle[std::size_t(i)], o.left, o.top);
    }
}

void demo_game::holdMotion(bool hold) {
    if (hold) {
        motionHeld_ = motionHeld_ || movment_timer.isActive();
        movment_timer.stop();
    } else if (motionHeld_) {
        motionHeld_ = false;
        movment_timer.start();
    }
}

void demo_game::noteSpeedChanged(int value) {
    Timer1.stop();
    Timer1.setInterval(value);
    appState().drive_note_speed = std::int16_t(value);
    computeScoring();
    Timer1.start();
}

void demo_game::movementSpeedChanged(int value) {
    movment_timer.stop();
    movment_timer.setInterval(value);
    appState().drive_movement_speed = std::int16_t(value);
    movment_timer.start();
}

void demo_game::obstacleNumberChanged(int value) {
    if (obstacle_change_armed) {
        appState().drive_obstacle_count = std::int16_t(value);
        showObstaclesInPlay(true);
    }
    obstacle_change_armed = true;
}

void demo_game::alphabetClick(int i) {
    GameSession& g = fallingNoteSession();
    countAnswer(clef);
    const bool right = !note_letter.isEmpty() && i == note_letter.front().unicode() - u'A' && letter_open;
    recordFallingAnswer(QString(QChar(u'A' + i)), right);
    if (!right) {
        add_points(*this, g, g.scoring.wrong_cost);
        shakeFaces(*this, face_left, face_right);
        return;
    }
    setLabelColours(i, true);
    named_letter = i;
    letter_open = false;
    score_success(*this, g);
    playWave(QStringLiteral("car.wav"));
    hide_game_faces(*this);
    startFacesForNote(g);
    rocket->show();
    rocket_armed = true;
    countCorrect(clef);
    moveNow(rocket, kCarStartX, kRocketRestY);
}

void demo_game::butClick(int index) {
    switch (index) {
    case Quit:
        quitClicked();
        break;
    case Skip:
        skipClicked();
        break;
    case Setup:
        show_busy_pointer();
        setupClicked();
        show_normal_pointer();
        break;
    case Help:
        show_busy_pointer();
        helpClicked();
        show_normal_pointer();
        break;
    default:
        break;
    }
}

int demo_game::obstacleAt(QPointF at) const {
    for (int i = 0; i < obstaclesInPlay(); ++i)
        if (obstacle[std::size_t(i)]->isVisible() && placement(obstacle[std::size_t(i)]).contains(at))
            return i;
    return -1;
}

void demo_game::dragCarOver(QPointF at) {
    const int i = obstacleAt(at);
    if (i >= 0) {
        // A bump counts once for each return to open ground.
        if (!over_open_ground) return;
        const QRectF sign = placement(obstacle[std::size_t(i)]);
        moveNow(rocket, sign.left() + 16, sign.top() + 16);
        QApplication::beep();
        GameSession& g = fallingNoteSession();
        add_points(*this, g, g.scoring.help_cost);
        over_open_ground = false;
        return;
    }
    const QPoint px(int(std::round((at.x() + 1) * width() / kWidth)),
                    int(std::round(at.y() * height() / kHeight)));
    QWidget* control = childAt(px);
    const bool onNote = note_face->isVisible() && placement(note_face).contains(at);
    if (!onNote && (control == nullptr || control == cloud)) over_open_ground = true;
}

void demo_game::dropCarAt(QPointF at) {
    if (note_face->isVisible() && placement(note_face).contains(at)) {
        const QRectF n = placement(note_face);
        moveNow(rocket, n.left() + 11, n.top() + 32);
        playWave(QStringLiteral("car.wav"));
        score_success(*this, fallingNoteSession());
        movment_timer.stop();
        note_saved = true;
        return;
    }
    if (obstacleAt(at) >= 0) return;
    const QPoint px(int(std::round((at.x() + 1) * width() / kWidth)),
                    int(std::round(at.y() * height() / kHeight)));
    QWidget* control = childAt(px);
    if (control == nullptr || control == cloud) moveNow(rocket, at.x() - 16, at.y() - 16);
}

QPointF demo_game::toLogical(QPoint windowPx) const {
    const ScaleRect& s = layoutScale();
    return {s.x1 + windowPx.x() * (s.x2 - s.x1) / width(), s.y1 + windowPx.y() * (s.y2 - s.y1) / height()};
}

bool demo_game::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 7; ++i)
            if (watched == alphabet[std::size_t(i)] &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                alphabetClick(i);
                return true;
            }
    }
    const bool mouseEvent =
        type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (watched == rocket && rocket_armed && mouseEvent) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            draggingCar_ = true;
            rocket->setCursor(QCursor(rocket->pixmap()));
            return true;
        }
        if (draggingCar_ && (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
            const QPointF at = toLogical(mapFromGlobal(mouse->globalPosition().toPoint()));
            if (type == QEvent::MouseMove) {
                dragCarOver(at);
            } else {
                draggingCar_ = false;
                rocket->unsetCursor();
                dropCarAt(at);
            }
            return true;
        }
    }
    return FallingNoteGame::eventFilter(watched, event);
}

void demo_game::prepareNote() {
    clearForNewNote();
    playMidi(QStringLiteral("carrun.mid"));
    draggingCar_ = false;
    alphabet[std::size_t(named_letter)]->setEnabled(true);
    setLabelColours(named_letter, false);
    note_saved = false;
    movment_timer.start();
    letter_open = true;
    placeNewNote();
}

void demo_game::driveNoteAway() {
    note_face->setPixmap(QPixmap::fromImage(note_hit));
    const QRectF car = placement(rocket);
    moveNow(cloud, car.left(), car.top());
    setVisibleNow(cloud, true);
    for (QLabel* label : alphabet)
        label->hide();
    showObstaclesInPlay(false);
    for (int y = int(std::nearbyint(car.top())); y >= -90; y -= 30) {
        moveNow(note_face, placement(note_face).left(), placement(rocket).top() - 64);
        moveNow(rocket, placement(rocket).left(), y);
    }
    for (QLabel* label : alphabet)
        label->show();
    showObstaclesInPlay(true);
}

void demo_game::tick() {
    GameSession& g = fallingNoteSession();

    if (new_note_needed) prepareNote();
    count_down(*this, g);
    if (g.seconds_left == 0) {
        endOfTime(false);
        return;
    }
    note.note_x = std::int16_t(note.note_x - kNoteMove);
    draw_faces(*this, g);
    moveNote();
    if (!note_saved && note.note_x > kNoteLostX) return;

    hide_game_faces(*this);
    if (note_saved) {
        driveNoteAway();
    } else if (isShownMaximised()) {
        setVisibleNow(note_face, false);
        playWave(QStringLiteral("hit.wav"));
    }
    new_note_needed = true;
}

} // namespace tonmarra
