#pragma once
#include <cstdint>
#include <optional>

namespace tonmarra {

// A key going down or up on a played instrument. `key` is the MIDI note number (60 = middle C);
// `timeNs` is the steady clock when it was received or detected.
struct PlayedNote {
    int key = 60;
    int velocity = 100;
    bool on = true;
    std::int64_t timeNs = 0;
    bool acoustic = false; // heard by a microphone: it sounds already, so it is never echoed
    bool operator==(const PlayedNote&) const = default;
};

// How many data bytes follow a channel message's status byte (program change and channel
// pressure take one, the others two).
int dataBytesOf(std::uint8_t status);

// Turns the raw bytes of a MIDI input stream into note-ons and note-offs. Running status is
// followed; system exclusive, clock, active sensing and every other system message are skipped,
// even when a real-time byte falls inside a note message; a note-on of velocity 0 is a note-off.
// The channel is ignored. One parser per stream: it keeps the running status between calls.
class MidiByteParser {
public:
    // The note a byte completes, if any.
    std::optional<PlayedNote> feed(std::uint8_t byte, std::int64_t timeNs = 0);
    void reset() { *this = MidiByteParser{}; }

private:
    std::uint8_t status_ = 0; // running status; 0 when there is none
    int needed_ = 0;          // data bytes the status takes
    int have_ = 0;
    std::uint8_t data_[2]{};
    bool inSysex_ = false;
    int skip_ = 0; // data bytes of a system common message still to skip
};

} // namespace tonmarra
