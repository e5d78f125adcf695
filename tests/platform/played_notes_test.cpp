#include "platform/chord_detector.h"
#include "platform/note_input.h"
#include "support/fake_note_input.h"
#include "support/recording_media_device.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tonmarra;
using tonmarra::test::FakeNoteInput;
using tonmarra::test::InstalledRecordingMediaDevice;
using tonmarra::test::RecordingMediaDevice;

namespace {
constexpr std::int64_t ms = 1'000'000;
using Keys = std::vector<int>;
} // namespace

TEST(ChordDetector, GroupsThreeOrMoreNotesWithinTheWindow) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::int64_t>> notes; // key, time in ms
        std::vector<Keys> chords;
    };
    const std::vector<Case> cases = {
        {"triad at once", {{64, 0}, {60, 0}, {67, 0}}, {{60, 64, 67}}},
        {"rolled within 80 ms", {{60, 0}, {64, 40}, {67, 80}}, {{60, 64, 67}}},
        {"third note too late", {{60, 0}, {64, 40}, {67, 81}}, {}},
        {"two notes are no chord", {{60, 0}, {64, 10}}, {}},
        {"a key twice counts once", {{60, 0}, {60, 5}, {64, 10}}, {}},
        {"two chords in a row", {{60, 0}, {64, 1}, {67, 2}, {62, 500}, {65, 501}, {69, 502}},
         {{60, 64, 67}, {62, 65, 69}}},
    };
    for (const Case& c : cases) {
        ChordDetector d;
        std::vector<Keys> chords;
        for (auto [key, t] : c.notes)
            if (auto k = d.noteOn(key, t * ms)) chords.push_back(*k);
        if (auto k = d.flush(10'000 * ms)) chords.push_back(*k);
        EXPECT_EQ(chords, c.chords) << c.what;
    }
}

TEST(ChordDetector, HoldsTheGroupUntilItsWindowHasPassed) {
    ChordDetector d;
    d.noteOn(60, 0);
    d.noteOn(64, 1 * ms);
    d.noteOn(67, 2 * ms);
    EXPECT_EQ(d.deadline(), 80 * ms);
    EXPECT_FALSE(d.flush(80 * ms)); // a fourth note may still come
    EXPECT_EQ(d.flush(81 * ms), (Keys{60, 64, 67}));
    EXPECT_FALSE(d.deadline());
}

class PlayedNotesTest : public ::testing::Test {
protected:
    void SetUp() override {
        playedNotes().setEcho(true);
        // Notes of an earlier test may still be waiting to close their chord window.
        QTest::qWait(2 * int(ChordDetector::kWindowNs / ms));
    }
    void TearDown() override { playedNotes().setEcho(true); }
    InstalledRecordingMediaDevice media;
    FakeNoteInput keyboard;
};

TEST_F(PlayedNotesTest, EchoesEveryNoteUnlessTurnedOff) {
    keyboard.play(60);
    playedNotes().setEcho(false);
    keyboard.play(62);
    using L = RecordingMediaDevice::LiveNote;
    EXPECT_EQ(media.liveNotes(), (std::vector<L>{{60, 90, true}, {60, 0, false}}));
}

TEST_F(PlayedNotesTest, ChordArrivesAfterItsWindowWithTheSingleNotesBeforeIt) {
    QSignalSpy notes(&playedNotes(), &PlayedNotes::noteOn);
    QSignalSpy chords(&playedNotes(), &PlayedNotes::chord);
    keyboard.chord({60, 64, 67});
    EXPECT_EQ(notes.count(), 3);
    EXPECT_EQ(chords.count(), 0);
    ASSERT_TRUE(chords.wait(1000));
    EXPECT_EQ(chords.at(0).at(0).value<std::vector<int>>(), (Keys{60, 64, 67}));
}

// Notes played while the faces shook are dropped, like the clicks given meanwhile.
TEST_F(PlayedNotesTest, NotesPlayedBeforeAPauseEndedAreDropped) {
    QSignalSpy notes(&playedNotes(), &PlayedNotes::noteOn);
    const std::int64_t during = steadyNowNs();
    playedNotes().pauseEnded();
    keyboard.play(60, during);
    keyboard.play(62);
    ASSERT_EQ(notes.count(), 1);
    EXPECT_EQ(notes.at(0).at(0).value<PlayedNote>().key, 62);
}
