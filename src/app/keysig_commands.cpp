// The key signature drill of both clefs and the Help menu's key-signature tables.
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "drills/keysig_treb.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "theory/key_signature_help.h"

namespace tonmarra {

namespace {

void openKeySignatureDrill(Clef clef) {
    show_busy_pointer();
    auto* window = new keysig_treb();
    window->tag = tagOf(clef);
    if (shell()) shell()->setMenuEnabled(keysig_treb::menuItemFor(clef), false);
    window->showForm();
}

} // namespace

void registerKeySigCommands(MDIForm1& frame) {
    for (Clef clef : {Clef::Treble, Clef::Bass})
        frame.registerCommand(keysig_treb::menuItemFor(clef), [clef] { openKeySignatureDrill(clef); });

    struct HelpEntry {
        const char* command;
        bool bass, major;
    };
    constexpr HelpEntry kHelp[] = {
        {"mnuhelp_ksb_major", true, true},
        {"mnuhelp_ksb_minor", true, false},
        {"mnuhelp_kst_major", false, true},
        {"mnuhelp_kst_minor", false, false},
    };
    for (const HelpEntry& e : kHelp)
        frame.registerCommand(QString::fromLatin1(e.command), [e] { showKeySignatureHelp(e.bass, e.major); });
}

} // namespace tonmarra
