#pragma once
// The choice controls both chord windows share: the chord-type options, the root spelling
// options in their box, the extension list and the captions, coloured from the clef's chord
// scheme and placed in screen units.
#include "settings/app_state.h"
#include "theory/chord_builder.h"

#include <QColor>
#include <QRect>
#include <QString>

namespace tonmarra {

// Creates the controls on `window`, hidden. `option0` and `option1` caption Option2.
void createChordControls(Form& window, ChordControls& controls, const QString& option0,
                         const QString& option1);
// The colours of the windows' Load: options and captions from background, foreground and note.
void colourChordControls(Form& window, ChordControls& controls, const ColourScheme& scheme);
// The first-time placing, in the window's screen-unit layout scale.
void placeChordControls(Form& window, ChordControls& controls);
// Where the inversion caption i (0 root position .. 3 third inversion) stands, in screen units:
// above the highest note any chord reaches.
QRect chordCaptionRect(int inversion);
// Makes the type options, the root box, the list and its title visible.
void showChordChoiceControls(ChordControls& controls);

// Back and fore colour of a control, as the classic controls have them.
void setControlBackColour(QWidget* control, const QColor& colour);
void setControlForeColour(QWidget* control, const QColor& colour);
QColor controlBackColour(const QWidget* control);

// Enables the extension list and its title for Major and Minor only; the title takes the note
// colour while enabled.
void enableExtensionList(ChordControls& controls, int type, const ColourScheme& scheme);

// Screen units: the chord windows are designed for an 800 x 600 screen.
inline constexpr int kChordWindowWidthTwips = 12000;
inline constexpr int kChordWindowHeightTwips = 9000;
inline constexpr double kChordFontPerTwip = 0.00177;
inline constexpr int kChordStaffTop = 105;

// The empty staff and the clef of a chord window, in its chord colours.
void drawChordStaff(Form& window, Clef clef);

} // namespace tonmarra
