#include "drills/note_id_form.h"

#include "notation/keyboard_picture.h"
#include "notation/staff_painter.h"
#include "platform/dialogs.h"
#include "platform/pointer.h"
#include "sound/m_c_play_form.h"
#include "sound/midi_writer.h"
#include "sound/sound_player.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace tonmarra {

namespace {

constexpr int kQuestionTop = 2000;
constexpr int kQuestionWidth = 480;
constexpr int kQuestionHeight = 600;
constexpr int kHintTop = 30; // strip points
constexpr int kQuestionBlinkMs = 400;

int iconButtonOf(Clef clef) {
    return clef == Clef::Bass ? 21 : 22;
}

// Plays a key's single note and returns when it has ended.
void playKeyWait(KeyIndex key) {
    show_busy_pointer();
    playMidiWait(noteFileName(key));
    show_normal_pointer();
}

} // namespace

QString note_id_form::menuItemFor(Clef clef) {
    return clef == Clef::Bass ? QStringLiteral("mnu_tech_note_id_bass")
                              : QStringLiteral("mnu_tech_note_id_treb");
}

note_id_form::note_id_form() {
    tag = kTrebleTag;
    for (const char* caption : {"&Help", "&Skip", "Set&up", "&Quit", "Hi&nt", "&Play", "&MC"})
        addButton(QString::fromLatin1(caption), 9.75);
    but[Quit]->setDefault(true);

    question = makePictureLabel(this);
    question->hide();
    question_timer.setInterval(kQuestionBlinkMs);
    connect(&question_timer, &QTimer::timeout, this, &note_id_form::questionTimerTick);
}

void note_id_form::onLoad() {
    KeyDrillWindow::onLoad();
    lastWrongKey = 0;
    question->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("question.png"))));
    hint_down = Picture1->addPicture(loadPicture(QStringLiteral("hint_dn.png")));
    hint_up = Picture1->addPicture(loadPicture(QStringLiteral("hint_up.png")));
}

void note_id_form::setUp() {
    DrillSession& s = session;
    s.clef = clefOf(tag);
    layOutKeyboard(s.clef);
    if (appState().note_name_language > 0) but[MiddleC]->setText(appState().middle_c_label);

    const double width = layoutScale().x2 - layoutScale().x1;
    placeCommonButtons();
    place(but[Help], 0.252 * width, 4120, kButtonWidth, kButtonHeight);
    place(but[Hint], 0.627 * width, 4120, kButtonWidth, kButtonHeight);
    place(but[Play], 0.44 * width, 4120, kButtonWidth, kButtonHeight);
    place(but[MiddleC], 0.815 * width, 4120, kButtonWidth, kButtonHeight);
    showButtons(*this, Help, MiddleC);

    const AppState& state = appState();
    dressWindow(s.clef == Clef::Bass ? state.bass_keys_colours : state.treble_keys_colours,
                iconButtonOf(s.clef));
    Picture1->show();

    // The first note is chosen but written only once it is answered.
    bool naturalsOnly = false;
    const NoteChoice choice = chooseNote(s.clef, naturalsOnly, 0);
    s.key = choice.key;
    s.name = choice.name;
    s.noteY = choice.staffY;
    s.position = 1;
    s.rows = 0;
    update();
    show_normal_pointer();

    m_c_play_form::instance()->showModal();
    playQuestion();
    showQuestionAt(wideSpacing().noteX(1) - 240);
}

void note_id_form::questionTimerTick() {
    setVisibleNow(question, question->isHidden());
}

void note_id_form::playQuestion() {
    playKeyWait(session.key);
}

void note_id_form::showQuestionAt(int left) {
    place(question, left, kQuestionTop, kQuestionWidth, kQuestionHeight);
    setVisibleNow(question, true);
    question_timer.start();
}

void note_id_form::hideHints() {
    Picture1->setPictureVisible(hint_down, false);
    Picture1->setPictureVisible(hint_up, false);
}

void note_id_form::showHint() {
    if (lastWrongKey == 0) {
        dialogs().message(QStringLiteral("Please make an attempt before getting a hint!"), MsgButtons::Ok,
                          MsgIcon::Exclamation, QString());
        return;
    }
    const KeyboardKey* wrong = Picture1->keyControl(lastWrongKey);
    if (!wrong) return;
    const int arrow = session.key < lastWrongKey ? hint_down : hint_up;
    const double arrowWidth = pictureSizePt(Picture1->picture(arrow).image).width();
    const double x = std::round(wrong->x + wrong->width / 2 - arrowWidth / 2);
    Picture1->movePicture(arrow, x, kHintTop);
    Picture1->setPictureVisible(arrow, true);
}

void note_id_form::otherButtonClick(int index) {
    switch (index) {
    case Hint:
        showHint();
        break;
    case Play:
        playQuestion();
        break;
    case MiddleC:
        playKeyWait(kMiddleC);
        break;
    default:
        break;
    }
}

void note_id_form::reveal(bool skipped) {
    DrillSession& s = session;
    const RowSpacing spacing = wideSpacing();
    hideHints();
    drawDrillNote(canvas(), spacing.noteX(s.position), s.noteY, s.name, s.colours.background, s.colours.note,
                  s.colours.staff, true);
    question_timer.stop();
    setVisibleNow(question, false);
    showName(spacing, skipped);

    if (finishAnswer(spacing, Help, Setup)) {
        for (int i : {Hint, Play, MiddleC})
            but[i]->setEnabled(false);
        return;
    }
    lastWrongKey = 0;
    bool naturalsOnly = false;
    const NoteChoice choice = chooseNote(s.clef, naturalsOnly, 0);
    s.key = choice.key;
    s.name = choice.name;
    s.noteY = choice.staffY;
    playQuestion();
    showQuestionAt(spacing.noteX(s.position) - 240);
}

} // namespace tonmarra
