#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tonmarra::test {

// A small Standard MIDI File reader for tests: enough to check what a file sounds like (which
// notes, when, how long) without a synthesizer.

struct SmfNoteOn {
    double seconds = 0; // absolute time, tempo changes applied
    int channel = 0;    // 0..15
    int key = 0;        // MIDI note number
    int velocity = 0;   // 1..127 (a note-on with velocity 0 is a note-off and is not listed)
};

struct SmfTrack {
    std::vector<SmfNoteOn> noteOns; // in time order
    int noteOffs = 0;               // note-off events, including note-ons with velocity 0
};

struct SmfFile {
    int format = 0;   // 0 or 1
    int division = 0; // the header's division word as stored
    std::vector<SmfTrack> tracks;
    double lengthSeconds = 0; // time of the last event in any track

    // The first track that holds a note-on, or nullptr.
    const SmfTrack* firstNoteTrack() const;
};

// Parses a whole file image. On failure returns nothing and, when error is given, says why.
std::optional<SmfFile> parseSmf(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::optional<SmfFile> readSmf(const std::string& path, std::string* error = nullptr);

} // namespace tonmarra::test
