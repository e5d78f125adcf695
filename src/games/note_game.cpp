#include "games/note_game.h"

#include "drills/drill_session.h"
#include "games/hall_of_fame.h"
#include "notation/info_windows.h"
#include "notation/notes_help.h"
#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/diff_level.h"
#include "sound/sound_player.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

namespace tonmarra {

namespace {

constexpr int kLetterTop = 375;
constexpr int kCommandTop = 420;
constexpr int kLastButton = 10;
constexpr int kNoteWidth = 53;
constexpr int kRocketSize = 32;
constexpr int kRocketStartX = 600;
constexpr int kLedgerOffset = 10;
constexpr int kHelpTopTwips = 1200;
const QString kGameName = QStringLiteral("Note Game");

int iconButtonOf(Clef clef) {
    return clef == Clef::Bass ? 29 : 30;
}

int screenOffsetFor(int screenWidthPx) {
    switch (screenWidthPx) {
    case 800:
        return 3;
    case 1024:
        return 5;
    default:
        return 0;
    }
}

} // namespace

bool note_game::isShownMaximised() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub->isMaximized();
    return isMaximized();
}

QString note_game::menuItemFor(Clef clef) {
    return clef == Clef::Bass ? QStringLiteral("mnuLHnotegame") : QStringLiteral("mnuRHnotegame");
}

QStringList note_game::fallingGameMenuItems() {
    return {QStringLiteral("mnuRHnotegame"), QStringLiteral("mnuLHnotegame"), QStringLiteral("mnuRHdemogame"),
            QStringLiteral("mnuLHdemogame")};
}

void note_game::setFallingGameMenusEnabled(bool enabled) {
    if (!shell()) return;
    for (const QString& item : fallingGameMenuItems())
        shell()->setMenuEnabled(item, enabled);
}

note_game::note_game(Clef clef) : note_clef(clef) {
    setCaption(kGameName);
    tag = tagOf(clef);
    for (int i = 0; i < 7; ++i)
        addButton(QStringLiteral("&") + QChar(u'A' + i), 15);
    for (const char* caption : {"&Quit", "&Skip", "Set&up", "&Help"})
        addButton(QString::fromLatin1(caption), 12);
    but[Quit]->setDefault(true);

    speed_button = new QPushButton(QStringLiteral("< Speed >"), this);
    speed_button->setFont(classicFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    speed_button->hide();
    connect(speed_button, &QPushButton::clicked, this, [this] { speedButtonClick(); });
    Command1 = new QPushButton(QStringLiteral("Counters"), this);
    Command1->setFont(classicFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { command1Click(); });

    rocket = makePictureLabel(this);
    rocket->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    rocket->hide();
    cloud = makePictureLabel(this);
    cloud->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{rocket, speed_button, Command1})
        w->installEventFilter(this);
    for (QPushButton* b : but)
        b->installEventFilter(this);

    connect(&Timer1, &QTimer::timeout, this, &note_game::timer1Tick);
    Timer1.setInterval(700);
}

void note_game::open() {
    show_busy_pointer();
    setFallingGameMenusEnabled(false);
    load();
    drawStaffAndClef();
    Timer1.setInterval(appState().note_game_interval);
    showForm();
}

void note_game::drawStaffAndClef() {
    useScreenScale(canvas());
    draw_game_staff(*this);
    if (note_clef == Clef::Bass)
        drawScreenBassClef(canvas(), 105, paletteColour(15), 0, 0);
    else
        drawScreenTrebleClef(canvas(), 105, paletteColour(15), 0, 0);
}

void note_game::onLoad() {
    if (shell()) shell()->hide_icon_panel();
    counters_visible = true;
    layout_pending = true;

    const QImage icon = iconPicture(iconButtonOf(note_clef));
    setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    if (kind() == FormKind::MdiChild && parentWidget()) parentWidget()->setWindowIcon(windowIcon());
    rocket->setPixmap(QPixmap::fromImage(icon));
    place(rocket, kRocketStartX, kRocketRestY, kRocketSize, kRocketSize);
    Image1->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("stop_watch.png"))));
    cloud->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("cloud.png"))));
    place(cloud, 0, kRocketRestY, 40, 24);

    load_game_pictures(*this, true);
    place(note_face, kNoteEntryX, 0, kNoteWidth, 29);
    startNewGame();
    screen_offset = screenOffsetFor(appState().screen_width_px);
    Timer1.start();
}

void note_game::startNewGame() {
    GameSession& g = fallingNoteSession();
    g.points = 0;
    g.seconds_left = kGameSeconds;
    g.last_second = 0;
    std::fill(clock.shown.begin(), clock.shown.end(), 0);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
    rocket_launched = false;
    quitting = false;
    new_note_needed = true;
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
    set_speed_scoring(*this, fallingNoteSession());
}

template <class F> auto note_game::paused(F&& f) {
    const bool wasRunning = Timer1.isActive();
    Timer1.stop();
    struct Resume {
        note_game* w;
        bool on;
        ~Resume() {
            if (on && w->isLoaded()) w->Timer1.start();
        }
    } resume{this, wasRunning};
    return f();
}

void note_game::butClick(int index) {
    GameSession& g = fallingNoteSession();
    if (index >= 0 && index <= 6) {
        countAnswer(note_clef);
        if (index == note_letter.front().unicode() - u'A') {
            disabled_letter = index;
            but[index]->setEnabled(false);
            score_success(*this, g);
            hide_game_faces(*this);
            startFacesForNote(g);
            rocket->show();
            rocket_armed = true;
            countCorrect(note_clef);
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
        if (!counters_visible) toggleCounters();
        if (paused([] { return confirm_game_quit(kGameName); }) != MsgResult::Ok) return;
        quitting = true;
        Timer1.stop();
        submit_score(g.points, hallListFor(HallGame::Note, note_clef));
        unloadForm();
        break;
    case Skip:
        new_note_needed = true;
        rocket_launched = false;
        if (rocket_armed) {
            add_points(*this, g, g.scoring.skip_named);
        } else {
            add_points(*this, g, g.scoring.skip_unnamed);
            countAnswer(note_clef);
        }
        break;
    case Setup:
        paused([] { diff_level::instance()->showModal(); });
        set_speed_scoring(*this, g);
        break;
    case Help: {
        add_points(*this, g, g.scoring.help_cost);
        help_form* help = help_form::instance();
        help->load();
        QWidget* frame = help->isWindow() ? static_cast<QWidget*>(help) : help->window();
        frame->move(frame->x(), kHelpTopTwips / 15);
        center_horizontally(help);
        paused([this] { showNotesHelp(note_clef); });
        break;
    }
    default:
        break;
    }
}

void note_game::speedButtonClick() {
    Timer1.stop();
    AppState& s = appState();
    s.note_game_interval = std::int16_t(nextGameInterval(s.note_game_interval));
    // Scoring goes by the speed class of the interval; the timer keeps the real one.
    Timer1.setInterval(speedClassInterval(s.note_game_interval));
    set_speed_scoring(*this, fallingNoteSession());
    Timer1.setInterval(s.note_game_interval);
    redraw_speed_word(*this);
    Timer1.start();
}

void note_game::toggleCounters() {
    counters_visible = !counters_visible;
    set_counters_visible(*this, counters_visible);
    draw_counter_captions(*this, counters_visible);
}

void note_game::command1Click() {
    toggleCounters();
}

void note_game::bonusFaceClick() {
    fallingNoteSession().bonus_active = true;
    setVisibleNow(bonus_face, false);
}

void note_game::penaltyFaceClick() {
    fallingNoteSession().penalty_active = false;
    setVisibleNow(penalty_face, false);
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
    GameWindow::mousePressEvent(event);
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
    return GameWindow::eventFilter(watched, event);
}

void note_game::prepareNote() {
    GameSession& g = fallingNoteSession();
    playMidi(QStringLiteral("TICK1.MID"));
    note.armed_sound_pending = true;
    note.launch_sound_pending = true;
    setVisibleNow(cloud, false);
    note.cloud_pending = true;
    hide_game_faces(*this);
    if (g.last_second == 0) {
        waitSeconds(0.5);
        reset_counters(*this, g);
    }
    startFacesForNote(g);
    for (QLabel* line : line_)
        line->hide();
    note_face->setPixmap(QPixmap::fromImage(note_face_orig));
    rocket_armed = false;
    rocket->hide();
    draggingRocket_ = false;
    note.rocket_y = kRocketRestY;
    note.note_x = kNoteEntryX;

    const StepRange range = fallingNoteRange(appState().user_level, note_clef);
    note_step = int(random().rnd() * (range.high - range.low + 1)) + range.low;
    note_letter = stepLetter(note_step);
    const NotePlacement at = placeNote(note_step, note_clef);
    note.note_y = std::int16_t(at.top);
    place(note_face, kNoteEntryX, at.top, kNoteWidth, at.height);

    but[disabled_letter]->setEnabled(true);
    const LedgerLines ledger = ledgerLinesFor(note_step, note_clef);
    note.ledger_case = std::int16_t(ledger.ledgerCase);
    for (std::size_t i = 0; i < line_.size(); ++i) {
        if (ledger.top[i] == 0) continue;
        place(line_[i], kNoteEntryX - kLedgerOffset, ledger.top[i], 73, 2);
        line_[i]->show();
    }
    place(note_face, kNoteEntryX, note.note_y, kNoteWidth, at.height);
    note_face->show();
    new_note_needed = false;
}

void note_game::moveNote() {
    moveNow(note_face, note.note_x, note.note_y + screen_offset);
    for (QLabel* line : line_)
        if (line->isVisible()) moveNow(line, note.note_x - kLedgerOffset, placement(line).top());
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

void note_game::timer1Tick() {
    if (inTick_ || !isLoaded()) return;
    inTick_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{inTick_};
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

    if (g.seconds_left != 0) {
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
        if (detonated) {
            noteSaved();
        } else if (isShownMaximised()) {
            playWave(QStringLiteral("hit.wav"));
        }
        rocket_launched = false;
        new_note_needed = true;
        return;
    }
    endOfTime();
}

void note_game::endOfTime() {
    GameSession& g = fallingNoteSession();
    Timer1.stop();
    if (!counters_visible) toggleCounters();
    hide_game_faces(*this);
    QApplication::beep();
    stopMidi();
    dialogs().message(QStringLiteral("Your Time Has Expired!"), MsgButtons::Ok, MsgIcon::Stop, kGameName);
    submit_score(g.points, hallListFor(HallGame::Note, note_clef));
    const MsgResult again = dialogs().message(QStringLiteral("Would you like to") +
                                                  QStringLiteral(" Play Again ") + QStringLiteral("?"),
                                              MsgButtons::YesNo, MsgIcon::Question, kGameName);
    if (again != MsgResult::Yes) {
        appState().closing_all = true;
        unloadForm();
        appState().closing_all = false;
        return;
    }
    rocket_launched = false;
    new_note_needed = true;
    startNewGame();
    Timer1.start();
}

void note_game::onQueryUnload(bool& cancel) {
    if (appState().closing_all || quitting) return;
    if (paused([] { return confirm_game_quit(kGameName); }) == MsgResult::Cancel) {
        cancel = true;
        quitting = false;
    }
}

void note_game::onUnload() {
    Timer1.stop();
    setFallingGameMenusEnabled(true);
    if (shell()) shell()->child_window_closed();
}

} // namespace tonmarra
