#include "drills/key_treble.h"

#include "notation/keyboard_picture.h"
#include "platform/pointer.h"
#include "sound/sound_player.h"

#include <QPushButton>

namespace tonmarra {

namespace {
// The icon-panel buttons that open the drill lend the window their picture.
int iconButtonOf(Clef clef) {
    return clef == Clef::Bass ? 3 : 10;
}
} // namespace

QString key_treble::menuItemFor(Clef clef) {
    return clef == Clef::Bass ? QStringLiteral("mnuLHkeys") : QStringLiteral("mnuRHkeys");
}

key_treble::key_treble() {
    tag = kTrebleTag;
    for (const char* caption : {"&Help", "&Skip", "Set&up", "&Quit"})
        addButton(QString::fromLatin1(caption), 9.75);
    but[Quit]->setDefault(true);
}

void key_treble::onLoad() {
    KeyDrillWindow::onLoad();
    spacing_ = appState().note_type == 0 ? narrowSpacing() : wideSpacing();
}

void key_treble::setUp() {
    DrillSession& s = session;
    s.clef = clefOf(tag);
    layOutKeyboard(s.clef);

    for (QPushButton* b : but)
        place(b, kButtonLeft, 0, kButtonWidth, kButtonHeight);
    placeCommonButtons();
    place(but[Help], kButtonLeft, 6195, kButtonWidth, kButtonHeight);
    showButtons(*this, Help, Quit);

    const AppState& state = appState();
    dressWindow(s.clef == Clef::Bass ? state.bass_keys_colours : state.treble_keys_colours,
                iconButtonOf(s.clef));
    Picture1->show();

    s.position = 1;
    s.rows = 0;
    askAndDraw(spacing_);
    show_normal_pointer();
}

void key_treble::reveal(bool skipped) {
    showName(spacing_, skipped);
    playNoteMotifIfSoundOn(session.key);
    if (finishAnswer(spacing_, Help, Setup)) return;
    askAndDraw(spacing_);
}

} // namespace tonmarra
