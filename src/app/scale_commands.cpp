// The scale display of both clefs and the scale identification drill.
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "drills/scale_identify.h"
#include "platform/pointer.h"
#include "theory/scale_menu.h"

namespace tonmarra {

void registerScaleCommands(MDIForm1& frame) {
    frame.registerCommand(QStringLiteral("mnuRH_sc"),
                          [] { openScaleMenu(ScaleMenuMode::Display, Clef::Treble); });
    frame.registerCommand(QStringLiteral("mnuLH_sc"),
                          [] { openScaleMenu(ScaleMenuMode::Display, Clef::Bass); });
    // The drill disables its own menu entry when it loads.
    frame.registerCommand(QStringLiteral("mnu_tech_scale_id"), [] {
        show_busy_pointer();
        (new scale_identify())->showForm();
    });
}

} // namespace tonmarra
