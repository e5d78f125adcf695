#include "app/input_window.h"

#include "app/heard_note_view.h"
#include "platform/microphone.h"

#include "platform/note_input.h"
#include "settings/extra_settings.h"
#include "support/disk_microphone.h"
#include "support/fake_note_input.h"
#include "support/recording_media_device.h"
#include "support/rendered_notes.h"

#include <QCheckBox>
#include <QComboBox>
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

// The microphone part: the box switches real capture on and off (SDL's disk driver stands in for
// the device), the meter moves, and the last note heard is named with how far it is off.
TEST_F(InputWindowTest, TheMicrophoneListensWhileItsBoxIsTicked) {
    const std::vector<float> sound = test::renderNotes({{64, 100, 0, 0.3, 0.6}}, 1.5);
    ASSERT_FALSE(sound.empty());
    test::DiskMicrophone disk(sound, 23); // the device's own pace, so the meter can follow
    Microphone mic;
    playedNotes().attach(&mic);
    InputWindow w;
    w.load();
    EXPECT_FALSE(w.microphone->isChecked());
    EXPECT_EQ(w.microphoneStatus->text(), QStringLiteral("The microphone is off."));
    EXPECT_EQ(w.captureDevice->currentText(), QStringLiteral("Default capture device"));

    w.microphone->click();
    EXPECT_TRUE(extraSettings().microphone_on);
    ASSERT_TRUE(mic.isListening());
    EXPECT_EQ(w.microphoneStatus->text(), QStringLiteral("Listening to the microphone."));
    float loudest = -120.f;
    QTRY_LOOP_IMPL(((loudest = std::max(loudest, w.level->level())),
                    loudest > PitchDetector::kGateDb &&
                        w.heardNote->text().startsWith(QStringLiteral("Last note heard: E4, "))),
                   10000, 5);
    EXPECT_TRUE(w.heardNote->text().startsWith(QStringLiteral("Last note heard: E4, ")))
        << w.heardNote->text().toStdString();
    EXPECT_GT(loudest, PitchDetector::kGateDb);

    w.microphone->click();
    EXPECT_FALSE(extraSettings().microphone_on);
    EXPECT_FALSE(mic.isListening());
    EXPECT_EQ(w.microphoneStatus->text(), QStringLiteral("The microphone is off."));
    EXPECT_EQ(w.level->level(), -120.f);
}

// A saved device that is not there stays chosen, and trying to listen to it says why it failed.
TEST_F(InputWindowTest, AMicrophoneThatCannotOpenSaysSo) {
    test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    test::ScopedEnv in("SDL_DISKAUDIOFILEIN", "/nonexistent/folder/capture.raw");
    extraSettings().capture_device = QStringLiteral("USB Microphone");
    Microphone mic;
    playedNotes().attach(&mic);
    InputWindow w;
    w.load();
    EXPECT_EQ(w.captureDevice->currentText(), QStringLiteral("USB Microphone"));
    w.microphone->click();
    EXPECT_FALSE(mic.isListening());
    EXPECT_TRUE(w.microphoneStatus->text().startsWith(QStringLiteral("The microphone could not be opened (")))
        << w.microphoneStatus->text().toStdString();
    EXPECT_EQ(extraSettings().capture_device, QStringLiteral("USB Microphone"));
}

} // namespace
} // namespace tonmarra
