#include "games/falling_note_game.h"

#include "drills/played_answer.h"

#include "drills/drill_session.h"
#include "games/hall_of_fame.h"
#include "notation/info_windows.h"
#include "notation/notes_help.h"
#include "notation/practise_misses.h"
#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/diff_level.h"
#include "settings/progress_recorder.h"
#include "sound/sound_player.h"

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

namespace tonmarra {

namespace {
constexpr int kNoteWidth = 53;
constexpr int kLedgerOffset = 10;
constexpr int kLedgerWidth = 73;
constexpr int kHelpTopTwips = 1200;
} // namespace

QStringList FallingNoteGame::fallingGameMenuItems() {
    return {QStringLiteral("mnuRHnotegame"), QStringLiteral("mnuLHnotegame"), QStringLiteral("mnuRHdemogame"),
            QStringLiteral("mnuLHdemogame")};
}

void FallingNoteGame::setFallingGameMenusEnabled(bool enabled) {
    if (!shell()) return;
    for (const QString& item : fallingGameMenuItems())
        shell()->setMenuEnabled(item, enabled);
}

FallingNoteGame::FallingNoteGame(Clef c) : clef(c) {
    tag = tagOf(c);
    Command1 = new QPushButton(QStringLiteral("Counters"), this);
    Command1->setFont(classicFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { command1Click(); });

    rocket = makePictureLabel(this);
    rocket->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    rocket->hide();
    cloud = makePictureLabel(this);
    cloud->hide();
    place(note_face, kNoteEntryX, 0, kNoteWidth, 29);
    connect(&Timer1, &QTimer::timeout, this, [this] { timer1Tick(); });
    Timer1.setInterval(700);
}

bool FallingNoteGame::isShownMaximised() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub->isMaximized();
    return isMaximized();
}

void FallingNoteGame::drawStaffAndClef() {
    useScreenScale(canvas());
    draw_game_staff(*this);
    if (clef == Clef::Bass)
        drawScreenBassClef(canvas(), 105, paletteColour(15), 0, 0);
    else
        drawScreenTrebleClef(canvas(), 105, paletteColour(15), 0, 0);
}

void FallingNoteGame::startNewGame() {
    GameSession& g = fallingNoteSession();
    g.points = 0;
    g.seconds_left = kGameSeconds;
    g.last_second = 0;
    std::fill(clock.shown.begin(), clock.shown.end(), 0);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->showMaximized();
    quitting = false;
    new_note_needed = true;
}

void FallingNoteGame::timer1Tick() {
    if (inTick_ || !isLoaded()) return;
    inTick_ = true;
    tick();
    inTick_ = false;
}

void FallingNoteGame::clearForNewNote() {
    GameSession& g = fallingNoteSession();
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
}

void FallingNoteGame::placeNewNote() {
    note.rocket_y = kRocketRestY;
    note.note_x = kNoteEntryX;
    const StepRange range = fallingNoteRange(appState().user_level, clef);
    if (practisingMisses()) {
        std::vector<KeyIndex> keys;
        for (int step = range.low; step <= range.high; ++step)
            keys.push_back(stepKey(step));
        note_step = range.low + int(drawPractised(keys, int(clef), random()));
    } else {
        note_step = int(random().rnd() * (range.high - range.low + 1)) + range.low;
    }
    note_letter = stepLetter(note_step);
    questionAsked();
    const NotePlacement at = placeNote(note_step, clef);
    note.note_y = std::int16_t(at.top);

    const LedgerLines ledger = ledgerLinesFor(note_step, clef);
    note.ledger_case = std::int16_t(ledger.ledgerCase);
    for (std::size_t i = 0; i < line_.size(); ++i) {
        if (ledger.top[i] == 0) continue;
        place(line_[i], kNoteEntryX - kLedgerOffset, ledger.top[i], kLedgerWidth, 2);
        line_[i]->show();
    }
    place(note_face, kNoteEntryX, note.note_y, kNoteWidth, at.height);
    note_face->show();
    new_note_needed = false;
}

void FallingNoteGame::moveNote() {
    // Every picture scales with the window, so the note needs no nudge for any screen width.
    moveNow(note_face, note.note_x, note.note_y);
    for (QLabel* line : line_)
        if (line->isVisible()) moveNow(line, note.note_x - kLedgerOffset, placement(line).top());
}

void FallingNoteGame::toggleCounters() {
    counters_visible = !counters_visible;
    set_counters_visible(*this, counters_visible);
    draw_counter_captions(*this, counters_visible);
}

void FallingNoteGame::playedNote(const PlayedNote& played) {
    if (note_letter.isEmpty()) return; // no note has come yet
    const KeyIndex asked = stepKey(note_step);
    const bool strict = playedOctaveStrict();
    if (!playedKeyNames(played.key, asked, strict)) {
        // In the falling note's column, kept inside the window while the note is still coming in.
        const PlayedStep at = playedNoteStep(played.key, clef);
        const double x = std::clamp(note.note_x + kNoteWidth / 2.0, kNoteLostX + kNoteWidth / 2.0,
                                    kNoteEntryX - kNoteWidth / 2.0);
        const NotePlacement written = placeNote(at.step, clef);
        showPlayedNoteHead(*this, QPointF(x, written.centreY), QSizeF(kNoteWidth, written.height), at.sharp);
    }
    answerLetter(letterButtonForPlayed(played.key, asked, note_letter.front(), strict));
}

void FallingNoteGame::command1Click() {
    toggleCounters();
}

void FallingNoteGame::quitClicked() {
    if (!counters_visible) toggleCounters();
    if (paused([this] { return confirm_game_quit(gameName()); }) != MsgResult::Ok) return;
    quitting = true;
    Timer1.stop();
    holdMotion(true);
    submit_score(fallingNoteSession().points, hallListNumber());
    unloadForm();
}

void FallingNoteGame::skipClicked() {
    GameSession& g = fallingNoteSession();
    new_note_needed = true;
    if (rocket_armed) {
        add_points(*this, g, g.scoring.skip_named);
    } else {
        add_points(*this, g, g.scoring.skip_unnamed);
        countAnswer(clef);
        recordFallingAnswer({}, false, true);
    }
}

void FallingNoteGame::recordFallingAnswer(const QString& given, bool right, bool skipped) {
    recordAnswer({.window = gameName(), .clef = int(clef), .askedKey = stepKey(note_step),
                  .asked = note_letter, .answered = given, .right = right, .skipped = skipped});
}

void FallingNoteGame::setupClicked() {
    paused([] { diff_level::instance()->showModal(); });
    computeScoring();
}

void FallingNoteGame::helpClicked() {
    GameSession& g = fallingNoteSession();
    add_points(*this, g, g.scoring.help_cost);
    help_form* help = help_form::instance();
    help->load();
    QWidget* frame = help->isWindow() ? static_cast<QWidget*>(help) : help->window();
    frame->move(frame->x(), kHelpTopTwips / 15);
    center_horizontally(help);
    paused([this] { showNotesHelp(clef); });
}

bool FallingNoteGame::endOfTime(bool stopMusicFirst) {
    Timer1.stop();
    holdMotion(true);
    if (!counters_visible) toggleCounters();
    hide_game_faces(*this);
    QApplication::beep();
    if (stopMusicFirst) stopMidi();
    if (!time_expired_play_again(*this, gameName(), hallListNumber())) return false;
    holdMotion(false);
    new_note_needed = true;
    startNewGame();
    Timer1.start();
    return true;
}

void FallingNoteGame::onQueryUnload(bool& cancel) {
    if (appState().closing_all || quitting) return;
    if (paused([this] { return confirm_game_quit(gameName()); }) == MsgResult::Cancel) {
        cancel = true;
        quitting = false;
    }
}

void FallingNoteGame::onUnload() {
    Timer1.stop();
    setFallingGameMenusEnabled(true);
    if (shell()) shell()->child_window_closed();
}

} // namespace tonmarra
