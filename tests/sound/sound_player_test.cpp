#include "sound/sound_player.h"

#include "platform/media_engine.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/sound_test_util.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/temp_current_dir.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tonmarra;
using namespace tonmarra::test;

namespace {

// The user folder is the current directory (midi_tmp lives there); shipped files are in a
// separate data folder. Hooks and device commands land in one list, so their order shows.
class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(user.isValid() && data.isValid());
        QDir(user.path()).mkpath(QStringLiteral("midi_tmp"));
        touch(user.filePath(QStringLiteral("midi_tmp/midtmp39.mid")));
        touch(user.filePath(QStringLiteral("midi_tmp/interval.mid")));
        touch(data.filePath(QStringLiteral("8noterwd.mid")));
        touch(data.filePath(QStringLiteral("uhuh.wav")));
        touch(data.filePath(QStringLiteral("flg7")));
        paths::setDataDir(data.path());
        resetAppState();
        appState().program_folder = QDir::toNativeSeparators(user.path()) + QLatin1Char('\\');
        caption = QString::fromLatin1(kSoundMenuCaption);
        device.onCommand = [this](MediaKind kind, const QString& command, bool waited) {
            events << RecordingMediaDevice::name(kind) + QLatin1Char(' ') + command + (waited ? "+wait" : "");
        };
        setSoundPlayerHooks({[this] { return caption; },
                             [this](const QString& c) {
                                 caption = c;
                                 events << QStringLiteral("caption ") + c;
                             },
                             [this] { events << QStringLiteral("hide song title"); },
                             [this](const QString& text) { events << QStringLiteral("prompt ") + text; }});
        show_normal_pointer();
    }
    void TearDown() override {
        setSoundPlayerHooks({});
        paths::setDataDir(QString());
        resetAppState();
    }

    static void touch(const QString& path) { ASSERT_TRUE(soundtest::writeFile(path, QByteArray("x"))); }

    // "$USER" and "$DATA" stand for the two folders.
    QStringList expand(QStringList lines) const {
        for (QString& l : lines) {
            l.replace(QStringLiteral("$USER"), user.path());
            l.replace(QStringLiteral("$DATA"), data.path());
        }
        return lines;
    }

    TempCurrentDir user;
    QTemporaryDir data;
    InstalledRecordingMediaDevice device;
    QStringList events;
    QString caption;
};

struct OperationCase {
    const char* what;
    std::function<void()> run;
    QStringList expected;
};

} // namespace

TEST_F(SoundPlayerTest, OperationsDriveTheDevicesInOrder) {
    const OperationCase cases[] = {
        {"playMidi of a shipped file",
         [] { playMidi(QStringLiteral("8noterwd.mid")); },
         {"Sequencer Close", "Sequencer FileName $DATA/8noterwd.mid", "Sequencer Open", "Sequencer play"}},
        {"playMidiWait of a written file, backslash name",
         [] { playMidiWait(QStringLiteral("midi_tmp\\interval.mid")); },
         {"Sequencer Close", "Sequencer FileName $USER/midi_tmp/interval.mid", "Sequencer Open",
          "Sequencer Wait", "Sequencer play+wait"}},
        {"playMidi of a file without extension",
         [] { playMidi(QStringLiteral("flg7")); },
         {"Sequencer Close", "Sequencer FileName $DATA/flg7", "Sequencer Open", "Sequencer play"}},
        {"playWave finds UHUH.WAV as uhuh.wav",
         [] { playWave(QStringLiteral("UHUH.WAV")); },
         {"WaveAudio Close", "WaveAudio FileName $DATA/uhuh.wav", "WaveAudio Open", "WaveAudio play"}},
        {"stopMidi", [] { stopMidi(); }, {"Sequencer Close"}},
        {"playNoteMotif of middle C",
         [] { playNoteMotif(39); },
         {"Sequencer Close", "Sequencer FileName $USER/midi_tmp/midtmp39.mid", "Sequencer Open",
          "Sequencer Wait", "Sequencer play+wait"}},
        {"playNoteMotif above 67: a missing file in the program folder",
         [] { playNoteMotif(80); },
         {"Sequencer Close", "Sequencer FileName $USER/midi_tmp/midtmp80.mid", "Sequencer Open",
          "Sequencer Wait", "Sequencer play+wait"}},
        {"playFanfare",
         [] { playFanfare(); },
         {"Sequencer Close", "Sequencer FileName $DATA/8noterwd.mid", "Sequencer Open", "Sequencer play"}},
        {"stopSound", [] { stopSound(); }, {"Sequencer Close"}},
    };
    for (const OperationCase& c : cases) {
        device.clear();
        c.run();
        EXPECT_EQ(device.log(), expand(c.expected)) << c.what;
    }
}

TEST_F(SoundPlayerTest, MotifPlaysOnlyWithTheSoundSwitchOn) {
    appState().sound_on = false;
    playNoteMotifIfSoundOn(39);
    EXPECT_TRUE(device.log().isEmpty());

    appState().sound_on = true;
    playNoteMotifIfSoundOn(39);
    ASSERT_EQ(device.plays().size(), 1u);
    EXPECT_EQ(device.plays()[0].fileName, user.filePath(QStringLiteral("midi_tmp/midtmp39.mid")));
    EXPECT_TRUE(device.plays()[0].waited);
}

// The busy pointer shows while the motif plays, and comes back normal even when the file is missing.
TEST_F(SoundPlayerTest, NoteMotifShowsTheBusyPointerWhilePlaying) {
    for (int key : {39, 80}) {
        bool busyWhilePlaying = false;
        device.onCommand = [&](MediaKind, const QString& command, bool) {
            if (command == QLatin1String("play")) busyWhilePlaying = pointerIsBusy();
        };
        device.succeed = key == 39;
        playNoteMotif(key);
        EXPECT_TRUE(busyWhilePlaying) << key;
        EXPECT_FALSE(pointerIsBusy()) << key;
    }
}

TEST_F(SoundPlayerTest, SwitchingOffStopsTheMusicBeforeSaying) {
    appState().sound_on = true;
    toggleSound();
    EXPECT_FALSE(appState().sound_on);
    EXPECT_EQ(events,
              (QStringList{"Sequencer Close", "hide song title", "prompt Optional sound is now turned OFF.",
                           "caption &Toggle Sound - ON"}));
}

TEST_F(SoundPlayerTest, SwitchingOnPlaysNothingAndSaysSo) {
    appState().sound_on = false;
    toggleSound();
    EXPECT_TRUE(appState().sound_on);
    EXPECT_EQ(events,
              (QStringList{"prompt Optional sound is now turned ON.", "caption &Toggle Sound - OFF"}));
    EXPECT_TRUE(device.log().isEmpty());
}

TEST_F(SoundPlayerTest, CaptionNamesTheStateTheNextToggleSets) {
    appState().sound_on = true;
    updateSoundMenuCaption(); // start-up
    EXPECT_EQ(caption, QStringLiteral("&Toggle Sound - OFF"));
    toggleSound();
    EXPECT_EQ(caption, QStringLiteral("&Toggle Sound - ON"));
    toggleSound();
    EXPECT_EQ(caption, QStringLiteral("&Toggle Sound - OFF"));
    EXPECT_TRUE(appState().sound_on);
}

// The same operations on the real engine: a WAV effect leaves a running MIDI file alone, and a
// waiting play returns once the motif has ended.
TEST_F(SoundPlayerTest, RealEngineKeepsMidiPlayingUnderAnEffect) {
    if (MediaEngine::findSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    MediaEngine engine;
    if (!engine.hasOutput()) GTEST_SKIP() << "no audio output";
    setMediaDevice(&engine);
    struct Restore {
        MediaDevice* device;
        ~Restore() { setMediaDevice(device); }
    } restore{&device};
    ASSERT_TRUE(soundtest::writeFile(user.filePath(QStringLiteral("midi_tmp/midtmp39.mid")),
                                     soundtest::oneNoteSmf(60, 0.3)));
    ASSERT_TRUE(
        soundtest::writeFile(data.filePath(QStringLiteral("8noterwd.mid")), soundtest::oneNoteSmf(72, 5.0)));
    ASSERT_TRUE(soundtest::writeFile(data.filePath(QStringLiteral("uhuh.wav")),
                                     soundtest::wav({soundtest::sine(300, 0.4, 22050)}, 22050, 16)));

    playNoteMotif(39);
    EXPECT_FALSE(engine.isPlaying(MediaKind::Sequencer));
    playFanfare();
    playWave(QStringLiteral("uhuh.wav"));
    EXPECT_TRUE(engine.isPlaying(MediaKind::Sequencer));
    EXPECT_TRUE(engine.isPlaying(MediaKind::WaveAudio));
    stopSound();
    EXPECT_FALSE(engine.isPlaying(MediaKind::Sequencer));
    EXPECT_TRUE(engine.isPlaying(MediaKind::WaveAudio));
}
