#include "drills/sr_treble.h"

#include "drills/played_answer.h"
#include "notation/answer_keys.h"
#include "notation/info_windows.h"
#include "notation/notes_help.h"
#include "notation/staff_painter.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/progress_recorder.h"
#include "settings/diff_level.h"
#include "sound/sound_player.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace tonmarra {

namespace {

constexpr int kButtonHeight = 500;
constexpr int kLetterTop = 4680;
constexpr int kLetterWidth = 1000;
constexpr int kCommandTop = 5400;
constexpr int kCommandWidth = 1200;
constexpr int kStaffTop = 1470;

enum Button { Help = 7, Skip = 8, Setup = 9, Quit = 10 };

// The icon-panel buttons that open the drill lend the window their picture.
int iconButtonOf(Clef clef) {
    return clef == Clef::Bass ? 5 : 12;
}

} // namespace

int letterButtonLeft(int i) {
    return 325 * (i + 1) + 1000 * i;
}
int commandButtonLeft(int i) {
    return 960 * (i - 6) + 1200 * i - 8400;
}
int noteLeft(int position) {
    return 1125 * position + 125;
}
int nameLeft(int position) {
    return 1125 * position + 10;
}

QString SRTreble::menuItemFor(Clef clef) {
    return clef == Clef::Bass ? QStringLiteral("mnuLHSightRead") : QStringLiteral("mnuRHSightRead");
}

SRTreble::SRTreble() {
    tag = kTrebleTag;
    for (const char* letter : {"&A", "&B", "&C", "&D", "&E", "&F", "&G"})
        addButton(QString::fromLatin1(letter), 15);
    addButton(QStringLiteral("&Help"), 12);
    addButton(QStringLiteral("&Skip"), 12);
    addButton(QStringLiteral("Set&up"), 12);
    addButton(QStringLiteral("&Quit"), 12)->setDefault(true);
}

void SRTreble::setUp() {
    DrillSession& s = session;

    // Buttons, in drill units.
    useDrillFont(*this);
    useDrillScale(canvas());
    setLayoutScale(0, 0, kDrillWidth, kDrillHeight);
    for (int i = 0; i <= 6; ++i) {
        place(but[i], letterButtonLeft(i), kLetterTop, kLetterWidth, kButtonHeight);
        labelAnswerButton(but[i], i, displayName(QString(QChar(u'A' + i))));
    }
    for (int i = Help; i <= Quit; ++i)
        place(but[i], commandButtonLeft(i), kCommandTop, kCommandWidth, kButtonHeight);
    showButtons(*this, 0, 10);

    s.clef = clefOf(tag);
    const AppState& state = appState();
    applyColourScheme(*this,
                      s.clef == Clef::Bass ? state.bass_reading_colours : state.treble_reading_colours);

    setFormIcon(iconPicture(iconButtonOf(s.clef)));
    setCaption(tag + drillTitle());

    setUpFaces(*this);
    setUpProgressPictures(*this, s.clef, s.colours.background);

    drawDrillStaff(canvas(), kStaffTop, s.colours.staff, 0, 0);
    drawDrillClef(canvas(), kStaffTop, s.colours.clef, 0, 0, s.clef);

    askNote(noteLeft(1));
    s.position = 1;
    s.rows = 0;
    show_normal_pointer();
}

// A natural note in the range of the user level, drawn hollow at x.
void SRTreble::askNote(int x) {
    DrillSession& s = session;
    bool naturalsOnly = true;
    const NoteChoice choice = chooseNote(s.clef, naturalsOnly, 0);
    s.key = choice.key;
    s.name = choice.name;
    s.noteY = choice.staffY;
    drawDrillNote(canvas(), x, s.noteY, QString(), s.colours.background, s.colours.note, s.colours.staff,
                  false);
}

void SRTreble::butClick(int index) {
    DrillSession& s = session;
    if (index >= 0 && index <= 6) {
        countAnswer(s.clef);
        const bool right = !s.name.isEmpty() && s.name.front() == QChar(u'A' + index);
        recordAnswer({.window = drillTitle(), .clef = int(s.clef), .askedKey = s.key, .asked = s.name,
                      .answered = QString(QChar(u'A' + index)), .right = right});
        if (!right) {
            showWrongAnswer(*this);
            return;
        }
        countCorrect(s.clef);
        reveal(false);
        return;
    }
    switch (index) {
    case Skip:
        countAnswer(s.clef);
        recordAnswer({.window = drillTitle(), .clef = int(s.clef), .askedKey = s.key, .asked = s.name,
                      .skipped = true});
        countSkip(*this);
        reveal(true);
        break;
    case Quit:
        unloadForm();
        break;
    case Setup:
        diff_level::instance()->showModal();
        break;
    case Help: {
        help_form* help = help_form::instance();
        help->load();
        center_on_screen(help);
        showNotesHelp(s.clef);
        break;
    }
    default:
        break;
    }
}

void SRTreble::playedNote(const PlayedNote& note) {
    DrillSession& s = session;
    if (s.done || s.name.isEmpty()) return;
    const bool strict = playedOctaveStrict();
    const int letter = letterButtonForPlayed(note.key, s.key, s.name.front(), strict);
    if (!playedKeyNames(note.key, s.key, strict)) showPlayedNote(*this, s.clef, note.key, noteLeft(s.position));
    butClick(letter);
}

void SRTreble::reveal(bool skipped) {
    DrillSession& s = session;
    Canvas& c = canvas();

    showRevealedName(*this, s.colours, nameLeft(s.position), s.noteY - 185, s.name, skipped);
    playNoteMotifIfSoundOn(s.key);

    advanceProgress(*this, s.position, s.rows, false, 0, 9, false, kNotesPerRow, kLastRow);

    if (s.position == kNotesPerRow) {
        s.position = 1;
        const int rowsBefore = s.rows;
        ++s.rows;
        if (rowsBefore == kLastRow) {
            // The last row keeps its staff; the whole clef turns the indicator colour.
            drawDrillClef(c, kStaffTop, s.colours.clef, 0, 0, s.clef);
            drawDrillClef(c, kStaffTop, s.colours.clef_indicator, 8, 0, s.clef);
            s.done = true;
            return;
        }
        c.cls();
        drawDrillStaff(c, kStaffTop, s.colours.staff, 0, 0);
        drawDrillClef(c, kStaffTop, s.colours.clef, 0, 0, s.clef);
        drawDrillClef(c, kStaffTop, s.colours.clef_indicator, s.rows, 0, s.clef);
    } else {
        ++s.position;
    }

    askNote(noteLeft(s.position));
}

} // namespace tonmarra
