#pragma once
// The key-signature help: a table of every major or every minor key with its number of sharps
// or flats, printed on the help window in the colours of the clef.
#include <QString>
#include <vector>

namespace tonmarra {

// One printed line of the table; `second` is printed from x = 4400 twips when `twoColumns`.
struct KeySignatureHelpLine {
    QString first;
    QString second;
    bool twoColumns = false;
};
// The lines as printed, with the key letters in the current note-name language.
std::vector<KeySignatureHelpLine> keySignatureHelpLines(bool major);

// Centres help_form on the screen, fills it and shows it modally; returns when it is closed.
void showKeySignatureHelp(bool bass, bool major);

} // namespace tonmarra
