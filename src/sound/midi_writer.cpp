#include "sound/midi_writer.h"

#include "platform/media_device.h"
#include "platform/safe_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tonmarra {

namespace {

// ---- file layout -------------------------------------------------------------------------------

struct KindLayout {
    std::uint8_t clocksPerClick;
    std::array<std::uint8_t, 3> tempo; // microseconds per quarter, big-endian
    std::uint8_t noteTrackLength;
    std::size_t totalSize;
};

// One row per file kind, indexed by MidiFileKind.
constexpr std::array<KindLayout, 7> kKindLayouts{{
    {0x00, {0x16, 0xE3, 0x60}, 0x23, 84},  // 0 IntervalTemplate, 1 500 000 us
    {0xFF, {0x04, 0x29, 0x57}, 0x3E, 111}, // 1 NoteMotif, 272 727 us
    {0xFF, {0x09, 0x27, 0xC0}, 0xC7, 248}, // 2 ScaleRun, 600 000 us
    {0xC4, {0x04, 0x93, 0xE0}, 0x29, 90},  // 3 ChordTemplate, 300 000 us
    {0xC4, {0x09, 0x27, 0xC0}, 0xA8, 217}, // 4 BrokenChordRun
    {0x00, {0x09, 0x27, 0xC0}, 0x1D, 78},  // 5 SingleNote
    {0xC4, {0x09, 0x27, 0xC0}, 0x2A, 91},  // 6 BrokenChordStep
}};

// The 63 bytes every kind shares; the zero bytes at 29, 35-37 and 49 (1-based) are per kind.
constexpr std::array<std::uint8_t, 63> kCommonPrefix{
    0x4D, 0x54, 0x68, 0x64,                         // MThd
    0x00, 0x00, 0x00, 0x06,                         // header length
    0x00, 0x01,                                     // format 1
    0x00, 0x02,                                     // two tracks
    0x00, 0xF0,                                     // 240 ticks per quarter
    0x4D, 0x54, 0x72, 0x6B,                         // MTrk (conductor)
    0x00, 0x00, 0x00, 0x13,                         // length 19
    0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x00, 0x08, // time signature, clocks per click at 29
    0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00,       // tempo at 35-37
    0x00, 0xFF, 0x2F, 0x00,                         // end of track
    0x4D, 0x54, 0x72, 0x6B,                         // MTrk (notes)
    0x00, 0x00, 0x00, 0x00,                         // length at 49
    0x00, 0xFF, 0x03, 0x08,                         // track name, 8 bytes
    0x54, 0x72, 0x61, 0x63, 0x6B, 0x20, 0x31, 0x20, // "Track 1 "
    0x00, 0x90,                                     // note-on status, channel 1
};
constexpr std::size_t kClocksPerClickAt = 29;
constexpr std::size_t kTempoAt = 35;
constexpr std::size_t kTrackLengthAt = 49;

// The chord template names its note track with an empty name, so its header ends earlier.
constexpr std::size_t kSharedHeaderSize = 49;
constexpr std::array<std::uint8_t, 6> kChordTrackStart{0x00, 0xFF, 0x03, 0x00, 0x00, 0x90};

constexpr std::array<std::uint8_t, 3> kEndOfTrack{0xFF, 0x2F, 0x00};

constexpr std::uint8_t kOn = 0x7F;
constexpr std::uint8_t kOff = 0x00;

// Delta times in ticks (240 per quarter).
constexpr int kShort = 118;
constexpr int kLong = 236;
constexpr int kTail = 227;
constexpr int kNoteRest = 25;
constexpr int kIntervalRest = 100;
constexpr int kChordHold = 1000;
constexpr int kChordRest = 200;

// Lowest piano note and a low G: sent with velocity 0 they sound nothing and only stretch a file.
constexpr int kSilentNote = 21;
constexpr int kIntervalSilentNote = 31;

// MIDI note of key 0, the lowest A of the piano.
constexpr int kKeyToMidi = 21;

constexpr std::array<int, 6> kMotifLengths{kShort, kShort, kShort, kLong, kShort, kLong};

// Template placeholders: the first interval note is 79 and the second 68; the chord is C E G
// below middle C with a silent fourth note.
constexpr int kIntervalFirst = 79;
constexpr int kIntervalSecond = 68;
constexpr std::array<int, 4> kChordPlaceholders{48, 52, 55, 21};

// Scale-degree triads of the broken chords 1..8 (0 = tonic).
constexpr std::array<std::array<int, 3>, 8> kBrokenChordDegrees{{
    {0, 2, 4},
    {2, 4, 7},
    {4, 7, 9},
    {7, 9, 11},
    {11, 9, 7},
    {9, 7, 4},
    {7, 4, 2},
    {4, 2, 0},
}};
constexpr int kBrokenChordCount = static_cast<int>(kBrokenChordDegrees.size());

// Patch positions (1-based byte numbers): each note stands twice, once on and once off.
struct NotePositions {
    std::size_t on;
    std::size_t off;
};
constexpr std::array<NotePositions, 4> kChordNoteAt{{{56, 69}, {59, 72}, {62, 75}, {65, 78}}};
constexpr std::size_t kChordFourthVelocityAt = 66;
constexpr std::array<NotePositions, 2> kIntervalNoteAt{{{64, 67}, {70, 73}}};

const KindLayout& layoutOf(MidiFileKind kind) {
    return kKindLayouts[static_cast<std::size_t>(kind)];
}

constexpr bool isMidiNote(int note) {
    return note >= 0 && note <= 127;
}

// ---- building bytes ----------------------------------------------------------------------------

// The note track after the header: every event is note, velocity, delta to the next event, under
// running status.
class NoteTrack {
public:
    explicit NoteTrack(MidiFileKind kind) : kind_(kind), bytes_(buildMidiPrefix(kind)) {
        bytes_.reserve(layoutOf(kind).totalSize);
    }

    void event(int note, std::uint8_t velocity, int delta) {
        bytes_.push_back(static_cast<std::uint8_t>(note));
        bytes_.push_back(velocity);
        // Variable-length quantity; every delta used is below 16384.
        if (delta >= 0x80) bytes_.push_back(static_cast<std::uint8_t>(0x80 | (delta >> 7)));
        bytes_.push_back(static_cast<std::uint8_t>(delta & 0x7F));
    }

    // A note held for `length` ticks, then released with no pause before the next event.
    void note(int note, int length) {
        event(note, kOn, length);
        event(note, kOff, 0);
    }

    // Empty when the bytes do not come to the size the layout gives, so a slip in the tables can
    // never produce a file whose track length lies.
    MidiBytes finish() {
        bytes_.insert(bytes_.end(), kEndOfTrack.begin(), kEndOfTrack.end());
        if (bytes_.size() != layoutOf(kind_).totalSize) return {};
        return std::move(bytes_);
    }

private:
    MidiFileKind kind_;
    MidiBytes bytes_;
};

MidiBytes singleNoteBytes(int n) {
    NoteTrack track(MidiFileKind::SingleNote);
    track.note(n, kShort);
    track.event(kSilentNote, kOff, kNoteRest);
    track.event(kSilentNote, kOff, 0);
    return track.finish();
}

MidiBytes noteMotifBytes(int n) {
    NoteTrack track(MidiFileKind::NoteMotif);
    for (int length : kMotifLengths)
        track.note(n, length);
    track.event(kSilentNote, kOff, kLong);
    track.event(kSilentNote, kOff, 0);
    return track.finish();
}

MidiBytes chordTemplateBytes() {
    NoteTrack track(MidiFileKind::ChordTemplate);
    track.event(kChordPlaceholders[0], kOn, 0);
    track.event(kChordPlaceholders[1], kOn, 0);
    track.event(kChordPlaceholders[2], kOn, 0);
    track.event(kChordPlaceholders[3], kOff, kChordHold);
    for (int note : kChordPlaceholders)
        track.event(note, kOff, 0);
    track.event(kSilentNote, kOff, kChordRest);
    track.event(kSilentNote, kOff, 0);
    return track.finish();
}

MidiBytes intervalTemplateBytes() {
    NoteTrack track(MidiFileKind::IntervalTemplate);
    track.note(kIntervalFirst, kShort);
    track.note(kIntervalSecond, kShort);
    track.event(kIntervalSilentNote, kOff, kIntervalRest);
    track.event(kIntervalSilentNote, kOff, 0);
    return track.finish();
}

void brokenChord(NoteTrack& track, std::span<const int, 15> ascending, int chordIndex, int base) {
    for (int degree : kBrokenChordDegrees[static_cast<std::size_t>(chordIndex)])
        track.note(base + ascending[static_cast<std::size_t>(degree)], kShort);
}

// The tonic with velocity 0: only a pause after the last chord.
void brokenChordTail(NoteTrack& track, int tonicNote) {
    track.event(tonicNote, kOff, kTail);
    track.event(tonicNote, kOff, 0);
}

bool allMidiNotes(std::span<const int> keys, int base) {
    for (int key : keys)
        if (!isMidiNote(base + key)) return false;
    return true;
}

// Only the degrees the chords use, and the tonic of the tail, have to be MIDI notes.
bool brokenChordNotesValid(std::span<const int, 15> ascending, int tonic, int base) {
    for (const auto& chord : kBrokenChordDegrees)
        for (int degree : chord)
            if (!isMidiNote(base + ascending[static_cast<std::size_t>(degree)])) return false;
    return isMidiNote(base + tonic);
}

// ---- files -------------------------------------------------------------------------------------

std::string inMidiFolder(const std::string& name) {
    return std::string(kMidiFolder) + "/" + name;
}

std::string notePath(int key) {
    return inMidiFolder("nottmp" + std::to_string(key) + ".mid");
}
std::string motifPath(int key) {
    return inMidiFolder("midtmp" + std::to_string(key) + ".mid");
}
std::string stepPath(int step) {
    return inMidiFolder("b_chrd" + std::to_string(step) + ".mid");
}

// True when the file already holds exactly these bytes. The start-up files come out the same at
// every start, so normally nothing needs writing at all.
bool fileHolds(const std::string& path, const MidiBytes& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::array<std::uint8_t, 512> buffer; // larger than any file of ours, so one read sees it all
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    ::close(fd);
    return got == static_cast<ssize_t>(bytes.size()) &&
           std::equal(bytes.begin(), bytes.end(), buffer.begin());
}

// Written beside the target through the checked writer and renamed over it, so a player never
// reads a half-written file, a failed write leaves the previous file as it was, and no planted
// name is ever opened.
bool writeMidiFile(const std::string& path, const MidiBytes& bytes) {
    if (bytes.empty()) return false;
    if (fileHolds(path, bytes)) return true;
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return replaceFileChecked(QString::fromStdString(path), data, nullptr, Durability::Scratch);
}

struct BytePatch {
    std::size_t position; // 1-based
    std::uint8_t value;
};

// Overwrites single bytes of an existing template in place. The template must be exactly its
// layout's size: anything else is not our template, and a patch must never extend a file.
bool patchFile(const char* path, std::size_t expectedSize, std::span<const BytePatch> patches) {
    // Only our own plain file is patched, never a file a link points to.
    const int fd = ::open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    std::FILE* file = ::fdopen(fd, "r+b");
    if (!file) {
        ::close(fd);
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0 && std::ftell(file) == static_cast<long>(expectedSize);
    for (const BytePatch& patch : patches) {
        if (!ok) break;
        ok = std::fseek(file, static_cast<long>(patch.position - 1), SEEK_SET) == 0 &&
             std::fputc(patch.value, file) != EOF;
    }
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

void closeSequencer() {
    mediaDevice().setWait(MediaKind::Sequencer, true);
    mediaDevice().command(MediaKind::Sequencer, QStringLiteral("Close"));
}

// A sound that cannot be made is silent; nothing (not even running out of memory) reaches the
// caller as an exception.
template <class Body> bool guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return false;
    }
}

} // namespace

QString noteFileName(int key) {
    return QString::fromStdString(notePath(key));
}
QString motifFileName(int key) {
    return QString::fromStdString(motifPath(key));
}
QString brokenChordStepFileName(int step) {
    return QString::fromStdString(stepPath(step));
}

MidiBytes buildMidiPrefix(MidiFileKind kind) {
    const KindLayout& layout = layoutOf(kind);
    MidiBytes prefix(kCommonPrefix.begin(), kCommonPrefix.end());
    prefix[kClocksPerClickAt - 1] = layout.clocksPerClick;
    std::copy(layout.tempo.begin(), layout.tempo.end(), prefix.begin() + (kTempoAt - 1));
    prefix[kTrackLengthAt - 1] = layout.noteTrackLength;
    if (kind == MidiFileKind::ChordTemplate) {
        prefix.resize(kSharedHeaderSize);
        prefix.insert(prefix.end(), kChordTrackStart.begin(), kChordTrackStart.end());
    }
    return prefix;
}

bool writeNoteMotifFiles() {
    return guarded([] {
        bool ok = true;
        for (int key = 0; key < kMidiFileKeyCount; ++key)
            ok = writeMidiFile(motifPath(key), noteMotifBytes(kKeyToMidi + key)) && ok;
        return ok;
    });
}

bool writeSingleNoteFiles() {
    return guarded([] {
        bool ok = true;
        for (int key = 0; key < kMidiFileKeyCount; ++key)
            ok = writeMidiFile(notePath(key), singleNoteBytes(kKeyToMidi + key)) && ok;
        return ok;
    });
}

bool writeChordTemplate() {
    return guarded([] { return writeMidiFile(kChordTemplateFile, chordTemplateBytes()); });
}

bool writeStartupTemplates() {
    // Each set is attempted even when an earlier one failed: every file written is a sound kept.
    const bool motifs = writeNoteMotifFiles();
    const bool notes = writeSingleNoteFiles();
    const bool chord = writeChordTemplate();
    return motifs && notes && chord;
}

bool writeIntervalTemplate() {
    return guarded([] { return writeMidiFile(kIntervalFile, intervalTemplateBytes()); });
}

bool patchChordTemplate(int k1, int k2, int k3, int k4, int lastIndex) {
    return guarded([&] {
        closeSequencer();
        const std::array<int, 4> notes{k1 + kKeyToMidi, k2 + kKeyToMidi, k3 + kKeyToMidi, k4 + kKeyToMidi};
        std::array<BytePatch, 9> patches{};
        std::size_t count = 0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            if (!isMidiNote(notes[i])) return false;
            const auto note = static_cast<std::uint8_t>(notes[i]);
            patches[count++] = {kChordNoteAt[i].on, note};
            patches[count++] = {kChordNoteAt[i].off, note};
        }
        // A three-note chord keeps its fourth note silent, whatever k4 holds.
        patches[count++] = {kChordFourthVelocityAt, lastIndex == 3 ? kOn : kOff};
        return patchFile(kChordTemplateFile, layoutOf(MidiFileKind::ChordTemplate).totalSize, patches);
    });
}

bool patchIntervalTemplate(int first, int second) {
    return guarded([&] {
        closeSequencer();
        if (!isMidiNote(first) || !isMidiNote(second)) return false;
        const auto a = static_cast<std::uint8_t>(first);
        const auto b = static_cast<std::uint8_t>(second);
        const std::array<BytePatch, 4> patches{{
            {kIntervalNoteAt[0].on, a},
            {kIntervalNoteAt[0].off, a},
            {kIntervalNoteAt[1].on, b},
            {kIntervalNoteAt[1].off, b},
        }};
        return patchFile(kIntervalFile, layoutOf(MidiFileKind::IntervalTemplate).totalSize, patches);
    });
}

bool writeScaleRunFile(std::span<const int, 15> ascending, std::span<const int, 14> descending, int base) {
    return guarded([&] {
        if (!allMidiNotes(ascending, base) || !allMidiNotes(descending, base)) return false;
        NoteTrack track(MidiFileKind::ScaleRun);
        for (int key : ascending)
            track.note(base + key, kShort);
        for (int key : descending.first<13>())
            track.note(base + key, kShort);
        const int tonic = base + descending[13];
        track.event(tonic, kOn, kTail);
        track.event(tonic, kOff, 0);
        track.event(tonic, kOff, kTail);
        track.event(tonic, kOff, 0);
        return writeMidiFile(kScaleRunFile, track.finish());
    });
}

bool writeBrokenChordRun(std::span<const int, 15> ascending, int tonic, int base) {
    return guarded([&] {
        if (!brokenChordNotesValid(ascending, tonic, base)) return false;
        NoteTrack track(MidiFileKind::BrokenChordRun);
        for (int chord = 0; chord < kBrokenChordCount; ++chord)
            brokenChord(track, ascending, chord, base);
        brokenChordTail(track, base + tonic);
        return writeMidiFile(kBrokenChordRunFile, track.finish());
    });
}

bool writeBrokenChordSteps(std::span<const int, 15> ascending, int tonic, int base) {
    return guarded([&] {
        if (!brokenChordNotesValid(ascending, tonic, base)) return false;
        bool ok = true;
        for (int chord = 0; chord < kBrokenChordCount; ++chord) {
            NoteTrack track(MidiFileKind::BrokenChordStep);
            brokenChord(track, ascending, chord, base);
            brokenChordTail(track, base + tonic);
            ok = writeMidiFile(stepPath(chord + 1), track.finish()) && ok;
        }
        return ok;
    });
}

} // namespace tonmarra
