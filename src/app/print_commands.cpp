// The Print menu: the printed sheets, the printer set-up and the Print String window.
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "printing/print_sheets.h"

namespace tonmarra {

void registerPrintCommands(MDIForm1& frame) {
    frame.registerCommand(QStringLiteral("mnuPrint_staff"), [] { print_empty_staff_command(); });
    frame.registerCommand(QStringLiteral("mnuPrint_scal_crd"), [] { print_scales_command(); });
    frame.registerCommand(QStringLiteral("mnuPrint_sr_notes"), [] { print_fun_paper_command(); });
    frame.registerCommand(QStringLiteral("mnu_print_current_screen"), [] { print_active_window_command(); });
    frame.registerCommand(QStringLiteral("mnuPrint_setup"), [] { printer_setup_command(); });
    frame.registerCommand(QStringLiteral("mnuPrint_text"), [] { print_string_command(); });
}

} // namespace tonmarra
