#include "notation/notes_help.h"

#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/pointer.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>

namespace tonmarra {

namespace {

// Label1(0..3) as designed: bass lines and spaces, treble lines and spaces.
const QString kSentences[4] = {
    QStringLiteral(" LINES: Good Boys Do Fine Always"),
    QStringLiteral(" SPACES: All Cows Eat Grass"),
    QStringLiteral(" LINES: Every Good Boy Does Fine"),
    QStringLiteral(" SPACES: F A C E"),
};

constexpr int kRows = 22;
constexpr int kRowStep = 210; // one diatonic step in drill units
constexpr int kColumnStep = 375;

// The display names of the letters, joined by two blanks ("Sol  Si  Ré  Fa  La").
QString joinedNames(const char* letters) {
    QStringList words;
    for (const char* l = letters; *l; ++l)
        words << displayName(QString(QLatin1Char(*l)));
    return words.join(QStringLiteral("  "));
}

// Letter of row `row`: the start letter, then one letter lower per row (G after A).
QChar rowLetter(Clef clef, int row) {
    const int start = letterIndexOf(clef == Clef::Bass ? QLatin1Char('G') : QLatin1Char('E'));
    const int index = ((start - row) % 7 + 7) % 7;
    return QChar(u'A' + index);
}

// The rest of the memory sentence's word after the letter of a row, with letter names.
QString wordEnding(Clef clef, int row) {
    // Rows 6..14 are the staff, from the top line down.
    static const char* const bass[9] = {"lways", "rass", "ine", "at", "o", "ows", "oys", "ll", "ood"};
    static const char* const treble[9] = {"ine", "", "oes", "", "oy", "", "ood", "", "very"};
    if (row < 6 || row > 14) return {};
    return QString::fromLatin1((clef == Clef::Bass ? bass : treble)[row - 6]);
}

} // namespace

void showNotesHelp(Clef clef) {
    QPointer<help_form> form = help_form::instance();
    form->load();
    show_busy_pointer();

    const bool bass = clef == Clef::Bass;
    const bool letters = appState().note_name_language == 0;
    Canvas& c = form->canvas();
    // Ground and name colours from the readable pairs: the bass ground is a dark magenta, on
    // which the yellow and green names still read.
    const TextColours staffNames =
        textColours(bass ? TextOnColour::NotesHelpBassStaff : TextOnColour::NotesHelpTrebleStaff);
    const TextColours ledgerNames =
        textColours(bass ? TextOnColour::NotesHelpBassLedger : TextOnColour::NotesHelpTrebleLedger);
    form->setBackColour(staffNames.groundColour());
    c.cls();
    c.setScale(15, -120, 9600, 7200);
    c.fillSolid = true;

    // The memory sentences: as designed with letter names, else the words of the language.
    const int lines = bass ? 0 : 2, spaces = lines + 1;
    if (letters) {
        form->Label1[lines]->setText(kSentences[lines]);
        form->Label1[spaces]->setText(kSentences[spaces]);
        if (!bass) {
            form->Image3->show();
            form->Image3->raise();
        }
    } else {
        form->Label1[lines]->setText(joinedNames(bass ? "GBDFA" : "EGBDF"));
        form->Label1[spaces]->setText(joinedNames(bass ? "ACEG" : "FACE"));
    }
    form->Label1[lines]->show();
    form->Label1[spaces]->show();
    form->setCaption(tagOf(clef) + QStringLiteral("Help - Notes"));

    drawDrillClef(c, 1470, 15, 0, 0, clef);
    drawDrillStaff(c, 1470, 15, 15, 9585);

    const QColor ledger = paletteColour(15);
    int xe = 9000, xo = 4875;
    for (int i = 0; i < kRows; ++i) {
        const int off = kRowStep * i;
        int x;
        if (i % 2 == 0)
            x = xe -= kColumnStep;
        else
            x = xo -= kColumnStep;
        c.foreColour = i >= 6 && i <= 14 ? staffNames.textColour() : ledgerNames.textColour();

        // Ledger lines: through the note above and below the staff, or just beside it for the
        // notes in the spaces next to a ledger line.
        if (i % 2 == 0 && (i <= 4 || i >= 16))
            c.line(x - 210, off + 210, x + 420, off + 210, ledger);
        else if (i == 1 || i == 3)
            c.line(x - 210, off + 420, x + 420, off + 420, ledger);
        else if (i == 17 || i == 19 || i == 21)
            c.line(x - 210, off, x + 420, off, ledger);

        c.currentX = x;
        c.currentY = off - 85;
        c.setFont(QStringLiteral("MS Sans Serif"), 13.5, true);
        const QString letter(rowLetter(clef, i));
        c.print(letters ? letter : displayName(letter), false);
        c.currentY += 225;
        c.setFont(QStringLiteral("MS Sans Serif"), 8.25, true);
        c.print(letters ? wordEnding(clef, i) : QString(), true);
    }

    show_normal_pointer();
    form->showModal();

    if (!form) return;
    form->Image3->hide();
    for (QLabel* label : form->Label1)
        label->hide();
}

} // namespace tonmarra
