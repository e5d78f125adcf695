#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tonmarra {

// One channel message of a Standard MIDI File, placed on the output's sample clock.
struct MidiSongEvent {
    std::uint64_t frame = 0; // output frame at which it sounds
    std::uint8_t status = 0; // 0x80..0xEF
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

// A whole MIDI file turned into a timed list that the audio thread can feed to a synthesizer
// without any further parsing or allocation.
// No file plays longer than this: the rest of a longer one (a damaged delta time or tempo)
// is dropped, so nothing ever waits on it for hours.
inline constexpr double kMaxMidiSeconds = 60.0 * 60.0;

struct MidiSong {
    std::vector<MidiSongEvent> events; // play order
    // Time of the file's last event of any kind (end-of-track included) at its tempo: how
    // long the file plays, not counting release tails of the instruments.
    std::uint64_t lengthFrames = 0;
    int sampleRate = 0;
};

struct MidiProgram {
    int bank = 0; // 128 for the percussion channel
    int program = 0;
    bool operator==(const MidiProgram&) const = default;
};

// Format 0, 1 and 2 files (all tracks merged), running status, tempo changes, metrical and
// SMPTE time division; RIFF-wrapped ("RMID") files too. The file name plays no part. On failure
// returns nothing and says why in `error`.
std::optional<MidiSong> parseMidiFile(std::span<const std::uint8_t> bytes, int sampleRate,
                                      QString* error = nullptr);

// The instruments the song selects (bank select and program change per channel, and the
// default instrument of each channel that plays notes before any program change).
std::vector<MidiProgram> programsUsed(const MidiSong& song);

} // namespace tonmarra
