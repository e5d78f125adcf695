#include "theory/key_signature_help.h"

#include "notation/info_windows.h"
#include "notation/pitch.h"
#include "notation/staff_painter.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <array>

namespace tonmarra {

namespace {

// " Key of " + the key + ", " + the count + the word. The counts keep their two leading blanks
// where the table was lined up with them and not elsewhere.
struct Cell {
    const char* letter = nullptr; // none: an empty cell
    const char* suffix = "";
    const char* count = "";
    const char* word = "";
};
struct Row {
    int indent;
    Cell first;
    Cell second;
};

constexpr std::array<Row, 8> kMajor{{
    {15, {"C", "", "no", " sharps, no flats"}, {}},
    {2, {"G", "", "  1", " sharp"}, {"F", "", "  1", " flat"}},
    {2, {"D", "", "  2", " sharps"}, {"B", "b", "2", " flats"}},
    {2, {"A", "", "  3", " sharps"}, {"E", "b", "3", " flats"}},
    {2, {"E", "", "  4", " sharps"}, {"A", "b", "4", " flats"}},
    {2, {"B", "", "  5", " sharps"}, {"D", "b", "5", " flats"}},
    {2, {"F", "#", "6", " sharps"}, {"G", "b", "6", " flats"}},
    {2, {"C", "#", "7", " sharps"}, {}},
}};

constexpr std::array<Row, 8> kMinor{{
    {15, {"A", "m", "no", " sharps, no flats"}, {}},
    {0, {}, {}},
    {2, {"E", "m", "  1", " sharp"}, {"D", "m", "  1", " flat"}},
    {2, {"B", "m", "  2", " sharps"}, {"G", "m", "  2", " flats"}},
    {2, {"F", "#m", "3", " sharps"}, {"C", "m", "  3", " flats"}},
    {2, {"C", "#m", "4", " sharps"}, {"F", "m", "  4", " flats"}},
    {2, {"G", "#m", "5", " sharps"}, {"B", "bm", "5", " flats"}},
    {2, {"D", "#m", "6", " sharps"}, {}},
}};

// Label1(0..3) as designed: bass lines and spaces, treble lines and spaces. Set every time, as
// another language may have replaced them since.
const QString kSentences[4] = {
    QStringLiteral(" LINES: Good Boys Do Fine Always"),
    QStringLiteral(" SPACES: All Cows Eat Grass"),
    QStringLiteral(" LINES: Every Good Boy Does Fine"),
    QStringLiteral(" SPACES: F A C E"),
};

constexpr double kSecondColumn = 4400;
constexpr double kPointSize = 15;

QString cellText(const Cell& cell) {
    if (!cell.letter) return {};
    return QStringLiteral(" Key of ") + displayName(QString::fromLatin1(cell.letter)) +
           QString::fromLatin1(cell.suffix) + QStringLiteral(", ") + QString::fromLatin1(cell.count) +
           QString::fromLatin1(cell.word);
}

// The display names of the letters, joined by two blanks, as the notes help shows them.
QString joinedNames(const char* letters) {
    QStringList words;
    for (const char* l = letters; *l; ++l)
        words << displayName(QString(QLatin1Char(*l)));
    return words.join(QStringLiteral("  "));
}

} // namespace

std::vector<KeySignatureHelpLine> keySignatureHelpLines(bool major) {
    std::vector<KeySignatureHelpLine> lines;
    for (const Row& row : major ? kMajor : kMinor) {
        KeySignatureHelpLine line;
        if (row.first.letter) line.first = QString(row.indent, QLatin1Char(' ')) + cellText(row.first);
        line.twoColumns = row.second.letter != nullptr;
        line.second = cellText(row.second);
        lines.push_back(line);
    }
    return lines;
}

void showKeySignatureHelp(bool bass, bool major) {
    QPointer<help_form> form = help_form::instance();
    form->load();
    center_on_screen(form);
    show_busy_pointer();

    Canvas& c = form->canvas();
    // The notes help leaves its own scale behind; this table is laid out in twips.
    c.setScale(0, 0, 7365, 4020);
    c.cls();
    c.setFont(QStringLiteral("MS Sans Serif"), kPointSize, true);
    // The clef's ground of the notes help, with a light text that reads on it.
    const TextColours colours = textColours(bass ? TextOnColour::KeyHelpBass : TextOnColour::KeyHelpTreble);
    form->setBackColour(colours.groundColour());
    c.foreColour = colours.textColour();

    const int lines = bass ? 0 : 2, spaces = lines + 1;
    if (appState().note_name_language != 0) {
        form->Label1[lines]->setText(joinedNames(bass ? "GBDFA" : "EGBDF"));
        form->Label1[spaces]->setText(joinedNames(bass ? "ACEG" : "FACE"));
    } else {
        form->Label1[lines]->setText(kSentences[lines]);
        form->Label1[spaces]->setText(kSentences[spaces]);
        if (!bass) {
            form->Image3->show();
            form->Image3->raise();
        }
    }
    form->Label1[lines]->show();
    form->Label1[spaces]->show();
    form->setCaption(tagOf(bass ? Clef::Bass : Clef::Treble) + QStringLiteral("Help - ") +
                     QStringLiteral("Key Signatures"));

    for (const KeySignatureHelpLine& line : keySignatureHelpLines(major)) {
        if (!line.twoColumns) {
            c.print(line.first, true);
            continue;
        }
        c.print(line.first, false);
        c.currentX = kSecondColumn;
        c.print(line.second, true);
    }

    show_normal_pointer();
    form->showModal();

    if (!form) return;
    form->Image3->hide();
    for (QLabel* label : form->Label1)
        label->hide();
}

} // namespace tonmarra
