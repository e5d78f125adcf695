#pragma once
// Sounding a scale: the run and broken-chord MIDI files of a scale for one hand.
#include "theory/scales.h"

#include <QString>

namespace tonmarra {

class ScaleDisplayWindow;

// Writes the scale's files and returns its run. Without a display (the ear-training drill) the
// run is written at its keys' own pitch and played at once. For a display the left hand sounds an
// octave lower; step mode writes only the eight broken-chord step files, otherwise the run and
// the broken-chord run are written and the display offers "&Play Chords" (not for melodic minors,
// which have no chords).
ScaleNotes writeScaleFiles(const QString& scaleName, bool leftHand, ScaleDisplayWindow* display);

} // namespace tonmarra
