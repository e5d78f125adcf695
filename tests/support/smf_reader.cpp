#include "support/smf_reader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tonmarra::test {

namespace {

constexpr std::uint32_t kDefaultTempo = 500000; // microseconds per quarter note (120 bpm)

struct RawEvent {
    std::uint64_t tick = 0;
    bool noteOn = false;
    int channel = 0;
    int key = 0;
    int velocity = 0;
};

struct RawTrack {
    std::vector<RawEvent> noteOns;
    int noteOffs = 0;
    std::uint64_t lastTick = 0;
};

struct TempoChange {
    std::uint64_t tick;
    std::uint32_t microsPerQuarter;
};

class Cursor {
public:
    Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool atEnd() const { return pos_ >= bytes_.size(); }
    std::size_t left() const { return bytes_.size() - pos_; }
    bool byte(std::uint8_t& out) {
        if (atEnd()) return false;
        out = bytes_[pos_++];
        return true;
    }
    bool peek(std::uint8_t& out) const {
        if (atEnd()) return false;
        out = bytes_[pos_];
        return true;
    }
    bool bigEndian(int count, std::uint32_t& out) {
        if (left() < static_cast<std::size_t>(count)) return false;
        out = 0;
        for (int i = 0; i < count; ++i)
            out = (out << 8) | bytes_[pos_++];
        return true;
    }
    // A variable-length quantity: at most four bytes, seven bits each.
    bool varLen(std::uint32_t& out) {
        out = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b;
            if (!byte(b)) return false;
            out = (out << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool skip(std::size_t count) {
        if (left() < count) return false;
        pos_ += count;
        return true;
    }
    bool tag(const char* fourCc) {
        if (left() < 4 || !std::equal(fourCc, fourCc + 4, bytes_.begin() + pos_)) return false;
        pos_ += 4;
        return true;
    }
    std::span<const std::uint8_t> take(std::size_t count) {
        auto part = bytes_.subspan(pos_, count);
        pos_ += count;
        return part;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool parseTrack(std::span<const std::uint8_t> data, RawTrack& track, std::vector<TempoChange>& tempos,
                std::string* error) {
    Cursor in(data);
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (!in.atEnd()) {
        std::uint32_t delta;
        if (!in.varLen(delta)) return fail(error, "bad delta time");
        tick += delta;
        track.lastTick = tick;
        std::uint8_t status;
        if (!in.peek(status)) return fail(error, "event missing after delta time");
        if (status & 0x80) {
            in.byte(status);
        } else if (running) {
            status = running; // running status: the data byte stays unread
        } else {
            return fail(error, "data byte without a status");
        }

        if (status == 0xFF) {
            running = 0;
            std::uint8_t type;
            std::uint32_t length;
            if (!in.byte(type) || !in.varLen(length) || in.left() < length)
                return fail(error, "truncated meta event");
            auto body = in.take(length);
            if (type == 0x51) {
                if (length != 3) return fail(error, "tempo event of wrong length");
                std::uint32_t micros = (body[0] << 16) | (body[1] << 8) | body[2];
                if (micros == 0) return fail(error, "zero tempo");
                tempos.push_back({tick, micros});
            } else if (type == 0x2F) {
                return true; // end of track; anything after it is ignored
            }
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            std::uint32_t length;
            if (!in.varLen(length) || !in.skip(length)) return fail(error, "truncated system exclusive");
        } else if (status >= 0xF0) {
            return fail(error, "system message not allowed in a file");
        } else {
            running = status;
            int kind = status & 0xF0;
            int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            std::uint8_t d[2] = {0, 0};
            for (int i = 0; i < dataBytes; ++i) {
                if (!in.byte(d[i])) return fail(error, "truncated channel message");
                if (d[i] & 0x80) return fail(error, "status byte inside a channel message");
            }
            if (kind == 0x90 && d[1] > 0) {
                track.noteOns.push_back({tick, true, status & 0x0F, d[0], d[1]});
            } else if (kind == 0x80 || kind == 0x90) {
                ++track.noteOffs;
            }
        }
    }
    return fail(error, "track without end-of-track event");
}

// Converts ticks to seconds through the tempo map (or the SMPTE frame rate).
class Clock {
public:
    Clock(int division, std::vector<TempoChange> tempos) : division_(division), tempos_(std::move(tempos)) {
        std::stable_sort(tempos_.begin(), tempos_.end(),
                         [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    }
    double seconds(std::uint64_t tick) const {
        if (division_ & 0x8000) {
            int framesPerSecond = -static_cast<std::int8_t>(division_ >> 8);
            double fps = framesPerSecond == 29 ? 29.97 : framesPerSecond;
            return static_cast<double>(tick) / (fps * (division_ & 0xFF));
        }
        double micros = 0;
        std::uint64_t at = 0;
        std::uint32_t tempo = kDefaultTempo;
        for (const auto& change : tempos_) {
            if (change.tick >= tick) break;
            micros += static_cast<double>(change.tick - at) * tempo / division_;
            at = change.tick;
            tempo = change.microsPerQuarter;
        }
        micros += static_cast<double>(tick - at) * tempo / division_;
        return micros / 1e6;
    }

private:
    int division_;
    std::vector<TempoChange> tempos_;
};

} // namespace

const SmfTrack* SmfFile::firstNoteTrack() const {
    for (const auto& track : tracks)
        if (!track.noteOns.empty()) return &track;
    return nullptr;
}

std::optional<SmfFile> parseSmf(std::span<const std::uint8_t> bytes, std::string* error) {
    auto bad = [error](const std::string& why) -> std::optional<SmfFile> {
        fail(error, why);
        return std::nullopt;
    };
    Cursor in(bytes);
    std::uint32_t headerLength, format, trackCount, division;
    if (!in.tag("MThd")) return bad("not a MIDI file (no MThd)");
    if (!in.bigEndian(4, headerLength) || headerLength < 6 || !in.bigEndian(2, format) ||
        !in.bigEndian(2, trackCount) || !in.bigEndian(2, division) || !in.skip(headerLength - 6))
        return bad("truncated header");
    if (format > 1) return bad("format " + std::to_string(format) + " not supported");
    if (division == 0) return bad("division is zero");
    if (format == 0 && trackCount != 1) return bad("format 0 with more than one track");

    std::vector<RawTrack> raw;
    std::vector<TempoChange> tempos;
    while (raw.size() < trackCount) {
        bool isTrack = in.tag("MTrk");
        if (!isTrack && (in.left() < 4 || !in.skip(4)))
            return bad("missing track " + std::to_string(raw.size() + 1));
        std::uint32_t length;
        if (!in.bigEndian(4, length) || in.left() < length) return bad("truncated chunk");
        auto body = in.take(length);
        if (!isTrack) continue; // unknown chunk kinds are skipped
        RawTrack track;
        std::string why;
        if (!parseTrack(body, track, tempos, &why))
            return bad("track " + std::to_string(raw.size() + 1) + ": " + why);
        raw.push_back(std::move(track));
    }

    Clock clock(static_cast<int>(division), std::move(tempos));
    SmfFile file;
    file.format = static_cast<int>(format);
    file.division = static_cast<int>(division);
    for (const auto& track : raw) {
        SmfTrack out;
        out.noteOffs = track.noteOffs;
        for (const auto& e : track.noteOns)
            out.noteOns.push_back({clock.seconds(e.tick), e.channel, e.key, e.velocity});
        file.lengthSeconds = std::max(file.lengthSeconds, clock.seconds(track.lastTick));
        file.tracks.push_back(std::move(out));
    }
    return file;
}

std::optional<SmfFile> readSmf(const std::string& path, std::string* error) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)),
                                    std::istreambuf_iterator<char>());
    return parseSmf(bytes, error);
}

} // namespace tonmarra::test
