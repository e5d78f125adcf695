// The Help menu's notes pages: the help window centred on the screen, then the notes help of
// the clef.
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "notation/info_windows.h"
#include "notation/notes_help.h"
#include "platform/shell.h"

namespace tonmarra {

namespace {

void openNotesHelp(Clef clef) {
    help_form* form = help_form::instance();
    form->load();
    center_on_screen(form);
    showNotesHelp(clef);
}

} // namespace

void registerHelpCommands(MDIForm1& frame) {
    frame.registerCommand(QStringLiteral("mnuHelpBass"), [] { openNotesHelp(Clef::Bass); });
    frame.registerCommand(QStringLiteral("mnuHelpTreble"), [] { openNotesHelp(Clef::Treble); });
}

} // namespace tonmarra
