// The Games menu's Hall of Fame entries: the five lists and "&Reset".
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "games/hall_of_fame.h"

#include <array>

namespace tonmarra {

namespace {

struct HallMenuRow {
    const char* menuItem;
    int list;
};
constexpr std::array<HallMenuRow, 5> kHallMenu{{
    {"mnuOPHF_drive_bass", kHallDriveBass},
    {"mnuOPHF_drive_treble", kHallDriveTreble},
    {"mnuOPHF_note_bass", kHallNoteBass},
    {"mnuOPHF_note_treble", kHallNoteTreble},
    {"mnuOPHF_piano", kHallPiano},
}};

} // namespace

void registerHallCommands(MDIForm1& frame) {
    for (const HallMenuRow& row : kHallMenu) {
        const int list = row.list;
        frame.registerCommand(QString::fromLatin1(row.menuItem), [list] { show_list(list); });
    }
    frame.registerCommand(QStringLiteral("mnuOPreset_h_f"), [] { reset_all(); });
}

} // namespace tonmarra
