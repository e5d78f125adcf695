// The commands that open the note-name language window and the user log.
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "notation/pitch.h"
#include "platform/pointer.h"
#include "settings/language_form.h"
#include "settings/user_log_window.h"

namespace tonmarra {

void registerSettingsCommands(MDIForm1& frame) {
    frame.registerCommand(QStringLiteral("mnuOP_language"), [] {
        show_busy_pointer();
        // A fresh window each time; it destroys itself when closed.
        auto* window = new language_form(&applyNoteLanguage);
        window->showModal();
    });
    frame.registerCommand(QStringLiteral("mnuOP_user_log"), [] { user_log::instance()->showModal(); });
}

} // namespace tonmarra
