#pragma once
// The notes help: every note name of one clef in staff order, with the memory sentences for
// its lines and spaces, shown in the help window.
#include "notation/pitch.h"

namespace tonmarra {

// Draws the help for `clef` on help_form and shows it modally; returns when the user has closed
// it. The caller places the window first (centred on the screen, or as the chord dictionary
// wants it).
void showNotesHelp(Clef clef);

} // namespace tonmarra
