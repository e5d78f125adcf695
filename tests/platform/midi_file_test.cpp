#include "platform/midi_file.h"
#include "sound_test_util.h"

#include <gtest/gtest.h>

using namespace tonmarra;
using namespace tonmarra::soundtest;

namespace {

std::optional<MidiSong> parse(const QByteArray& bytes, int rate, QString* error = nullptr) {
    return parseMidiFile(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()),
        rate, error);
}

std::vector<std::uint64_t> framesOf(const MidiSong& song, int status) {
    std::vector<std::uint64_t> frames;
    for (const MidiSongEvent& e : song.events)
        if (e.status == status) frames.push_back(e.frame);
    return frames;
}

} // namespace

// Format 1: the tempo map lives in track 0 and applies to the notes of track 1; the notes use
// running status, and velocity 0 ends a note.
TEST(MidiFile, Format1TempoMapAppliesToEveryTrack) {
    Track conductor;
    conductor.tempo(0, 500000).tempo(480, 250000).end(960);
    Track notes;
    notes.event(0, {0x90, 60, 100}).event(480, {62, 100}).event(480, {64, 100}).event(480, {64, 0}).end();
    const auto song = parse(smf(1, 480, {conductor, notes}), 1000);
    ASSERT_TRUE(song);
    // 480 ticks at 0.5 s per quarter, then 0.25 s per quarter.
    EXPECT_EQ(framesOf(*song, 0x90), (std::vector<std::uint64_t>{0, 500, 750, 1000}));
    EXPECT_EQ(song->events.back().data2, 0);
    // The conductor track ends last (tick 1440): that is the file's length.
    EXPECT_EQ(song->lengthFrames, 1000u);
}

TEST(MidiFile, Format0RunningStatusAcrossNoteOnsAndProgramChanges) {
    Track t;
    t.event(0, {0xC1, 19})
        .event(0, {0x91, 48, 90})
        .event(96, {52, 90})
        .event(96, {0x81, 48, 0})
        .event(0, {52, 0});
    t.end(96);
    const auto song = parse(smf(0, 96, {t}), 44100);
    ASSERT_TRUE(song);
    ASSERT_EQ(song->events.size(), 5u);
    EXPECT_EQ(song->events[0].status, 0xC1);
    EXPECT_EQ(song->events[0].data1, 19);
    EXPECT_EQ(song->events[2].status, 0x91);
    EXPECT_EQ(song->events[2].data1, 52);
    EXPECT_EQ(song->events[2].frame, 22050u); // one quarter at the default 120 per minute
    EXPECT_EQ(song->events[4].status, 0x81);
    EXPECT_EQ(song->events[4].data1, 52);
    EXPECT_EQ(song->lengthFrames, 66150u);
}

// The length is the last event's time, wherever it is: a long rest before end-of-track counts.
TEST(MidiFile, LengthIncludesTrailingRestButNotBeyond) {
    const auto song = parse(oneNoteSmf(60, 0.36, 0, 0.36), 1000);
    ASSERT_TRUE(song);
    EXPECT_EQ(framesOf(*song, 0x80), (std::vector<std::uint64_t>{360}));
    EXPECT_EQ(song->lengthFrames, 720u);
}

TEST(MidiFile, SmpteDivisionIgnoresTempo) {
    Track t;
    t.tempo(0, 2000000).event(0, {0x90, 60, 100}).event(40, {0x80, 60, 0}).end();
    // 25 frames per second, 40 ticks per frame: one tick is a millisecond.
    const auto song = parse(smf(0, (0xE7 << 8) | 40, {t}), 1000);
    ASSERT_TRUE(song);
    EXPECT_EQ(framesOf(*song, 0x80), (std::vector<std::uint64_t>{40}));
}

TEST(MidiFile, SysexAndMetaEventsAreSkipped) {
    Track t;
    t.event(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
    t.event(0, {0xFF, 0x03, 0x04, 'P', 'i', 'a', 'n'});
    t.event(10, {0x90, 60, 100}).event(10, {0x80, 60, 0}).end();
    const auto song = parse(smf(0, 10, {t}), 1000);
    ASSERT_TRUE(song);
    EXPECT_EQ(framesOf(*song, 0x90), (std::vector<std::uint64_t>{500}));
}

TEST(MidiFile, RiffWrappedFileIsRead) {
    const QByteArray inner = oneNoteSmf(60, 0.5);
    QByteArray rmid("RIFF");
    putLe(rmid, std::uint32_t(12 + inner.size()), 4);
    rmid.append("RMIDdata");
    putLe(rmid, std::uint32_t(inner.size()), 4);
    rmid.append(inner);
    const auto song = parse(rmid, 1000);
    ASSERT_TRUE(song);
    EXPECT_EQ(framesOf(*song, 0x80), (std::vector<std::uint64_t>{500}));
}

// A damaged track plays as far as it goes; the caller is told.
TEST(MidiFile, TruncatedTrackKeepsWhatCameBefore) {
    QByteArray bytes = oneNoteSmf(60, 0.5);
    bytes.chop(5); // cuts into the note-off
    QString error;
    const auto song = parse(bytes, 1000, &error);
    ASSERT_TRUE(song);
    EXPECT_EQ(framesOf(*song, 0x90).size(), 1u);
    EXPECT_FALSE(error.isEmpty());
}

TEST(MidiFile, RefusesWhatIsNotAMidiFile) {
    const QByteArray cases[] = {QByteArray(), QByteArray("RIFF\0\0\0\0WAVEfmt ", 16),
                                QByteArray("MThd\0\0\0\6\0\1", 10),
                                QByteArray("MThd\0\0\0\6\0\0\0\1\0\0", 14)}; // the last: division 0
    for (const QByteArray& bytes : cases) {
        QString error;
        EXPECT_FALSE(parse(bytes, 44100, &error)) << bytes.toHex().constData();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(MidiFile, ProgramsUsedFollowBankSelectAndDrumChannel) {
    Track t;
    t.event(0, {0xB0, 0, 8}).event(0, {0xC0, 4}); // bank 8 program 4 on channel 1
    t.event(0, {0x92, 60, 100});                  // channel 3 plays with its default piano
    t.event(0, {0xC9, 25});                       // drum kit 25
    t.event(0, {0x99, 36, 100}).end(10);
    const auto song = parse(smf(0, 96, {t}), 1000);
    ASSERT_TRUE(song);
    EXPECT_EQ(programsUsed(*song), (std::vector<MidiProgram>{{8, 4}, {0, 0}, {128, 25}}));
}

// A damaged delta time and the slowest tempo put the next note some 130 years away; the file
// plays up to the limit and no further, so nothing waits on it for longer.
TEST(MidiFile, ASongIsNeverLongerThanTheLimit) {
    Track t;
    t.tempo(0, 0xFFFFFF).event(0, {0x90, 60, 100}).event(0x0FFFFFFF, {0x80, 60, 0}).end(0x0FFFFFFF);
    QString error;
    const auto song = parse(smf(0, 1, {t}), 1000, &error);
    ASSERT_TRUE(song);
    EXPECT_EQ(song->lengthFrames, static_cast<std::uint64_t>(kMaxMidiSeconds * 1000));
    ASSERT_EQ(song->events.size(), 1u);
    EXPECT_FALSE(error.isEmpty());
}
