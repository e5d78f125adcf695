#include "platform/midi_parser.h"

namespace tonmarra {

int dataBytesOf(std::uint8_t status) {
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    default:
        return 2;
    }
}

namespace {
// System common messages and their data lengths (F1 time code, F2 song position, F3 song select).
int systemCommonDataBytes(std::uint8_t status) {
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 1;
    case 0xF2:
        return 2;
    default:
        return 0;
    }
}
} // namespace

std::optional<PlayedNote> MidiByteParser::feed(std::uint8_t byte, std::int64_t timeNs) {
    // Real-time bytes may come between any two bytes and change nothing.
    if (byte >= 0xF8) return std::nullopt;
    if (byte & 0x80) {
        if (byte == 0xF7) { // end of system exclusive
            inSysex_ = false;
            return std::nullopt;
        }
        // Any other status ends a system exclusive message that lost its end byte.
        inSysex_ = false;
        have_ = 0;
        skip_ = 0;
        if (byte >= 0xF0) {
            // System messages cancel the running status.
            status_ = 0;
            if (byte == 0xF0) inSysex_ = true;
            skip_ = systemCommonDataBytes(byte);
            return std::nullopt;
        }
        status_ = byte;
        needed_ = dataBytesOf(byte);
        return std::nullopt;
    }
    if (inSysex_) return std::nullopt;
    if (skip_ > 0) {
        --skip_;
        return std::nullopt;
    }
    if (status_ == 0) return std::nullopt; // data with no status to belong to
    data_[have_++] = byte;
    if (have_ < needed_) return std::nullopt;
    have_ = 0;
    const std::uint8_t type = status_ & 0xF0;
    if (type == 0x90 || type == 0x80) {
        PlayedNote note;
        note.key = data_[0];
        note.velocity = data_[1];
        note.on = type == 0x90 && data_[1] > 0;
        note.timeNs = timeNs;
        return note;
    }
    return std::nullopt;
}

} // namespace tonmarra
