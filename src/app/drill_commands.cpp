// The commands that open the drills and the setup window.
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "drills/intervals.h"
#include "drills/key_treble.h"
#include "drills/note_id_form.h"
#include "drills/rhythm_form.h"
#include "drills/sr_drill_treble.h"
#include "drills/sr_treble.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/diff_level.h"

#include <QIcon>
#include <QPixmap>

namespace tonmarra {

namespace {

void openSightReading(Clef clef) {
    show_busy_pointer();
    auto* window = new SRTreble();
    window->tag = tagOf(clef);
    if (clef == Clef::Bass)
        window->setWindowIcon(QIcon(QPixmap::fromImage(loadPicture(QStringLiteral("sr_mgn.gra")))));
    if (shell()) shell()->setMenuEnabled(SRTreble::menuItemFor(clef), false);
    window->showForm();
}

// The keyboard drills: each clef is its own window, and its menu entry stays off while it is open.
template <class Window> Window* newKeyboardDrill(Clef clef) {
    show_busy_pointer();
    auto* window = new Window();
    window->tag = tagOf(clef);
    if (shell()) shell()->setMenuEnabled(Window::menuItemFor(clef), false);
    return window;
}

template <class Window> void openKeyboardDrill(Clef clef) {
    newKeyboardDrill<Window>(clef)->showForm();
}

// While a Piano Keys window is open the setup window must not move the note type between
// naturals and accidentals, so it is told when each one opens and closes.
void openPianoKeys(Clef clef) {
    key_treble* window = newKeyboardDrill<key_treble>(clef);
    const bool bass = clef == Clef::Bass;
    setPianoKeysWindowOpen(bass, true);
    const auto closed = [bass] { setPianoKeysWindowOpen(bass, false); };
    QObject::connect(window, &Form::unloaded, closed);
    QObject::connect(window, &QObject::destroyed, closed);
    window->showForm();
}

} // namespace

void registerDrillCommands(MDIForm1& frame) {
    frame.registerCommand(QStringLiteral("mnuRHSightRead"), [] { openSightReading(Clef::Treble); });
    frame.registerCommand(QStringLiteral("mnuLHSightRead"), [] { openSightReading(Clef::Bass); });
    for (Clef clef : {Clef::Treble, Clef::Bass}) {
        frame.registerCommand(key_treble::menuItemFor(clef), [clef] { openPianoKeys(clef); });
        frame.registerCommand(note_id_form::menuItemFor(clef),
                              [clef] { openKeyboardDrill<note_id_form>(clef); });
    }
    frame.registerCommand(QStringLiteral("mnu_tech_interval"), [] {
        show_busy_pointer();
        (new intervals())->showForm();
    });
    frame.registerCommand(QStringLiteral("mnu_tech_rhythm"), [] {
        show_busy_pointer();
        (new rhythm_form())->showForm();
    });
    frame.registerCommand(QStringLiteral("mnu_sr_rh_drill"), [] {
        show_busy_pointer();
        sr_drill_treble* window = sr_drill_treble::instance();
        window->tag = kTrebleTag;
        window->open();
    });
    frame.registerCommand(QStringLiteral("mnu_lh_sr_drill"), [] {
        show_busy_pointer();
        sr_drill_bass::instance()->open();
    });
    frame.registerCommand(QStringLiteral("mnuOPdiff"), [] {
        show_busy_pointer();
        diff_level::instance()->showModal();
    });
}

} // namespace tonmarra
