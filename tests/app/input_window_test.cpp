#include "app/input_window.h"

#include "platform/note_input.h"
#include "settings/extra_settings.h"
#include "support/fake_note_input.h"
#include "support/recording_media_device.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

class InputWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        extraSettings() = ExtraSettings{};
        playedNotes().setEcho(true);
    }
    void TearDown() override {
        extraSettings() = ExtraSettings{};
        playedNotes().setEcho(true);
    }
    test::InstalledRecordingMediaDevice media;
    test::FakeNoteInput keyboard;
};

TEST(PlayedNoteName, NamesKeysWithScientificOctaves) {
    EXPECT_EQ(playedNoteName(60), QStringLiteral("C4"));
    EXPECT_EQ(playedNoteName(21), QStringLiteral("A0"));
    EXPECT_EQ(playedNoteName(61), QStringLiteral("C#4"));
    EXPECT_EQ(playedNoteName(108), QStringLiteral("C8"));
    EXPECT_EQ(playedNoteName(59), QStringLiteral("B3"));
}

TEST_F(InputWindowTest, ShowsTheDevicesAndTheLastNotePlayed) {
    InputWindow w;
    w.load();
    EXPECT_EQ(w.ports->item(0)->text(), QStringLiteral("(none)"));
    EXPECT_TRUE(w.status->text().contains(QStringLiteral("Test keyboard")));
    keyboard.play(66);
    EXPECT_EQ(w.lastNote->text(), QStringLiteral("Last note played: F#4"));
}

// The boxes show the saved settings and change them at once: the echo stops with the tick.
TEST_F(InputWindowTest, SettingsFollowTheBoxes) {
    extraSettings().played_octave_strict = true;
    InputWindow w;
    w.load();
    EXPECT_TRUE(w.echo->isChecked());
    EXPECT_TRUE(w.strictOctave->isChecked());
    w.echo->click();
    w.strictOctave->click();
    EXPECT_FALSE(extraSettings().midi_echo);
    EXPECT_FALSE(extraSettings().played_octave_strict);
    keyboard.play(60);
    EXPECT_TRUE(media.liveNotes().empty());
    w.echo->click();
    keyboard.play(60);
    EXPECT_EQ(media.liveNotes().size(), 2u);
}

} // namespace
} // namespace tonmarra
