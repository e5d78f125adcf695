// The commands that open the note-name language window, the user log, the Input window and the
// Environment window.
#include "app/commands.h"
#include "app/input_window.h"
#include "app/mdi_form1.h"
#include "app/progress_window.h"
#include "notation/pitch.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/environn.h"
#include "settings/language_form.h"
#include "settings/progress_store.h"
#include "settings/user_log_window.h"

#include <QDir>
#include <QPointer>

namespace tonmarra {

void registerSettingsCommands(MDIForm1& frame) {
    frame.registerCommand(QStringLiteral("mnuOP_language"), [] {
        show_busy_pointer();
        // A fresh window each time; it destroys itself when closed.
        auto* window = new language_form(&applyNoteLanguage);
        window->showModal();
    });
    frame.registerCommand(QStringLiteral("mnuOP_user_log"), [] { user_log::instance()->showModal(); });
    frame.registerCommand(QStringLiteral("mnuOP_progress"), [&frame] {
        static QPointer<ProgressWindow> window;
        if (window) {
            window->raise();
            return;
        }
        const QString path = progressStore().isOpen()
                                 ? progressStore().path()
                                 : QDir(paths::userDir()).filePath(progress_schema::kFileName);
        window = new ProgressWindow(path);
        frame.setMenuEnabled(QStringLiteral("mnuOP_progress"), false);
        window->showForm();
    });
    frame.registerCommand(InputWindow::menuItem(), [] {
        auto* window = new InputWindow;
        window->load();
        center_on_screen(window);
        window->showModal();
    });
    frame.registerCommand(QStringLiteral("mnuOP_envir"), [&frame] {
        if (!frame.close_all_windows()) return;
        show_busy_pointer();
        // Made at first use, then hidden and shown again.
        static QPointer<Environn> window;
        if (!window)
            window =
                new Environn(&paletteColour, [&frame](bool shown) { frame.setPianoPictureShown(shown); });
        window->showModal();
    });
}

} // namespace tonmarra
