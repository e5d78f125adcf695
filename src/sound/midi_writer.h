#pragma once
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace tonmarra {

// Every note the program sounds is a small format-1 Standard MIDI File written here into
// "midi_tmp" (relative to the current directory). The bytes of each kind are fixed; only the
// note numbers vary. Writers return false when a file could not be written: the sound is then
// simply missing, and no half-written file is ever left under the real name.

// The numbers are the kind numbers of the file layouts.
enum class MidiFileKind : int {
    IntervalTemplate = 0,
    NoteMotif = 1,
    ScaleRun = 2,
    ChordTemplate = 3,
    BrokenChordRun = 4,
    SingleNote = 5,
    BrokenChordStep = 6,
};

using MidiBytes = std::vector<std::uint8_t>;

// Note and motif files exist for keys 0..67 only (MIDI notes 21..88).
inline constexpr int kMidiFileKeyCount = 68;

inline constexpr char kMidiFolder[] = "midi_tmp";
inline constexpr char kChordTemplateFile[] = "midi_tmp/crd_tmpl.mid";
inline constexpr char kIntervalFile[] = "midi_tmp/interval.mid";
inline constexpr char kScaleRunFile[] = "midi_tmp/scl_file.mid";
inline constexpr char kBrokenChordRunFile[] = "midi_tmp/b_chrd.mid";

// "midi_tmp/nottmp<k>.mid" and "midi_tmp/midtmp<k>.mid"; a key without a file (above 67 or
// below 0) still gets a name, which simply finds no file.
QString noteFileName(int key);
QString motifFileName(int key);
// "midi_tmp/b_chrd<n>.mid", n = 1..8.
QString brokenChordStepFileName(int step);

// The bytes in front of the first note event: 63 for every kind but ChordTemplate, whose empty
// track name makes its header 55 bytes (it ends with the note-on status at byte 55).
MidiBytes buildMidiPrefix(MidiFileKind kind);

// Start-up set: 68 motif files, 68 single-note files, the chord template.
bool writeNoteMotifFiles();
bool writeSingleNoteFiles();
bool writeChordTemplate();
// The three above in start-up order; true when all 137 files were written.
bool writeStartupTemplates();

bool writeIntervalTemplate();

// Both patches close the Sequencer first (it may hold the template open), then overwrite single
// bytes of the existing template in place. A template that is missing or not the size the
// layout gives is left alone, as is a note that is not a MIDI note number (0..127).
bool patchChordTemplate(int k1, int k2, int k3, int k4, int lastIndex);
bool patchIntervalTemplate(int first, int second);

// Keys plus base give the MIDI notes (base 21, or 9 for a left hand an octave lower). Nothing
// is written when a note falls outside 0..127.
bool writeScaleRunFile(std::span<const int, 15> ascending, std::span<const int, 14> descending, int base);
bool writeBrokenChordRun(std::span<const int, 15> ascending, int tonic, int base);
bool writeBrokenChordSteps(std::span<const int, 15> ascending, int tonic, int base);

} // namespace tonmarra
