#include "games/note_game.h"

#include "drills/drill_session.h"
#include "games/hall_of_fame.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "sound/sound_player.h"

#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

namespace tonmarra {

namespace {

constexpr int kLetterTop = 375;
constexpr int kCommandTop = 420;
constexpr int kLastButton = 10;
constexpr int kRocketSize = 32;
constexpr int kRocketStartX = 600;

int iconButtonOf(Clef clef) {
    return clef == Clef::Bass ? 29 : 30;
}

} // namespace

QString note_game::menuItemFor(Clef clef) {
    return clef == Clef::Bass ? QStringLiteral("mnuLHnotegame") : QStringLiteral("mnuRHnotegame");
}

note_game::note_game(Clef c) : FallingNoteGame(c) {
    setCaption(gameName());
    for (int i = 0; i < 7; ++i)
        addButton(QStringLiteral("&") + QChar(u'A' + i), 15);
    for (const char* caption : {"&Quit", "&Skip", "Set&up", "&Help"})
        addButton(QString::fromLatin1(caption), 12);
    but[Quit]->setDefault(true);

    speed_button = new QPushButton(QStringLiteral("< Speed >"), this);
    speed_button->setFont(classicFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    speed_button->hide();
    connect(speed_button, &QPushButton::clicked, this, [this] { speedButtonClick(); });

    // A right button pressed on any of these launches the rocket as on the window itself.
    for (QWidget* w : std::initializer_list<QWidget*>{rocket, speed_button, Command1})
        w->installEventFilter(this);
    for (QPushButton* b : but)
        b->installEventFilter(this);
}

int note_game::hallListNumber() const {
    return hallListFor(HallGame::Note, clef);
}

void note_game::computeScoring() {
    set_speed_scoring(*this, fallingNoteSession());
}

void note_game::open() {
    show_busy_pointer();
    setFallingGameMenusEnabled(false);
    load();
    drawStaffAndClef();
    Timer1.setInterval(appState().note_game_interval);
    showForm();
}

void note_game::onLoad() {
    if (shell()) shell()->hide_icon_panel();
    counters_visible = true;
    layout_pending = true;

    const QImage icon = iconPicture(iconButtonOf(clef));
    setFormIcon(icon);
    rocket->setPixmap(QPixmap::fromImage(icon));
    place(rocket, kRocketStartX, kRocketRestY, kRocketSize, kRocketSize);
    Image1->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("stop_watch.png"))));
    cloud->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("cloud.png"))));
    place(cloud, 0, kRocketRestY, 40, 24);

    load_game_pictures(*this, true);
    startNewGame();
    rocket_launched = false;
    Timer1.start();
}

void note_game::onActivate() {
    if (layout_pending) {
        layout_game_window(*this, kLetterTop, kCommandTop, kLastButton);
        place(Command1, 0, 330, 70, 30);
        Command1->show();
        place(speed_button, 0, 260, 70, 23);
        speed_button->show();
        show_normal_pointer();
        layout_pending = false;
    }
    draw_speed_word(*this, counters_visible);
    computeScoring();
}

void note_game::butClick(int index) {
    GameSession& g = fallingNoteSession();
    if (index >= 0 && index <= 6) {
        countAnswer(clef);
        // The letters show before the first note arrives; a letter pressed then names nothing.
        const bool right = !note_letter.isEmpty() && index == note_letter.front().unicode() - u'A';
        recordFallingAnswer(QString(QChar(u'A' + index)), right);
        if (right) {
            disabled_letter = index;
            but[index]->setEnabled(false);
            score_success(*this, g);
            hide_game_faces(*this);
            startFacesForNote(g);
            rocket->show();
            rocket_armed = true;
            countCorrect(clef);
            moveNow(rocket, kRocketStartX, kRocketRestY);
        } else {
            add_points(*this, g, g.scoring.wrong_cost);
            playWave(QStringLiteral("UHUH.WAV"));
            shakeFaces(*this, face_left, face_right);
        }
        return;
    }
    switch (index) {
    case Quit:
        quitClicked();
        break;
    case Skip:
        rocket_launched = false;
        skipClicked();
        break;
    case Setup:
        setupClicked();
        break;
    case Help:
        helpClicked();
        break;
    default:
        break;
    }
}

// A letter already named is disabled: its button cannot be clicked, nor played.
void note_game::answerLetter(int letter) {
    if (but[letter]->isEnabled()) butClick(letter);
}

void note_game::speedButtonClick() {
    Timer1.stop();
    AppState& s = appState();
    s.note_game_interval = std::int16_t(nextGameInterval(s.note_game_interval));
    // Scoring goes by the speed class of the interval; the timer keeps the real one.
    Timer1.setInterval(speedClassInterval(s.note_game_interval));
    computeScoring();
    Timer1.setInterval(s.note_game_interval);
    redraw_speed_word(*this);
    Timer1.start();
}

void note_game::mouseDownAnywhere(Qt::MouseButton button) {
    if (button != Qt::RightButton || !rocket_armed) return;
    draggingRocket_ = false;
    rocket_launched = true;
}

void note_game::dropRocketOnWindow(double x) {
    moveNow(rocket, x, kRocketRestY);
}

void note_game::mousePressEvent(QMouseEvent* event) {
    mouseDownAnywhere(event->button());
    FallingNoteGame::mousePressEvent(event);
}

bool note_game::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        mouseDownAnywhere(mouse->button());
        // The rocket can be dragged until it is launched.
        if (watched == rocket && mouse->button() == Qt::LeftButton && !rocket_launched) {
            draggingRocket_ = true;
            rocket->setCursor(QCursor(rocket->pixmap().scaled(kRocketSize, kRocketSize)));
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == rocket && draggingRocket_) {
        draggingRocket_ = false;
        rocket->unsetCursor();
        const QPoint at = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        // Dropped on the window itself, not on another control.
        QWidget* target = childAt(at);
        if (rect().contains(at) && (target == nullptr || target == note_face || target == cloud)) {
            const ScaleRect& s = layoutScale();
            dropRocketOnWindow(s.x1 + at.x() * (s.x2 - s.x1) / width());
        }
        return true;
    }
    return FallingNoteGame::eventFilter(watched, event);
}

void note_game::prepareNote() {
    playMidi(QStringLiteral("TICK1.MID"));
    note.armed_sound_pending = true;
    note.launch_sound_pending = true;
    clearForNewNote();
    draggingRocket_ = false;
    but[disabled_letter]->setEnabled(true);
    placeNewNote();
}

void note_game::noteSaved() {
    GameSession& g = fallingNoteSession();
    score_success(*this, g);
    playMidi(QStringLiteral("8noterwd.mid"));
    note_face->setPixmap(QPixmap::fromImage(note_hit));
    flash_colours(*this, counters_visible);
    drawStaffAndClef();
    draw_speed_word(*this, counters_visible);
    const int noteHeight = int(placement(note_face).height());
    const double rocketLeft = placement(rocket).left();
    for (int y = note.rocket_y; y >= -90; y -= 30) {
        moveNow(note_face, note.note_x, y);
        moveNow(rocket, rocketLeft, y + noteHeight);
    }
}

void note_game::tick() {
    GameSession& g = fallingNoteSession();

    if (new_note_needed) prepareNote();

    if (rocket_armed) {
        if (rocket_launched && note.launch_sound_pending) {
            playMidi(QStringLiteral("TICK3.MID"));
            note.launch_sound_pending = false;
        } else if (!rocket_launched && note.armed_sound_pending) {
            playMidi(QStringLiteral("TICK2.MID"));
            note.armed_sound_pending = false;
        }
    }

    count_down(*this, g);

    if (g.seconds_left == 0) {
        rocket_launched = false;
        endOfTime(true);
        return;
    }
    note.note_x = std::int16_t(note.note_x - kNoteMove);
    draw_faces(*this, g);
    bool detonated = false;
    if (rocket_launched) {
        const double rocketLeft = placement(rocket).left();
        if (note.cloud_pending) {
            moveNow(cloud, rocketLeft, kRocketRestY);
            setVisibleNow(cloud, true);
            note.cloud_pending = false;
        }
        note.rocket_y = std::int16_t(note.rocket_y - kRocketClimb);
        moveNow(rocket, rocketLeft, note.rocket_y);
        detonated = rocketReachesNote(int(rocketLeft), note.rocket_y, note.note_x, note.note_y,
                                      int(placement(note_face).height()));
    }
    moveNote();
    if (!detonated && note.note_x > kNoteLostX && note.rocket_y >= note.note_y) return;

    hide_game_faces(*this);
    if (detonated)
        noteSaved();
    else if (isShownMaximised())
        playWave(QStringLiteral("hit.wav"));
    rocket_launched = false;
    new_note_needed = true;
}

} // namespace tonmarra
