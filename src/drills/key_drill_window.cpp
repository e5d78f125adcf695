#include "drills/key_drill_window.h"

#include "drills/played_answer.h"
#include "platform/note_input.h"

#include "notation/info_windows.h"
#include "notation/keyboard_picture.h"
#include "notation/notes_help.h"
#include "notation/staff_painter.h"
#include "platform/shell.h"
#include "settings/progress_recorder.h"
#include "settings/diff_level.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace tonmarra {

namespace {
constexpr int kHelpTopTwips = 700;
} // namespace

int RowSpacing::indicatorSteps(int rows) const {
    if (!wide) return rows;
    if (rows <= 3) return 2 * rows;
    return rows == 4 ? 7 : 8;
}

RowSpacing narrowSpacing() {
    return {false, 8, 7};
}
RowSpacing wideSpacing() {
    return {true, 5, 4};
}

KeyIndex helpLabelLow(Clef clef) {
    return clef == Clef::Bass ? 12 : 32;
}
KeyIndex helpLabelHigh(Clef clef) {
    return clef == Clef::Bass ? 46 : 67;
}

KeyDrillWindow::KeyDrillWindow() {
    Picture1 = new KeyboardPicture(this);
    Picture1->hide();
    connect(Picture1, &KeyboardPicture::keyMouseDown, this,
            [this](int index, Qt::MouseButton) { Picture1->pressKey(index); });
    connect(Picture1, &KeyboardPicture::keyMouseUp, this,
            [this](int index, Qt::MouseButton) { Picture1->releaseKey(index); });
    // A key, or the label on it, answers like a button whose index is the key's.
    connect(Picture1, &KeyboardPicture::keyClicked, this, [this](int index) { butClick(index); });
}

void KeyDrillWindow::onLoad() {
    DrillWindow::onLoad();
    Picture1->key_press = loadPicture(QStringLiteral("qv_keywp.1"));
}

void KeyDrillWindow::butClick(int index) {
    DrillSession& s = session;
    if (index >= kFirstKey && index <= kLastKey) {
        answerKey(index);
        return;
    }
    switch (index) {
    case Help:
        showNotesHelpWithKeyNames();
        break;
    case Skip:
        countAnswer(s.clef);
        recordAnswer({.window = drillTitle(), .clef = int(s.clef), .askedKey = s.key, .asked = s.name,
                      .skipped = true});
        countSkip(*this);
        reveal(true);
        break;
    case Setup:
        diff_level::instance()->showModal();
        break;
    case Quit:
        unloadForm();
        break;
    default:
        otherButtonClick(index);
        break;
    }
}

void KeyDrillWindow::answerKey(int key) {
    DrillSession& s = session;
    // A finished session takes no more answers.
    if (s.done) return;
    countAnswer(s.clef);
    beforeKeyAnswer();
    // The very key, in its octave: a respelled note is answered by the key that sounds.
    recordAnswer({.window = drillTitle(), .clef = int(s.clef), .askedKey = s.key, .asked = s.name,
                  .answered = keyLabel(key), .right = key == s.key});
    if (key != s.key) {
        showWrongAnswer(*this);
        afterWrongKey(key);
        return;
    }
    countCorrect(s.clef);
    reveal(false);
}

void KeyDrillWindow::playedNote(const PlayedNote& note) {
    DrillSession& s = session;
    if (s.done || !session.initialised) return;
    const int key = keyIndexOfMidi(note.key);
    if (key != s.key) {
        showPlayedNote(*this, s.clef, note.key, currentNoteX());
        Picture1->showPlayedKey(key);
    }
    answerKey(key);
}

void KeyDrillWindow::layOutKeyboard(Clef clef) {
    Picture1->hide();
    useDrillFont(*this);
    useDrillScale(canvas());
    setLayoutScale(0, 0, kDrillWidth, kDrillHeight);
    Picture1->buildDrillKeyboard(*this, clef, false, false, kStripTop);
    useDrillScale(canvas());
}

void KeyDrillWindow::placeCommonButtons() {
    place(but[Quit], kButtonLeft, 120, kButtonWidth, kButtonHeight);
    place(but[Skip], kButtonLeft, 3625, kButtonWidth, kButtonHeight);
    place(but[Setup], kButtonLeft, 4120, kButtonWidth, kButtonHeight);
}

void KeyDrillWindow::dressWindow(const ColourScheme& scheme, int iconButton) {
    DrillSession& s = session;
    applyColourScheme(*this, scheme);
    setFormIcon(iconPicture(iconButton));
    setCaption(tag + drillTitle());
    setUpFaces(*this);
    setUpProgressPictures(*this, s.clef, s.colours.background);
    drawDrillStaff(canvas(), kStaffTop, s.colours.staff, 0, 0);
    drawDrillClef(canvas(), kStaffTop, s.colours.clef, 0, 0, s.clef);
}

void KeyDrillWindow::showNotesHelpWithKeyNames() {
    const Clef clef = session.clef;
    for (int k = helpLabelLow(clef); k <= helpLabelHigh(clef); ++k)
        if (isWhiteKey(k)) Picture1->setLabelVisible(k, true);
    Picture1->setLabelVisible(kMiddleC, true);

    help_form* help = help_form::instance();
    help->load();
    QWidget* frame = help->isWindow() ? static_cast<QWidget*>(help) : help->window();
    frame->move(frame->x(), kHelpTopTwips / 15);
    center_horizontally(help);
    showNotesHelp(clef);

    for (int k = helpLabelLow(clef); k <= helpLabelHigh(clef); ++k)
        if (k != kMiddleC) Picture1->setLabelVisible(k, false);
}

void KeyDrillWindow::showName(const RowSpacing& spacing, bool skipped) {
    const DrillSession& s = session;
    showRevealedName(*this, s.colours, spacing.nameX(s.position), s.noteY - 185, s.name, skipped);
}

bool KeyDrillWindow::finishAnswer(const RowSpacing& spacing, int firstButton, int lastButton) {
    DrillSession& s = session;
    Canvas& c = canvas();

    advanceProgress(*this, s.position, s.rows, false, firstButton, lastButton, spacing.wide, spacing.perRow,
                    spacing.lastRow);

    if (s.position != spacing.perRow) {
        ++s.position;
        return false;
    }
    s.position = 1;
    ++s.rows;
    const bool complete = s.rows == spacing.perRow;
    // The last row keeps its staff; the clef shows the finished indicator over it.
    if (!complete) {
        c.cls();
        drawDrillStaff(c, kStaffTop, s.colours.staff, 0, 0);
    }
    drawDrillClef(c, kStaffTop, s.colours.clef, 0, 0, s.clef);
    drawDrillClef(c, kStaffTop, s.colours.clef_indicator, spacing.indicatorSteps(s.rows), 0, s.clef);
    if (complete) s.done = true;
    return complete;
}

void KeyDrillWindow::askAndDraw(const RowSpacing& spacing) {
    DrillSession& s = session;
    bool naturalsOnly = false;
    const NoteChoice choice = chooseNote(s.clef, naturalsOnly, 0);
    s.key = choice.key;
    s.name = choice.name;
    s.noteY = choice.staffY;
    drawDrillNote(canvas(), spacing.noteX(s.position), s.noteY, s.name, s.colours.background, s.colours.note,
                  s.colours.staff, spacing.wide);
}

} // namespace tonmarra
