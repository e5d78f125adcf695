#pragma once
// The chord dictionary: pick a chord type, click a root on the keyboard, and the chord is drawn in
// root position and every inversion, lit and named on the keys and played. "&Next Inv." steps
// through the inversions. One window class serves both clefs; the tag decides which.
#include "platform/form.h"
#include "settings/app_state.h"
#include "theory/chord_builder.h"

#include <vector>

class QPushButton;

namespace tonmarra {

class KeyboardPicture;

class chord_dict_treb : public Form {
    Q_OBJECT
public:
    chord_dict_treb();

    // The clef's "&Chord Dictionary" and "Chord &Read" menu entries.
    static QString menuItemFor(Clef clef);
    static QString readMenuItemFor(Clef clef);
    // The menu command: disables both entries, shows the window and draws the empty staff.
    static chord_dict_treb* open(Clef clef);

    Clef clef() const { return clefOf(tag); }

    ChordControls controls;
    std::vector<QPushButton*> Command1; // element 0: "&Next Inv."
    QPushButton* quit = nullptr;
    QPushButton* hlp = nullptr;
    KeyboardPicture* Picture1 = nullptr;

    int lastIndex() const { return lastIndex_; }
    int shownInversion() const { return shownInversion_; }
    // The strokes of a pressed key, drawn over the strip (strip points).
    const Canvas& pressLayer() const { return pressLayer_; }

    // Events of the keys (position index) and buttons.
    void keyClick(int position);
    void keyMouseDown(int position);
    void keyMouseUp(int position);
    void command1Click();
    void hlpClick();
    void option1Click(int type);

    // Operations the reading drill shares in spirit; here they act on this window's keyboard.
    void showChordInversion(int lastIndex, int inversion);
    void clearChordHighlight();
    void pressPositionKey(int position);
    void releasePositionKey(int position);

protected:
    void onLoad() override;
    void onFirstActivate() override;
    void onQueryUnload(bool& cancel) override;
    void onUnload() override;

private:
    const ColourScheme& scheme() const;
    void refreshPressLayer();

    int previousOption_ = 0;
    int lastIndex_ = 2;
    int shownInversion_ = 0;
    bool highlightShown_ = false;
    Canvas pressLayer_;
    QWidget* pressOverlay_ = nullptr;
};

} // namespace tonmarra
