#include "theory/scale_files.h"

#include "platform/media_device.h"
#include "settings/app_state.h"
#include "sound/midi_writer.h"
#include "sound/sound_player.h"
#include "theory/scale_display.h"

namespace tonmarra {

namespace {

constexpr int kBase = 21;
constexpr int kLowerOctaveBase = 9;

} // namespace

ScaleNotes writeScaleFiles(const QString& scaleName, bool leftHand, ScaleDisplayWindow* display) {
    const ScaleStart start = scaleStart(leftHand, scaleName);
    const ScaleNotes notes = scaleNotes(scaleTypeOf(scaleName), start.key, scaleName);

    // The sequencer may hold last scale's files open.
    mediaDevice().setWait(MediaKind::Sequencer, true);
    mediaDevice().command(MediaKind::Sequencer, QStringLiteral("Close"));

    const int base = display && leftHand ? kLowerOctaveBase : kBase;
    const int tonic = notes.ascending[0];
    if (display && appState().scale_step_mode) {
        writeBrokenChordSteps(notes.ascending, tonic, base);
        return notes;
    }
    writeScaleRunFile(notes.ascending, notes.descending, base);
    if (!display) {
        playMidi(QString::fromLatin1(kScaleRunFile));
        return notes;
    }
    writeBrokenChordRun(notes.ascending, tonic, base);
    if (!scaleName.endsWith(QLatin1Char('M'))) display->showPlayChords();
    return notes;
}

} // namespace tonmarra
