#include "platform/midi_file.h"
#include "platform/midi_parser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tonmarra {

namespace {

// Guards against files that would make the event list absurdly large.
constexpr std::size_t kMaxEvents = 4'000'000;
constexpr std::uint32_t kDefaultTempo = 500'000; // microseconds per quarter note

struct RawEvent {
    std::uint64_t tick = 0;
    std::uint32_t tempo = 0; // non-zero: a tempo change
    std::uint8_t status = 0, data1 = 0, data2 = 0;
};

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t le32(const std::uint8_t* p) {
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

class TrackReader {
public:
    TrackReader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

    // Appends the track's events; returns the tick of its last event. A track cut short keeps
    // what was read before the damage.
    std::uint64_t read(std::vector<RawEvent>& out, bool& damaged) {
        std::uint64_t tick = 0;
        std::uint8_t running = 0;
        while (p_ < end_) {
            std::uint32_t delta = 0;
            if (!readVarLen(delta)) return damage(damaged, tick);
            tick += delta;
            if (p_ >= end_) return damage(damaged, tick);
            std::uint8_t status = *p_;
            if (status >= 0x80) {
                ++p_;
            } else {
                if (running == 0) return damage(damaged, tick);
                status = running;
            }
            if (status < 0xF0) {
                running = status;
                const int n = dataBytesOf(status);
                if (end_ - p_ < n) return damage(damaged, tick);
                RawEvent e;
                e.tick = tick;
                e.status = status;
                e.data1 = p_[0] & 0x7F;
                e.data2 = n == 2 ? (p_[1] & 0x7F) : 0;
                p_ += n;
                if (out.size() >= kMaxEvents) return damage(damaged, tick);
                out.push_back(e);
            } else if (status == 0xF0 || status == 0xF7) {
                running = 0;
                std::uint32_t len = 0;
                if (!readVarLen(len) || std::size_t(end_ - p_) < len) return damage(damaged, tick);
                p_ += len;
            } else if (status == 0xFF) {
                running = 0;
                if (p_ >= end_) return damage(damaged, tick);
                const std::uint8_t type = *p_++;
                std::uint32_t len = 0;
                if (!readVarLen(len) || std::size_t(end_ - p_) < len) return damage(damaged, tick);
                if (type == 0x51 && len >= 3) {
                    RawEvent e;
                    e.tick = tick;
                    e.tempo = (std::uint32_t(p_[0]) << 16) | (std::uint32_t(p_[1]) << 8) | p_[2];
                    if (e.tempo == 0) e.tempo = 1;
                    out.push_back(e);
                }
                p_ += len;
                if (type == 0x2F) return tick;
            } else {
                // System real-time or common bytes have no place in a file.
                return damage(damaged, tick);
            }
        }
        return tick;
    }

private:
    bool readVarLen(std::uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (p_ >= end_) return false;
            const std::uint8_t b = *p_++;
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    static std::uint64_t damage(bool& damaged, std::uint64_t tick) {
        damaged = true;
        return tick;
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

std::nullopt_t fail(QString* error, const char* why) {
    if (error) *error = QString::fromLatin1(why);
    return std::nullopt;
}

} // namespace

std::optional<MidiSong> parseMidiFile(std::span<const std::uint8_t> bytes, int sampleRate, QString* error) {
    const std::uint8_t* data = bytes.data();
    std::size_t size = bytes.size();
    if (sampleRate <= 0) return fail(error, "bad sample rate");

    // RIFF MIDI: the Standard MIDI File sits in the "data" chunk.
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "RMID", 4) == 0) {
        std::size_t pos = 12;
        bool found = false;
        while (pos + 8 <= size) {
            const std::uint32_t len = le32(data + pos + 4);
            if (std::memcmp(data + pos, "data", 4) == 0) {
                data += pos + 8;
                size = std::min<std::size_t>(len, size - pos - 8);
                found = true;
                break;
            }
            pos += 8 + len + (len & 1);
        }
        if (!found) return fail(error, "RIFF file without MIDI data");
    }

    if (size < 14 || std::memcmp(data, "MThd", 4) != 0) return fail(error, "not a Standard MIDI File");
    const std::uint32_t headerLen = be32(data + 4);
    if (headerLen < 6 || headerLen > size - 8) return fail(error, "damaged MIDI header");
    const int trackCount = (data[10] << 8) | data[11];
    const std::uint16_t division = std::uint16_t((data[12] << 8) | data[13]);
    if (division == 0) return fail(error, "MIDI file without a time division");

    // SMPTE division: a fixed number of seconds per tick, tempo events do not apply.
    double smpteSecondsPerTick = 0;
    if (division & 0x8000) {
        int fps = -static_cast<int>(static_cast<std::int8_t>(division >> 8));
        const int ticksPerFrame = division & 0xFF;
        if (fps <= 0 || ticksPerFrame == 0) return fail(error, "bad SMPTE time division");
        smpteSecondsPerTick = 1.0 / ((fps == 29 ? 29.97 : fps) * ticksPerFrame);
    }

    std::vector<RawEvent> raw;
    std::uint64_t lastTick = 0;
    bool damaged = false;
    std::size_t pos = 8 + headerLen;
    int tracksRead = 0;
    while (tracksRead < trackCount && pos + 8 <= size) {
        const std::uint32_t len = be32(data + pos + 4);
        const bool isTrack = std::memcmp(data + pos, "MTrk", 4) == 0;
        const std::size_t avail = std::min<std::size_t>(len, size - pos - 8);
        if (isTrack) {
            TrackReader reader(data + pos + 8, avail);
            lastTick = std::max(lastTick, reader.read(raw, damaged));
            ++tracksRead;
        }
        if (avail < len) break;
        pos += 8 + std::size_t(len);
    }
    if (tracksRead == 0 && trackCount > 0) return fail(error, "MIDI file without tracks");

    // Tracks are appended one after another; a stable sort by tick merges them and keeps each
    // track's own order (and track 0's tempo map ahead of notes at the same tick).
    std::stable_sort(raw.begin(), raw.end(),
                     [](const RawEvent& a, const RawEvent& b) { return a.tick < b.tick; });

    MidiSong song;
    song.sampleRate = sampleRate;
    song.events.reserve(raw.size());
    const double ticksPerQuarter = division & 0x7FFF;
    double seconds = 0;
    double tempo = kDefaultTempo;
    std::uint64_t tick = 0;
    auto advance = [&](std::uint64_t to) {
        const double ticks = double(to - tick);
        seconds +=
            smpteSecondsPerTick > 0 ? ticks * smpteSecondsPerTick : ticks * tempo / (1e6 * ticksPerQuarter);
        tick = to;
    };
    bool cut = false;
    for (const RawEvent& e : raw) {
        advance(e.tick);
        // A damaged delta time or tempo can put an event days away; a player waiting for the
        // end would wait that long.
        if (seconds > kMaxMidiSeconds) {
            cut = true;
            break;
        }
        if (e.tempo) {
            tempo = e.tempo;
            continue;
        }
        song.events.push_back(
            {static_cast<std::uint64_t>(std::llround(seconds * sampleRate)), e.status, e.data1, e.data2});
    }
    if (!cut) advance(std::max(lastTick, tick));
    cut = cut || seconds > kMaxMidiSeconds;
    song.lengthFrames = static_cast<std::uint64_t>(std::llround(std::min(seconds, kMaxMidiSeconds) * sampleRate));
    if (damaged && error) *error = QStringLiteral("damaged track (played as far as it goes)");
    if (cut && error) *error = QStringLiteral("longer than any music (played up to its limit)");
    return song;
}

std::vector<MidiProgram> programsUsed(const MidiSong& song) {
    std::vector<MidiProgram> used;
    auto add = [&](MidiProgram p) {
        if (std::find(used.begin(), used.end(), p) == used.end()) used.push_back(p);
    };
    std::array<int, 16> bank{};
    std::array<bool, 16> programSet{};
    for (const MidiSongEvent& e : song.events) {
        const int ch = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0xB0:
            if (e.data1 == 0) bank[ch] = e.data2;
            break;
        case 0xC0:
            programSet[ch] = true;
            add({ch == 9 ? 128 : bank[ch], e.data1});
            break;
        case 0x90:
            if (!programSet[ch]) {
                programSet[ch] = true;
                add({ch == 9 ? 128 : 0, 0});
            }
            break;
        default:
            break;
        }
    }
    return used;
}

} // namespace tonmarra
