// The chord dictionary and the chord reading drill of both clefs.
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "drills/chord_read_treb.h"
#include "theory/chord_dict_treb.h"

namespace tonmarra {

void registerChordCommands(MDIForm1& frame) {
    for (Clef clef : {Clef::Treble, Clef::Bass}) {
        frame.registerCommand(chord_dict_treb::menuItemFor(clef), [clef] { chord_dict_treb::open(clef); });
        frame.registerCommand(chord_read_treb::menuItemFor(clef), [clef] { chord_read_treb::open(clef); });
    }
}

} // namespace tonmarra
