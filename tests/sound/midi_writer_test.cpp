#include "sound/midi_writer.h"

#include "platform/media_device.h"
#include "support/smf_reader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace tonmarra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- expected bytes, written out by hand from the file layouts ----------------------------------

// nottmp39.mid: middle C (note 60 = 3C), kind 5, every byte listed.
const Bytes kNote39 = {
    0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF0, // header
    0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x13,                                     // conductor
    0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x00, 0x08,                                     // 4/4, cc 00
    0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0,                                           // 600 000 us
    0x00, 0xFF, 0x2F, 0x00,                                                             //
    0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x1D,                                     // note track, 29
    0x00, 0xFF, 0x03, 0x08, 0x54, 0x72, 0x61, 0x63, 0x6B, 0x20, 0x31, 0x20,             // "Track 1 "
    0x00, 0x90,                                                                         //
    0x3C, 0x7F, 0x76, 0x3C, 0x00, 0x00, 0x15, 0x00, 0x19, 0x15, 0x00, 0x00,             // notes
    0xFF, 0x2F, 0x00,                                                                   // end
};

// crd_tmpl.mid: kind 3 with its empty track name, every byte listed.
const Bytes kChordTemplate = {
    0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF0, //
    0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x13,                                     //
    0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0xC4, 0x08,                                     // cc C4
    0x00, 0xFF, 0x51, 0x03, 0x04, 0x93, 0xE0,                                           // 300 000 us
    0x00, 0xFF, 0x2F, 0x00,                                                             //
    0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x29,                                     // 41
    0x00, 0xFF, 0x03, 0x00,                                                             // empty name
    0x00, 0x90,                                                                         //
    0x30, 0x7F, 0x00, 0x34, 0x7F, 0x00, 0x37, 0x7F, 0x00, 0x15, 0x00, 0x87, 0x68,       // chord on
    0x30, 0x00, 0x00, 0x34, 0x00, 0x00, 0x37, 0x00, 0x00, 0x15, 0x00, 0x00,             // chord off
    0x15, 0x00, 0x81, 0x48, 0x15, 0x00, 0x00, 0xFF, 0x2F, 0x00,                         // rest, end
};

// The 63-byte prefix with a kind's clocks-per-click, tempo and note-track length filled in.
// clang-format off
Bytes prefix(std::uint8_t cc, std::uint8_t t1, std::uint8_t t2, std::uint8_t t3, std::uint8_t length) {
    return {0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF0,
            0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x13,
            0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, cc, 0x08,
            0x00, 0xFF, 0x51, 0x03, t1, t2, t3,
            0x00, 0xFF, 0x2F, 0x00,
            0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, length,
            0x00, 0xFF, 0x03, 0x08, 0x54, 0x72, 0x61, 0x63, 0x6B, 0x20, 0x31, 0x20,
            0x00, 0x90};
}
const Bytes kIntervalPrefix = prefix(0x00, 0x16, 0xE3, 0x60, 0x23);
const Bytes kMotifPrefix = prefix(0xFF, 0x04, 0x29, 0x57, 0x3E);
const Bytes kScaleRunPrefix = prefix(0xFF, 0x09, 0x27, 0xC0, 0xC7);
const Bytes kBrokenRunPrefix = prefix(0xC4, 0x09, 0x27, 0xC0, 0xA8);
const Bytes kSingleNotePrefix = prefix(0x00, 0x09, 0x27, 0xC0, 0x1D);
const Bytes kBrokenStepPrefix = prefix(0xC4, 0x09, 0x27, 0xC0, 0x2A);

const Bytes kMotif39 = kMotifPrefix + Bytes{
    0x3C, 0x7F, 0x76, 0x3C, 0x00, 0x00,       // short
    0x3C, 0x7F, 0x76, 0x3C, 0x00, 0x00,       // short
    0x3C, 0x7F, 0x76, 0x3C, 0x00, 0x00,       // short
    0x3C, 0x7F, 0x81, 0x6C, 0x3C, 0x00, 0x00, // long
    0x3C, 0x7F, 0x76, 0x3C, 0x00, 0x00,       // short
    0x3C, 0x7F, 0x81, 0x6C, 0x3C, 0x00, 0x00, // long
    0x15, 0x00, 0x81, 0x6C, 0x15, 0x00, 0x00, // silent tail
    0xFF, 0x2F, 0x00,
};

const Bytes kInterval = kIntervalPrefix + Bytes{
    0x4F, 0x7F, 0x76, 0x4F, 0x00, 0x00, // first note
    0x44, 0x7F, 0x76, 0x44, 0x00, 0x00, // second note
    0x1F, 0x00, 0x64, 0x1F, 0x00, 0x00, // silent tail
    0xFF, 0x2F, 0x00,
};
// clang-format on

// Each note held 118 ticks: n 7F 76, n 00 00.
Bytes held(std::initializer_list<std::uint8_t> notes) {
    Bytes out;
    for (std::uint8_t n : notes)
        out.insert(out.end(), {n, 0x7F, 0x76, n, 0x00, 0x00});
    return out;
}

// C major over two octaves from middle C (key 39). The last descending key is 38, not the tonic, so
// that the file shows which entry its closing note comes from; the broken chords get tonic key 27
// for the same reason.
constexpr std::array<int, 15> kAscending{39, 41, 43, 44, 46, 48, 50, 51, 53, 55, 56, 58, 60, 62, 63};
constexpr std::array<int, 14> kDescending{62, 60, 58, 56, 55, 53, 51, 50, 48, 46, 44, 43, 41, 38};
constexpr int kTonic = 27;

const Bytes kScaleRun =
    kScaleRunPrefix +
    held({0x3C, 0x3E, 0x40, 0x41, 0x43, 0x45, 0x47, 0x48, 0x4A, 0x4C, 0x4D, 0x4F, 0x51, 0x53, 0x54}) +
    held({0x53, 0x51, 0x4F, 0x4D, 0x4C, 0x4A, 0x48, 0x47, 0x45, 0x43, 0x41, 0x40, 0x3E}) +
    Bytes{0x3B, 0x7F, 0x81, 0x63, 0x3B, 0x00, 0x00, 0x3B, 0x00,
          0x81, 0x63, 0x3B, 0x00, 0x00, 0xFF, 0x2F, 0x00};

// Broken chords, base 21: degrees 0 2 4 7 9 11 of the scale are 3C 40 43 48 4C 4F.
const Bytes kBrokenRun = kBrokenRunPrefix +
                         held({0x3C, 0x40, 0x43, 0x40, 0x43, 0x48, 0x43, 0x48, 0x4C, 0x48, 0x4C, 0x4F,
                               0x4F, 0x4C, 0x48, 0x4C, 0x48, 0x43, 0x48, 0x43, 0x40, 0x43, 0x40, 0x3C}) +
                         Bytes{0x30, 0x00, 0x81, 0x63, 0x30, 0x00, 0x00, 0xFF, 0x2F, 0x00};

// Broken chord steps, base 9 (left hand): the same degrees an octave lower, 30 34 37 3C 40 43; the
// tail is tonic key 27 + 9 = 24.
const Bytes kStepTail = {0x24, 0x00, 0x81, 0x63, 0x24, 0x00, 0x00, 0xFF, 0x2F, 0x00};
Bytes step(std::initializer_list<std::uint8_t> notes) {
    return kBrokenStepPrefix + held(notes) + kStepTail;
}

// ---- fixture -----------------------------------------------------------------------------------

// Remembers the media commands, and what the chord and interval templates held when the
// Sequencer was closed.
class RecordingDevice final : public MediaDevice {
public:
    std::vector<std::string> calls;
    std::vector<Bytes> filesAtClose;

    void setFileName(MediaKind, const QString& name) override {
        calls.push_back("name " + name.toStdString());
    }
    void setWait(MediaKind device, bool wait) override {
        calls.push_back(std::string(device == MediaKind::Sequencer ? "Sequencer" : "WaveAudio") +
                        (wait ? " wait" : " nowait"));
    }
    bool command(MediaKind device, const QString& command) override;
};

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeRaw(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool RecordingDevice::command(MediaKind device, const QString& command) {
    calls.push_back(std::string(device == MediaKind::Sequencer ? "Sequencer " : "WaveAudio ") +
                    command.toStdString());
    filesAtClose.push_back(readFile(kChordTemplateFile) + readFile(kIntervalFile));
    return true;
}

std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

class MidiWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = fs::current_path();
        fs::current_path(dir.path().toStdString());
        fs::create_directory(kMidiFolder);
        setMediaDevice(&device);
    }
    void TearDown() override {
        setMediaDevice(nullptr);
        fs::current_path(previous);
    }

    QTemporaryDir dir;
    fs::path previous;
    RecordingDevice device;
};

// ---- golden files ------------------------------------------------------------------------------

struct GoldenCase {
    const char* file;
    std::function<bool()> write;
    Bytes expected;
};

TEST_F(MidiWriterTest, EveryKindOfFileHasExactlyTheLaidOutBytes) {
    const auto steps = [] { return writeBrokenChordSteps(kAscending, kTonic, 9); };
    const std::vector<GoldenCase> cases = {
        {"midi_tmp/nottmp39.mid", writeSingleNoteFiles, kNote39},
        {"midi_tmp/midtmp39.mid", writeNoteMotifFiles, kMotif39},
        {"midi_tmp/crd_tmpl.mid", writeChordTemplate, kChordTemplate},
        {"midi_tmp/interval.mid", writeIntervalTemplate, kInterval},
        {"midi_tmp/scl_file.mid", [] { return writeScaleRunFile(kAscending, kDescending, 21); }, kScaleRun},
        {"midi_tmp/b_chrd.mid", [] { return writeBrokenChordRun(kAscending, kTonic, 21); }, kBrokenRun},
        {"midi_tmp/b_chrd1.mid", steps, step({0x30, 0x34, 0x37})},
        {"midi_tmp/b_chrd2.mid", steps, step({0x34, 0x37, 0x3C})},
        {"midi_tmp/b_chrd3.mid", steps, step({0x37, 0x3C, 0x40})},
        {"midi_tmp/b_chrd4.mid", steps, step({0x3C, 0x40, 0x43})},
        {"midi_tmp/b_chrd5.mid", steps, step({0x43, 0x40, 0x3C})},
        {"midi_tmp/b_chrd6.mid", steps, step({0x40, 0x3C, 0x37})},
        {"midi_tmp/b_chrd7.mid", steps, step({0x3C, 0x37, 0x34})},
        {"midi_tmp/b_chrd8.mid", steps, step({0x37, 0x34, 0x30})},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(c.write());
        EXPECT_EQ(readFile(c.file), c.expected);
    }
    EXPECT_EQ(kNote39.size(), 78u);
    EXPECT_EQ(kScaleRun.size(), 248u);
    EXPECT_EQ(kBrokenRun.size(), 217u);
    EXPECT_EQ(step({0x30, 0x34, 0x37}).size(), 91u);
}

// A file that already holds the right bytes is kept; anything else under the name is replaced.
TEST_F(MidiWriterTest, AStaleFileIsReplaced) {
    Bytes oneByteOff = kNote39;
    oneByteOff[63] = 0x3D;
    const std::vector<std::pair<const char*, Bytes>> stale = {
        {"longer", kNote39 + Bytes{0x00}},
        {"cut short", Bytes(kNote39.begin(), kNote39.end() - 1)},
        {"one byte off", oneByteOff},
        {"empty", Bytes{}},
    };
    for (const auto& [name, bytes] : stale) {
        SCOPED_TRACE(name);
        writeRaw("midi_tmp/nottmp39.mid", bytes);
        ASSERT_TRUE(writeSingleNoteFiles());
        EXPECT_EQ(readFile("midi_tmp/nottmp39.mid"), kNote39);
    }
}

// What a player makes of each file: the notes that sound and how long the file lasts (last tick
// at the file's tempo).
TEST_F(MidiWriterTest, EveryFileIsAMidiFileThatSoundsItsNotes) {
    struct Case {
        const char* file;
        std::vector<int> keys; // sounding notes in order
        double seconds;
    };
    ASSERT_TRUE(writeStartupTemplates());
    ASSERT_TRUE(writeIntervalTemplate());
    ASSERT_TRUE(writeScaleRunFile(kAscending, kDescending, 21));
    ASSERT_TRUE(writeBrokenChordRun(kAscending, kTonic, 21));
    ASSERT_TRUE(writeBrokenChordSteps(kAscending, kTonic, 21));
    const std::vector<Case> cases = {
        {"midi_tmp/nottmp39.mid", {60}, 143 * 0.6 / 240},
        {"midi_tmp/midtmp0.mid", {21, 21, 21, 21, 21, 21}, 1180 * 0.272727 / 240},
        {"midi_tmp/crd_tmpl.mid", {48, 52, 55}, 1200 * 0.3 / 240},
        {"midi_tmp/interval.mid", {79, 68}, 336 * 1.5 / 240},
        {"midi_tmp/scl_file.mid",
         {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84,
          83, 81, 79, 77, 76, 74, 72, 71, 69, 67, 65, 64, 62, 59},
         (28 * 118 + 2 * 227) * 0.6 / 240},
        {"midi_tmp/b_chrd.mid",
         {60, 64, 67, 64, 67, 72, 67, 72, 76, 72, 76, 79, 79, 76, 72, 76, 72, 67, 72, 67, 64, 67, 64, 60},
         (24 * 118 + 227) * 0.6 / 240},
        {"midi_tmp/b_chrd5.mid", {79, 76, 72}, (3 * 118 + 227) * 0.6 / 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        const auto smf = test::readSmf(c.file, &error);
        ASSERT_TRUE(smf) << error;
        EXPECT_EQ(smf->format, 1);
        EXPECT_EQ(smf->division, 240);
        ASSERT_EQ(smf->tracks.size(), 2u);
        ASSERT_NE(smf->firstNoteTrack(), nullptr);
        std::vector<int> keys;
        for (const auto& on : smf->firstNoteTrack()->noteOns)
            keys.push_back(on.key);
        EXPECT_EQ(keys, c.keys);
        EXPECT_NEAR(smf->lengthSeconds, c.seconds, 0.001);
    }

    // A patched four-note chord sounds all four notes.
    ASSERT_TRUE(patchChordTemplate(27, 31, 34, 37, 3));
    const auto chord = test::readSmf(kChordTemplateFile);
    ASSERT_TRUE(chord && chord->firstNoteTrack());
    std::vector<int> keys;
    for (const auto& on : chord->firstNoteTrack()->noteOns)
        keys.push_back(on.key);
    EXPECT_EQ(keys, (std::vector<int>{48, 52, 55, 58}));
}

TEST_F(MidiWriterTest, PrefixOfEachKind) {
    const std::vector<std::pair<MidiFileKind, Bytes>> cases = {
        {MidiFileKind::IntervalTemplate, kIntervalPrefix},
        {MidiFileKind::NoteMotif, kMotifPrefix},
        {MidiFileKind::ScaleRun, kScaleRunPrefix},
        {MidiFileKind::ChordTemplate, Bytes(kChordTemplate.begin(), kChordTemplate.begin() + 55)},
        {MidiFileKind::BrokenChordRun, kBrokenRunPrefix},
        {MidiFileKind::SingleNote, kSingleNotePrefix},
        {MidiFileKind::BrokenChordStep, kBrokenStepPrefix},
    };
    for (const auto& [kind, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(buildMidiPrefix(kind), expected);
    }
}

TEST(MidiFileNames, AreRelativeToTheMidiFolder) {
    struct Case {
        int key;
        const char* note;
        const char* motif;
    };
    for (const Case& c : {Case{0, "midi_tmp/nottmp0.mid", "midi_tmp/midtmp0.mid"},
                          Case{39, "midi_tmp/nottmp39.mid", "midi_tmp/midtmp39.mid"},
                          Case{67, "midi_tmp/nottmp67.mid", "midi_tmp/midtmp67.mid"}}) {
        EXPECT_EQ(noteFileName(c.key), QString(c.note));
        EXPECT_EQ(motifFileName(c.key), QString(c.motif));
    }
    EXPECT_EQ(brokenChordStepFileName(8), QString("midi_tmp/b_chrd8.mid"));
}

// ---- the start-up set --------------------------------------------------------------------------

// 1-based positions of the note number in each file of the set.
constexpr std::array<std::size_t, 2> kSingleNoteAt{64, 67};
constexpr std::array<std::size_t, 12> kMotifNoteAt{64, 67, 70, 73, 76, 79, 82, 86, 89, 92, 95, 99};

Bytes withNote(Bytes bytes, std::span<const std::size_t> positions, std::uint8_t note) {
    for (std::size_t p : positions)
        bytes[p - 1] = note;
    return bytes;
}

TEST_F(MidiWriterTest, StartupWritesAllNoteAndMotifFilesAndTheChordTemplateAndNothingElse) {
    ASSERT_TRUE(writeStartupTemplates());

    std::set<std::string> expected{"crd_tmpl.mid"};
    for (int k = 0; k < 68; ++k) {
        expected.insert("nottmp" + std::to_string(k) + ".mid");
        expected.insert("midtmp" + std::to_string(k) + ".mid");
    }
    EXPECT_EQ(filesIn(kMidiFolder), expected); // 68 + 68 + 1, no temporary left behind

    for (int k = 0; k < 68; ++k) {
        SCOPED_TRACE(k);
        const auto note = static_cast<std::uint8_t>(k + 21);
        EXPECT_EQ(readFile(noteFileName(k).toStdString()), withNote(kNote39, kSingleNoteAt, note));
        EXPECT_EQ(readFile(motifFileName(k).toStdString()), withNote(kMotif39, kMotifNoteAt, note));
    }
    EXPECT_EQ(readFile(kChordTemplateFile), kChordTemplate);
    // Nothing plays at start-up, so the writers leave the device alone.
    EXPECT_TRUE(device.calls.empty());
}

// ---- patches -----------------------------------------------------------------------------------

struct ChordPatchCase {
    std::array<int, 4> keys;
    int lastIndex;
    std::map<std::size_t, std::uint8_t> changed; // 1-based position -> new byte
};

TEST_F(MidiWriterTest, ChordPatchChangesOnlyTheNoteBytesAndTheFourthVelocity) {
    const std::vector<ChordPatchCase> cases = {
        // C E G (keys 39 43 46) with a fourth key 0: only three notes sound.
        {{39, 43, 46, 0},
         2,
         {{56, 0x3C},
          {69, 0x3C},
          {59, 0x40},
          {72, 0x40},
          {62, 0x43},
          {75, 0x43},
          {65, 0x15},
          {78, 0x15},
          {66, 0x00}}},
        // A four-note chord sounds its fourth note.
        {{27, 31, 34, 37},
         3,
         {{56, 0x30},
          {69, 0x30},
          {59, 0x34},
          {72, 0x34},
          {62, 0x37},
          {75, 0x37},
          {65, 0x3A},
          {78, 0x3A},
          {66, 0x7F}}},
        // A three-note chord in the bass passes 12 as its fourth key; it is written but stays silent.
        {{15, 19, 22, 12},
         2,
         {{56, 0x24},
          {69, 0x24},
          {59, 0x28},
          {72, 0x28},
          {62, 0x2B},
          {75, 0x2B},
          {65, 0x21},
          {78, 0x21},
          {66, 0x00}}},
    };
    for (const ChordPatchCase& c : cases) {
        SCOPED_TRACE(c.keys[0]);
        ASSERT_TRUE(writeChordTemplate());
        const Bytes before = readFile(kChordTemplateFile);
        ASSERT_TRUE(patchChordTemplate(c.keys[0], c.keys[1], c.keys[2], c.keys[3], c.lastIndex));
        Bytes expected = before;
        for (const auto& [position, value] : c.changed)
            expected[position - 1] = value;
        EXPECT_EQ(readFile(kChordTemplateFile), expected);
    }
}

TEST_F(MidiWriterTest, ThreeNoteChordAfterAFourNoteChordSilencesTheFourthNoteAgain) {
    ASSERT_TRUE(writeChordTemplate());
    ASSERT_TRUE(patchChordTemplate(27, 31, 34, 37, 3));
    ASSERT_TRUE(patchChordTemplate(39, 43, 46, 0, 2));
    const Bytes after = readFile(kChordTemplateFile);
    ASSERT_EQ(after.size(), 90u);
    EXPECT_EQ(after[66 - 1], 0x00);
    EXPECT_EQ(after[65 - 1], 0x15);
}

TEST_F(MidiWriterTest, IntervalPatchChangesOnlyTheTwoNotes) {
    ASSERT_TRUE(writeIntervalTemplate());
    ASSERT_TRUE(patchIntervalTemplate(60, 67));
    Bytes expected = kInterval;
    expected[64 - 1] = expected[67 - 1] = 0x3C;
    expected[70 - 1] = expected[73 - 1] = 0x43;
    EXPECT_EQ(readFile(kIntervalFile), expected);
}

TEST_F(MidiWriterTest, PatchesCloseTheSequencerBeforeTouchingTheFile) {
    ASSERT_TRUE(writeChordTemplate());
    ASSERT_TRUE(writeIntervalTemplate());
    const std::vector<std::function<bool()>> patches = {
        [] { return patchChordTemplate(39, 43, 46, 0, 2); },
        [] { return patchIntervalTemplate(60, 67); },
    };
    for (const auto& patch : patches) {
        device.calls.clear();
        device.filesAtClose.clear();
        const Bytes before = readFile(kChordTemplateFile) + readFile(kIntervalFile);
        ASSERT_TRUE(patch());
        EXPECT_EQ(device.calls, (std::vector<std::string>{"Sequencer wait", "Sequencer Close"}));
        ASSERT_EQ(device.filesAtClose.size(), 1u);
        EXPECT_EQ(device.filesAtClose[0], before);
    }
}

// ---- failures ----------------------------------------------------------------------------------

struct WriterCase {
    const char* name;
    std::function<bool()> write;
    const char* target; // one file the writer writes
};

const std::vector<WriterCase>& writerCases() {
    static const std::vector<WriterCase> cases = {
        {"single notes", writeSingleNoteFiles, "midi_tmp/nottmp5.mid"},
        {"motifs", writeNoteMotifFiles, "midi_tmp/midtmp5.mid"},
        {"chord template", writeChordTemplate, "midi_tmp/crd_tmpl.mid"},
        {"interval template", writeIntervalTemplate, "midi_tmp/interval.mid"},
        {"scale run", [] { return writeScaleRunFile(kAscending, kDescending, 21); }, "midi_tmp/scl_file.mid"},
        {"broken chords", [] { return writeBrokenChordRun(kAscending, kTonic, 21); }, "midi_tmp/b_chrd.mid"},
        {"broken chord steps", [] { return writeBrokenChordSteps(kAscending, kTonic, 21); },
         "midi_tmp/b_chrd3.mid"},
    };
    return cases;
}

TEST_F(MidiWriterTest, WithoutTheMidiFolderEveryWriterAndPatchFailsQuietly) {
    fs::remove(kMidiFolder);
    for (const WriterCase& c : writerCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.write());
    }
    EXPECT_FALSE(patchChordTemplate(39, 43, 46, 0, 2));
    EXPECT_FALSE(patchIntervalTemplate(60, 67));
    EXPECT_FALSE(fs::exists(kMidiFolder));
}

TEST_F(MidiWriterTest, AFileThatCannotBeReplacedFailsAndTheOthersAreStillWritten) {
    for (const WriterCase& c : writerCases()) {
        SCOPED_TRACE(c.name);
        fs::remove_all(kMidiFolder);
        fs::create_directory(kMidiFolder);
        fs::create_directory(c.target); // a folder where the file should go
        EXPECT_FALSE(c.write());
        EXPECT_TRUE(fs::is_directory(c.target));
        for (const std::string& name : filesIn(kMidiFolder)) {
            EXPECT_EQ(name.find(".part"), std::string::npos) << name;
            const fs::path path = fs::path(kMidiFolder) / name;
            if (path != fs::path(c.target)) {
                EXPECT_GT(fs::file_size(path), 63u) << name;
            }
        }
    }
    // The set writers still write their other files.
    fs::remove_all(kMidiFolder);
    fs::create_directory(kMidiFolder);
    fs::create_directory("midi_tmp/nottmp5.mid");
    EXPECT_FALSE(writeSingleNoteFiles());
    EXPECT_EQ(filesIn(kMidiFolder).size(), 68u);
    EXPECT_EQ(readFile(noteFileName(39).toStdString()), kNote39);
}

// A disk that fills up in mid-write, made with a file size limit of 40 bytes.
TEST_F(MidiWriterTest, AWriteCutShortLeavesThePreviousFileWhole) {
    const Bytes old = {'o', 'l', 'd'};
    for (const WriterCase& c : writerCases()) {
        SCOPED_TRACE(c.name);
        writeRaw(c.target, old);

        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = 40;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool written = c.write();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_FALSE(written);
        EXPECT_EQ(readFile(c.target), old);
        for (const std::string& name : filesIn(kMidiFolder))
            EXPECT_EQ(name.find(".part"), std::string::npos);
    }
}

TEST_F(MidiWriterTest, APatchOfAMissingOrForeignTemplateChangesNothing) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const std::vector<Case> cases = {
        {"missing", [] {}},
        {"a folder",
         [] {
             fs::create_directory(kChordTemplateFile);
             fs::create_directory(kIntervalFile);
         }},
        {"too short",
         [] {
             writeRaw(kChordTemplateFile, Bytes(kChordTemplate.begin(), kChordTemplate.begin() + 60));
             writeRaw(kIntervalFile, Bytes(kInterval.begin(), kInterval.begin() + 60));
         }},
        {"too long",
         [] {
             writeRaw(kChordTemplateFile, kChordTemplate + Bytes{0});
             writeRaw(kIntervalFile, kInterval + Bytes{0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(kMidiFolder);
        fs::create_directory(kMidiFolder);
        c.prepare();
        const bool chordWasFile = fs::is_regular_file(kChordTemplateFile);
        const Bytes chordBefore = chordWasFile ? readFile(kChordTemplateFile) : Bytes{};
        const Bytes intervalBefore = chordWasFile ? readFile(kIntervalFile) : Bytes{};

        EXPECT_FALSE(patchChordTemplate(39, 43, 46, 0, 2));
        EXPECT_FALSE(patchIntervalTemplate(60, 67));

        EXPECT_EQ(fs::is_regular_file(kChordTemplateFile), chordWasFile);
        EXPECT_EQ(fs::is_regular_file(kIntervalFile), chordWasFile);
        if (chordWasFile) {
            EXPECT_EQ(readFile(kChordTemplateFile), chordBefore);
            EXPECT_EQ(readFile(kIntervalFile), intervalBefore);
        }
    }
}

// A note byte above 127 would be read as a status byte and wreck the rest of the file.
TEST_F(MidiWriterTest, NotesOutsideTheMidiRangeAreRefused) {
    ASSERT_TRUE(writeChordTemplate());
    ASSERT_TRUE(writeIntervalTemplate());
    EXPECT_FALSE(patchChordTemplate(39, 43, 120, 0, 2));
    EXPECT_FALSE(patchChordTemplate(-30, 43, 46, 0, 2));
    EXPECT_FALSE(patchIntervalTemplate(60, 128));
    EXPECT_EQ(readFile(kChordTemplateFile), kChordTemplate);
    EXPECT_EQ(readFile(kIntervalFile), kInterval);

    std::array<int, 15> tooHigh = kAscending;
    tooHigh[14] = 107; // 107 + 21 = 128
    EXPECT_FALSE(writeScaleRunFile(tooHigh, kDescending, 21));
    EXPECT_FALSE(writeBrokenChordRun(kAscending, -22, 21));
    std::array<int, 15> chordTooHigh = kAscending;
    chordTooHigh[11] = 107; // the top note of chord 4
    EXPECT_FALSE(writeBrokenChordSteps(chordTooHigh, kTonic, 21));
    EXPECT_TRUE(filesIn(kMidiFolder) == (std::set<std::string>{"crd_tmpl.mid", "interval.mid"}));
}

} // namespace
} // namespace tonmarra
