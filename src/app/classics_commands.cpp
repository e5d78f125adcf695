// The classics window command and the piece list's keyboard.
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "sound/classics.h"
#include "sound/classics_window.h"

namespace tonmarra {

void registerClassicsCommands(MDIForm1& frame) {
    frame.registerCommand(QStringLiteral("mnuOPclassics"), [] { open_classics_window(); });
    discardPieceListKeys(frame.Combo1);
}

} // namespace tonmarra
