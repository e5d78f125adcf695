#include "games/piano_game.h"

#include "platform/note_input.h"

#include "drills/drill_session.h"
#include "games/hall_of_fame.h"
#include "notation/info_windows.h"
#include "notation/keyboard_picture.h"
#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/diff_level.h"
#include "settings/progress_recorder.h"
#include "sound/midi_writer.h"
#include "sound/sound_player.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

namespace tonmarra {

namespace {

constexpr int kLetterTop = 205;
constexpr int kCommandTop = 415;
constexpr int kLastButton = 12;
constexpr int kKeyboardTop = 290;
// Runs pace themselves by the length of each note; between runs the loop only watches the clock.
constexpr int kLoopIntervalMs = 25;
const QString kGameName = QStringLiteral("Piano Game");

QLabel* makeImage(QWidget* parent, const QString& picture, double left, double top, double w, double h,
                  Form& form) {
    QLabel* image = makePictureLabel(parent);
    image->setPixmap(QPixmap::fromImage(loadPicture(picture)));
    form.place(image, left, top, w, h);
    image->hide();
    return image;
}

} // namespace

piano_game::piano_game() {
    setCaption(QStringLiteral("Piano Key Game"));
    for (int i = 0; i < 7; ++i)
        addButton(QStringLiteral("&") + QChar(u'A' + i), 15);
    for (const char* caption : {"&Quit", "&Skip", "Set&up", "&Help", "F&lat", "S&harp"})
        addButton(QString::fromLatin1(caption), 12);
    but[6]->setDefault(true);

    Picture1 = new KeyboardPicture(this);
    Picture1->setBackColour(QColor(0x80, 0x80, 0x00));
    Picture1->hide();
    sharp = makeImage(this, QStringLiteral("pk_sharp.png"), 590, 155, 24, 30, *this);
    flat = makeImage(this, QStringLiteral("pk_flat.png"), 30, 155, 24, 30, *this);
    force_sharp = makeImage(this, QStringLiteral("pk_force_sharp.png"), 304, 150, 27, 33, *this);
    force_flat = makeImage(this, QStringLiteral("pk_force_flat.png"), 304, 150, 27, 33, *this);
    note_mark = makeImage(this, QStringLiteral("g_face.grf"), 0, note_mark_top, 53, 29, *this);
    note_hit_face = makeImage(this, QStringLiteral("org_face.grf"), 288, 24, 53, 29, *this);

    Timer3.setInterval(kLoopIntervalMs);
    connect(&Timer3, &QTimer::timeout, this, &piano_game::timer3Tick);
}

void piano_game::open() {
    if (shell()) shell()->setMenuEnabled(menuItem(), false);
    show_busy_pointer();
    load();
    useScreenScale(canvas());
    showForm();
}

void piano_game::onLoad() {
    if (shell()) shell()->hide_icon_panel();
    piano_quitting = false;
    new_run_needed = true;
    pianoSession().seconds_left = 0;
    show_busy_pointer();
    load_game_pictures(*this, true);
    place(note_face, 288, 24, 53, 29);

    Picture1->loadHighlightPictures();
    // The keyboard is laid out in points and then takes its place under the buttons; the window
    // scales it with everything else, so it spans the window at every screen width.
    Picture1->buildPositionKeyboard(*this, Clef::Treble, kKeyboardTop, false);
    const QRectF at = placement(Picture1);
    place(Picture1, 0, kKeyboardTop, at.width(), at.height());
    Picture1->setWhiteLabelsVisible(false);
    Picture1->setLabelVisible(4, false);
    // The red line along the top of the keyboard.
    Picture1->canvas().line(0, 0.5, kStripWidth, 0.5, QColor(255, 0, 0));
    set_piano_scoring(pianoSession());

    setFormIcon(iconPicture(31));
    Image1->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("stop_watch.png"))));
    Timer3.start();
}

void piano_game::onActivate() {
    if (layout_pending) {
        layout_pending = false;
        layout_game_window(*this, kLetterTop, kCommandTop, kLastButton);
        place(but[Flat], 64, 155, 70, 35);
        place(but[Sharp], 512, 155, 70, 35);
        Picture1->show();
    }
    draw_counter_captions(*this, true);
}

void piano_game::hideIndicators() {
    for (QLabel* image : {force_sharp, force_flat, sharp, flat, note_mark})
        setVisibleNow(image, false);
    hide_game_faces(*this);
}

void piano_game::endOfAnswer() {
    startFacesForNote(pianoSession());
    draw_counter_captions(*this, true);
}

void piano_game::answer(int letter) {
    QString given(QChar(u'A' + letter));
    if (!sharp->isHidden()) given += QLatin1Char('#');
    if (!flat->isHidden()) given += QLatin1Char('b');
    judge(pianoAnswerAccepted(current_key, given, forced_accidental), given);
}

void piano_game::playedNote(const PlayedNote& note) {
    if (!awaiting_answer || !but[0]->isEnabled()) return;
    const int played = keyIndexOfMidi(note.key);
    const bool right = played == pianoKeySound(current_key);
    if (!right) Picture1->showPlayedKey(played);
    judge(right, keyLabel(played));
}

// Records the answer, then scores it as the game does for a click or a played key alike.
void piano_game::judge(bool right, const QString& answered) {
    const KeyIndex sounding = pianoKeySound(current_key);
    recordAnswer({.window = kGameName, .askedKey = sounding, .asked = keyLabel(sounding) + forced_accidental,
                  .answered = answered, .right = right});
    GameSession& g = pianoSession();
    if (!right) {
        add_points(*this, g, g.scoring.wrong_cost);
        shakeFaces(*this, face_left, face_right);
        return;
    }
    playFanfare();
    score_success(*this, g);
    hideIndicators();
    flash_colours(*this, true);
    draw_counter_captions(*this, true);
    awaiting_answer = false;
    new_run_needed = true;
    endOfAnswer();
}

void piano_game::butClick(int index) {
    GameSession& g = pianoSession();
    if (index >= 0 && index <= 6) {
        answer(index);
        return;
    }
    switch (index) {
    case Quit: {
        const bool wasRunning = Timer3.isActive();
        Timer3.stop();
        if (confirm_game_quit(kGameName) != MsgResult::Ok) {
            if (wasRunning) Timer3.start();
            return;
        }
        piano_quitting = true;
        submit_score(g.points, hallListFor(HallGame::Piano, Clef::Treble));
        unloadForm();
        break;
    }
    case Skip:
        add_points(*this, g, g.scoring.skip_unnamed);
        awaiting_answer = false;
        new_run_needed = true;
        hideIndicators();
        endOfAnswer();
        break;
    case Setup: {
        Timer3.stop();
        diff_level::instance()->showModal();
        set_piano_scoring(g);
        if (isLoaded()) Timer3.start();
        break;
    }
    case Help: {
        add_points(*this, g, g.scoring.help_cost);
        Picture1->setWhiteLabelsVisible(true);
        prompt* p = prompt::instance();
        p->load();
        const int left = int((screenWidthTwips() - p->designSizePx().width() * 15) / 2);
        const int top = int(0.4 * screenHeightTwips());
        Timer3.stop();
        showPrompt(QStringLiteral("Remove Help"), 1, true, left, top);
        if (!isLoaded()) return;
        Timer3.start();
        Picture1->setWhiteLabelsVisible(false);
        break;
    }
    case Flat:
        setVisibleNow(sharp, false);
        setVisibleNow(flat, flat->isHidden());
        break;
    case Sharp:
        setVisibleNow(sharp, sharp->isHidden());
        setVisibleNow(flat, false);
        break;
    default:
        break;
    }
}

void piano_game::showForcing(const QString& forced) {
    forced_accidental = forced;
    if (forced == QLatin1String("#")) setVisibleNow(force_sharp, true);
    if (forced == QLatin1String("b")) setVisibleNow(force_flat, true);
}

void piano_game::endRun() {
    run_active = false;
    awaiting_answer = true;
    setVisibleNow(note_hit_face, false);
    setVisibleNow(note_face, true);
    forced_accidental.clear();
    const AppState& s = appState();
    showForcing(pianoForcing(current_key, s.note_type, s.user_level, random()));
    questionAsked();

    // The mark over the key to name, from the key's place in the keyboard's points.
    const KeyboardKey* key = Picture1->keyControl(current_key);
    const double keyLeft = key ? key->x : 0;
    const double d = isBlackPianoKey(current_key) ? 18 : 9;
    const QRectF strip = placement(Picture1);
    const double unitsPerPoint = strip.width() / kStripWidth;
    const double left = strip.left() + keyLeft * unitsPerPoint - d + note_mark_shift;
    moveNow(note_mark, std::round(left), note_mark_top);
    setVisibleNow(note_mark, true);

    set_answer_buttons_enabled(*this, true);
    but[0]->setFocus();
    show_normal_pointer();
    QApplication::beep();
}

bool piano_game::endOfTime() {
    Timer3.stop();
    show_normal_pointer();
    hide_game_faces(*this);
    QApplication::beep();
    if (!time_expired_play_again(*this, kGameName, hallListFor(HallGame::Piano, Clef::Treble))) return false;
    // The last key's indicators go with it: a forcing left standing would contradict the next one.
    hideIndicators();
    new_run_needed = true;
    Timer3.start();
    return true;
}

void piano_game::timer3Tick() {
    if (!isLoaded()) return;
    GameSession& g = pianoSession();
    if (new_run_needed) {
        run_active = true;
        new_run_needed = false;
        run_length = int(random().rnd() * 7) + 1;
        run_count = 0;
        awaiting_answer = false;
        setVisibleNow(note_mark, false);
        setVisibleNow(note_face, false);
        setVisibleNow(note_hit_face, true);
    }
    if (g.seconds_left == 0) {
        g.last_second = int(tonmarra::clock().secondsSinceMidnight());
        g.seconds_left = kGameSeconds;
        reset_counters(*this, g);
        startFacesForNote(g);
        hide_game_faces(*this);
    }
    count_down(*this, g);
    if (g.seconds_left == 0) {
        endOfTime();
        return;
    }
    if (awaiting_answer) return;

    set_answer_buttons_enabled(*this, false);
    show_busy_pointer();
    if (run_active) {
        ++run_count;
        // The faces show one time in twenty here.
        draw_faces(*this, g, 20);
        Picture1->unlightKey(current_key);
        const int k = choosePianoKey(previous_key, appState().note_type, random());
        previous_key = current_key = k;
        Picture1->lightKey(k);
        if (Picture1->isVisible()) Picture1->repaint();
        playMidiWait(noteFileName(pianoKeySound(k)));
    }
    if (run_count != run_length) return;
    endRun();
}

void piano_game::onQueryUnload(bool& cancel) {
    if (appState().closing_all || piano_quitting) return;
    const bool wasRunning = Timer3.isActive();
    Timer3.stop();
    if (confirm_game_quit(kGameName) == MsgResult::Cancel) {
        cancel = true;
        piano_quitting = false;
        if (wasRunning) Timer3.start();
    }
}

void piano_game::onUnload() {
    Timer3.stop();
    if (shell()) {
        shell()->setMenuEnabled(menuItem(), true);
        shell()->child_window_closed();
    }
    show_normal_pointer();
}

} // namespace tonmarra
