#include "platform/media_engine.h"
#include "sound_test_util.h"
#include "support/named_pipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tonmarra;
using namespace tonmarra::soundtest;

namespace {

constexpr int kRate = 44100;
const QString kOpen = QStringLiteral("Open");
const QString kPlay = QStringLiteral("play");
const QString kClose = QStringLiteral("Close");
const QString kPrev = QStringLiteral("Prev");

class MediaEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (MediaEngine::findSoundFont().isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    }

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    // Pulls `seconds` more of an offline engine's output.
    static std::vector<float> pull(MediaEngine& engine, double seconds) {
        std::vector<float> out(std::size_t(seconds * kRate) * 2);
        for (std::size_t at = 0; at < out.size() / 2; at += 256)
            engine.renderOffline(out.data() + 2 * at, int(std::min<std::size_t>(256, out.size() / 2 - at)));
        return out;
    }

    static void start(MediaEngine& engine, MediaKind kind, const QString& path) {
        engine.setFileName(kind, path);
        ASSERT_TRUE(engine.command(kind, kOpen));
        ASSERT_TRUE(engine.command(kind, kPlay));
    }

    QTemporaryDir dir;
};

} // namespace

// What the program's note files sound like: middle C at its pitch, for its length.
TEST_F(MediaEngineTest, MiddleCSoundsAtItsPitchForItsLength) {
    const QString path = file(QStringLiteral("c.mid"), oneNoteSmf(60, 0.36, 0, 1.0));
    const std::vector<float> out = MediaEngine::renderFile(path, 1.2, kRate);
    ASSERT_EQ(out.size(), std::size_t(1.2 * kRate) * 2);

    EXPECT_NEAR(fundamentalHz(mono(out, kRate, 0.02, 0.34), kRate), 261.63, 261.63 * 0.02);
    EXPECT_GE(onsetSeconds(out, kRate), 0.0);
    EXPECT_LT(onsetSeconds(out, kRate), 0.01);
    const double sustained = rms(mono(out, kRate, 0.05, 0.15));
    EXPECT_GT(sustained, 0.002);
    EXPECT_GT(rms(mono(out, kRate, 0.26, 0.34)), 0.5 * sustained) << "ended before 0.36 s";
    EXPECT_LT(rms(mono(out, kRate, 0.55, 0.65)), 0.15 * sustained) << "still sounding well after 0.36 s";
    EXPECT_LT(rms(mono(out, kRate, 1.0, 1.2)), 0.02 * sustained);
    EXPECT_LT(peak(out), 1.0f);
}

// Events are fed at their own sample, not at the next buffer or later.
TEST_F(MediaEngineTest, NoteStartsAtItsTimeInTheFile) {
    Track t;
    t.tempo(0, 500000).event(480, {0x90, 69, 100}).event(480, {0x80, 69, 0}).end();
    const QString path = file(QStringLiteral("late.mid"), smf(0, 480, {t}));
    const std::vector<float> out = MediaEngine::renderFile(path, 1.2, kRate);
    const double onset = onsetSeconds(out, kRate);
    EXPECT_GE(onset, 0.5);
    EXPECT_LT(onset, 0.51);
    EXPECT_NEAR(fundamentalHz(mono(out, kRate, 0.55, 0.95), kRate), 440, 440 * 0.02);
}

// The Sequencer plays whatever the name: rhythm and flag tunes have no extension.
TEST_F(MediaEngineTest, FileWithoutExtensionPlays) {
    const QString path = file(QStringLiteral("flg1"), oneNoteSmf(67, 0.3));
    const std::vector<float> out = MediaEngine::renderFile(path, 0.4, kRate);
    EXPECT_NEAR(fundamentalHz(mono(out, kRate, 0.02, 0.28), kRate), 392.0, 392.0 * 0.02);
}

// An instrument other than the preloaded piano has its samples loaded at "Open".
TEST_F(MediaEngineTest, ProgramChangeSelectsAnotherInstrument) {
    const QString path = file(QStringLiteral("organ.mid"), oneNoteSmf(60, 0.5, 19));
    const std::vector<float> out = MediaEngine::renderFile(path, 0.6, kRate);
    EXPECT_GT(rms(mono(out, kRate, 0.1, 0.45)), 0.002);
    EXPECT_NEAR(fundamentalHz(mono(out, kRate, 0.1, 0.45), kRate), 261.63, 261.63 * 0.02);
}

// The drum kit is loaded only for files that use the percussion channel; such a file sounds
// whether it comes first or after files without drums.
TEST_F(MediaEngineTest, PercussionSoundsWhenAFileUsesIt) {
    Track drums;
    drums.tempo(0, 500000);
    for (int i = 0; i < 4; ++i)
        drums.event(0, {0x99, 38, 110}).event(48, {0x89, 38, 0});
    drums.end();
    const QString drumFile = file(QStringLiteral("drums.mid"), smf(0, 96, {drums}));
    const QString pianoFile = file(QStringLiteral("piano.mid"), oneNoteSmf(60, 0.3));
    for (const int pianoFirst : {0, 1, 3}) {
        MediaEngine engine(MediaEngine::Output::Offline);
        ASSERT_TRUE(engine.waitUntilLoaded());
        for (int i = 0; i < pianoFirst; ++i) {
            start(engine, MediaKind::Sequencer, pianoFile);
            pull(engine, 0.4);
        }
        start(engine, MediaKind::Sequencer, drumFile);
        EXPECT_GT(rms(mono(pull(engine, 1.0), kRate, 0.0, 1.0)), 0.005) << pianoFirst << " piano files first";
    }
}

// The file counts as played when its own length has gone by, not when the release has died.
TEST_F(MediaEngineTest, FileEndsAtItsOwnLength) {
    MediaEngine engine(MediaEngine::Output::Offline);
    ASSERT_TRUE(engine.waitUntilLoaded());
    start(engine, MediaKind::Sequencer, file(QStringLiteral("n.mid"), oneNoteSmf(60, 0.36)));
    pull(engine, 0.35);
    EXPECT_TRUE(engine.isPlaying(MediaKind::Sequencer));
    const std::vector<float> after = pull(engine, 0.03);
    EXPECT_FALSE(engine.isPlaying(MediaKind::Sequencer));
    EXPECT_GT(rms(mono(after, kRate, 0, 0.03)), 0.0005) << "the release still sounds";
}

TEST_F(MediaEngineTest, CloseSilencesAtOnce) {
    MediaEngine engine(MediaEngine::Output::Offline);
    ASSERT_TRUE(engine.waitUntilLoaded());
    start(engine, MediaKind::Sequencer, file(QStringLiteral("long.mid"), oneNoteSmf(60, 3.0, 19)));
    const double before = rms(mono(pull(engine, 0.5), kRate, 0.3, 0.5));
    ASSERT_TRUE(engine.command(MediaKind::Sequencer, kClose));
    EXPECT_FALSE(engine.isPlaying(MediaKind::Sequencer));
    // What remains is the hall's reverberation dying away.
    const std::vector<float> after = pull(engine, 0.5);
    EXPECT_LT(rms(mono(after, kRate, 0.02, 0.2)), 0.3 * before);
    EXPECT_LT(rms(mono(after, kRate, 0.3, 0.5)), 0.05 * before);
    EXPECT_FALSE(engine.command(MediaKind::Sequencer, kPlay)) << "a closed device has no file to play";
}

// The SoundFont costs tens of megabytes, so it is loaded only when sounds are expected; the first
// MIDI file opened loads it, and that file plays from its first note once it is in.
TEST_F(MediaEngineTest, SoundFontLoadsWithTheFirstMidiFileAndItPlaysWhole) {
    MediaEngine engine(MediaEngine::Output::Offline);
    EXPECT_TRUE(engine.soundFontFound());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(engine.soundFontReady()) << "loaded before any sound was asked for";

    start(engine, MediaKind::Sequencer, file(QStringLiteral("first.mid"), oneNoteSmf(60, 0.36)));
    for (int i = 0; i < 500 && !engine.soundFontReady(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(engine.soundFontReady());
    const std::vector<float> out = pull(engine, 0.3);
    EXPECT_LT(onsetSeconds(out, kRate), 0.01);
    EXPECT_NEAR(fundamentalHz(mono(out, kRate, 0.02, 0.3), kRate), 261.63, 261.63 * 0.02);
}

// Whether a SoundFont is there is known without loading it, for the start-up message.
TEST_F(MediaEngineTest, SoundFontFoundIsAFileCheck) {
    const MediaEngine missing(MediaEngine::Output::Offline, dir.filePath(QStringLiteral("none.sf2")));
    EXPECT_FALSE(missing.soundFontFound());
    const MediaEngine given(MediaEngine::Output::Offline, MediaEngine::findSoundFont());
    EXPECT_TRUE(given.soundFontFound());
    EXPECT_FALSE(given.soundFontReady());
}

// The start figure always belongs to the latest sound: until that sound is heard there is none,
// never the figure of the sound before it.
TEST_F(MediaEngineTest, StartLatencyIsTheLatestSoundsOwn) {
    MediaEngine engine(MediaEngine::Output::Offline);
    ASSERT_TRUE(engine.waitUntilLoaded());
    EXPECT_LT(engine.lastStartLatency(), 0.0);
    start(engine, MediaKind::Sequencer, file(QStringLiteral("a.mid"), oneNoteSmf(60, 0.3)));
    pull(engine, 0.05);
    EXPECT_GE(engine.lastStartLatency(), 0.0);
    start(engine, MediaKind::WaveAudio,
          file(QStringLiteral("b.wav"), wav({sine(300, 0.2, 22050, 0.3)}, 22050, 16)));
    EXPECT_LT(engine.lastStartLatency(), 0.0) << "the MIDI note's figure was taken for the WAV's";
    pull(engine, 0.05);
    EXPECT_GE(engine.lastStartLatency(), 0.0);
}

// MidiWriter rewrites files the device played; after "Close" the next "Open" hears the new bytes.
TEST_F(MediaEngineTest, CloseFreesTheFileForRewriting) {
    MediaEngine engine(MediaEngine::Output::Offline);
    ASSERT_TRUE(engine.waitUntilLoaded());
    const QString path = file(QStringLiteral("crd_tmpl.mid"), oneNoteSmf(60, 1.0));
    start(engine, MediaKind::Sequencer, path);
    EXPECT_NEAR(fundamentalHz(mono(pull(engine, 0.3), kRate, 0.02, 0.3), kRate), 261.63, 5);
    ASSERT_TRUE(engine.command(MediaKind::Sequencer, kClose));

    ASSERT_TRUE(writeFile(path, oneNoteSmf(72, 1.0)));
    start(engine, MediaKind::Sequencer, path);
    EXPECT_NEAR(fundamentalHz(mono(pull(engine, 0.3), kRate, 0.02, 0.3), kRate), 523.25, 10);
}

TEST_F(MediaEngineTest, PlayAgainAndPrevStartFromTheBeginning) {
    MediaEngine engine(MediaEngine::Output::Offline);
    ASSERT_TRUE(engine.waitUntilLoaded());
    // A short note, then a long rest in the file.
    start(engine, MediaKind::Sequencer, file(QStringLiteral("rest.mid"), oneNoteSmf(60, 0.2, 0, 2.0)));
    const double first = rms(mono(pull(engine, 0.2), kRate, 0.02, 0.18));
    EXPECT_LT(rms(mono(pull(engine, 1.2), kRate, 1.0, 1.2)), 0.05 * first) << "the rest is silent";

    ASSERT_TRUE(engine.command(MediaKind::Sequencer, kPrev));
    EXPECT_GT(rms(mono(pull(engine, 0.2), kRate, 0.02, 0.18)), 0.5 * first);
    pull(engine, 1.2);
    ASSERT_TRUE(engine.command(MediaKind::Sequencer, kPlay));
    EXPECT_GT(rms(mono(pull(engine, 0.2), kRate, 0.02, 0.18)), 0.5 * first);
}

TEST_F(MediaEngineTest, WaveDoesNotStopTheMidiFileAndViceVersa) {
    MediaEngine engine(MediaEngine::Output::Offline);
    ASSERT_TRUE(engine.waitUntilLoaded());
    start(engine, MediaKind::Sequencer, file(QStringLiteral("organ.mid"), oneNoteSmf(60, 2.0, 19)));
    const double midiAlone = rms(mono(pull(engine, 0.5), kRate, 0.3, 0.5));
    ASSERT_GT(midiAlone, 0.001);

    // A silent effect: anything heard while it plays is the MIDI file.
    start(engine, MediaKind::WaveAudio,
          file(QStringLiteral("quiet.wav"), wav({std::vector<float>(22050, 0.f)}, 22050, 16)));
    EXPECT_GT(rms(mono(pull(engine, 0.3), kRate, 0.05, 0.3)), 0.5 * midiAlone);
    EXPECT_TRUE(engine.isPlaying(MediaKind::Sequencer));
    EXPECT_TRUE(engine.isPlaying(MediaKind::WaveAudio));

    // And a new MIDI file leaves a playing effect alone.
    start(engine, MediaKind::WaveAudio,
          file(QStringLiteral("beep.wav"), wav({sine(1000, 1.0, 22050, 0.3)}, 22050, 16)));
    pull(engine, 0.1);
    engine.command(MediaKind::Sequencer, kClose);
    start(engine, MediaKind::Sequencer, file(QStringLiteral("n.mid"), oneNoteSmf(72, 0.2)));
    EXPECT_TRUE(engine.isPlaying(MediaKind::WaveAudio));
    const std::vector<float> mixed = pull(engine, 0.3);
    EXPECT_GT(magnitudeAt(mono(mixed, kRate, 0.25, 0.3), kRate, 1000), 10.0) << "the effect goes on";
    pull(engine, 0.7);
    EXPECT_FALSE(engine.isPlaying(MediaKind::WaveAudio));
}

// The SoundFont loads in the background; a sound asked for meanwhile starts when it is ready.
TEST_F(MediaEngineTest, SoundAskedForBeforeTheSoundFontIsReadyStartsLater) {
    MediaEngine engine(MediaEngine::Output::Offline);
    start(engine, MediaKind::Sequencer, file(QStringLiteral("early.mid"), oneNoteSmf(64, 0.4, 19)));
    ASSERT_TRUE(engine.waitUntilLoaded());
    const std::vector<float> out = pull(engine, 0.5);
    EXPECT_LT(onsetSeconds(out, kRate), 0.01);
    EXPECT_NEAR(fundamentalHz(mono(out, kRate, 0.05, 0.35), kRate), 329.63, 329.63 * 0.02);
}

TEST_F(MediaEngineTest, MissingOrBrokenFilesFailQuietly) {
    MediaEngine engine(MediaEngine::Output::Offline);
    const QString missing = dir.filePath(QStringLiteral("midi_tmp/midtmp80.mid"));
    const QString garbage = file(QStringLiteral("garbage.mid"), QByteArray("not a midi file at all"));
    for (const QString& path : {missing, garbage}) {
        for (MediaKind kind : {MediaKind::Sequencer, MediaKind::WaveAudio}) {
            engine.setFileName(kind, path);
            EXPECT_FALSE(engine.command(kind, kOpen));
            engine.setWait(kind, true);
            EXPECT_FALSE(engine.command(kind, kPlay));
            EXPECT_TRUE(engine.command(kind, kClose));
        }
    }
    EXPECT_FALSE(engine.command(MediaKind::Sequencer, QStringLiteral("Eject")));
}

// A sound file that is not a plain file (here a named pipe that nobody writes to) fails to open
// at once instead of waiting for a writer.
TEST_F(MediaEngineTest, ASoundFileThatIsNotAPlainFileIsNotWaitedOn) {
    MediaEngine engine(MediaEngine::Output::Offline);
    const QString path = dir.filePath(QStringLiteral("uhuh.wav"));
    const QByteArray pipe = QFile::encodeName(path);
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    for (MediaKind kind : {MediaKind::WaveAudio, MediaKind::Sequencer}) {
        engine.setFileName(kind, path);
        auto opened = std::async(std::launch::async, [&] { return engine.command(kind, kOpen); });
        if (!test::finishesWithoutAWriter(opened, pipe)) FAIL() << "opening a sound file waited on a named pipe";
        EXPECT_FALSE(opened.get());
    }
}

TEST_F(MediaEngineTest, WithoutSoundFontMidiIsSilentButWavesPlay) {
    MediaEngine engine(MediaEngine::Output::Offline, dir.filePath(QStringLiteral("none.sf2")));
    EXPECT_FALSE(engine.waitUntilLoaded());
    engine.setFileName(MediaKind::Sequencer, file(QStringLiteral("n.mid"), oneNoteSmf(60, 0.3)));
    EXPECT_TRUE(engine.command(MediaKind::Sequencer, kOpen));
    engine.setWait(MediaKind::Sequencer, true);
    EXPECT_FALSE(engine.command(MediaKind::Sequencer, kPlay));
    start(engine, MediaKind::WaveAudio,
          file(QStringLiteral("beep.wav"), wav({sine(1000, 0.2, 22050, 0.3)}, 22050, 16)));
    EXPECT_NEAR(peak(pull(engine, 0.1)), 0.3, 0.02);
}

// ---- the real output stream (SDL's dummy driver in tests) ----

TEST_F(MediaEngineTest, WaitingPlayReturnsAfterTheFileHasPlayed) {
    MediaEngine engine;
    if (!engine.hasOutput()) GTEST_SKIP() << "no audio output";
    ASSERT_TRUE(engine.waitUntilLoaded());
    engine.setFileName(MediaKind::Sequencer, file(QStringLiteral("wait.mid"), oneNoteSmf(60, 0.6)));
    ASSERT_TRUE(engine.command(MediaKind::Sequencer, kOpen));
    engine.setWait(MediaKind::Sequencer, true);
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine.command(MediaKind::Sequencer, kPlay));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_FALSE(engine.isPlaying(MediaKind::Sequencer));
    // The dummy driver runs a little faster than real time; only a generous bound is meaningful.
    EXPECT_GT(elapsed, 0.4);
    EXPECT_LT(elapsed, 10.0);
}

// The output opens in the background while the program starts; a sound asked for at that very
// moment waits for the opening instead of finding no output.
TEST_F(MediaEngineTest, SoundAskedForWhileTheOutputOpensIsHeard) {
    const QString beep = file(QStringLiteral("first.wav"), wav({sine(880, 0.15, 22050, 0.3)}, 22050, 16));
    for (int round = 0; round < 3; ++round) {
        MediaEngine engine;
        engine.setFileName(MediaKind::WaveAudio, beep);
        ASSERT_TRUE(engine.command(MediaKind::WaveAudio, kOpen));
        engine.setWait(MediaKind::WaveAudio, true);
        const bool played = engine.command(MediaKind::WaveAudio, kPlay);
        if (!engine.hasOutput()) GTEST_SKIP() << "no audio output";
        EXPECT_TRUE(played) << "round " << round;
        EXPECT_FALSE(engine.isPlaying(MediaKind::WaveAudio));
        EXPECT_GE(engine.lastStartLatency(), 0.0) << "round " << round;
    }
}

// The wait flag holds for one command: a "Close" sent with it does not make the next play wait.
TEST_F(MediaEngineTest, WaitFlagAppliesToTheNextCommandOnly) {
    MediaEngine engine;
    if (!engine.hasOutput()) GTEST_SKIP() << "no audio output";
    engine.setFileName(MediaKind::Sequencer, file(QStringLiteral("long.mid"), oneNoteSmf(60, 5.0)));
    engine.setWait(MediaKind::Sequencer, true);
    ASSERT_TRUE(engine.command(MediaKind::Sequencer, kClose));
    ASSERT_TRUE(engine.command(MediaKind::Sequencer, kOpen));
    ASSERT_TRUE(engine.command(MediaKind::Sequencer, kPlay));
    EXPECT_TRUE(engine.isPlaying(MediaKind::Sequencer));
    // An effect plays alongside; closing it leaves the MIDI file playing.
    start(engine, MediaKind::WaveAudio,
          file(QStringLiteral("beep.wav"), wav({sine(1000, 3.0, 22050, 0.3)}, 22050, 16)));
    EXPECT_TRUE(engine.command(MediaKind::WaveAudio, kClose));
    EXPECT_TRUE(engine.isPlaying(MediaKind::Sequencer));
    EXPECT_FALSE(engine.isPlaying(MediaKind::WaveAudio));
}

TEST_F(MediaEngineTest, WaitingPlayOfAMissingFileReturnsAtOnce) {
    MediaEngine engine;
    engine.setFileName(MediaKind::Sequencer, dir.filePath(QStringLiteral("gone.mid")));
    EXPECT_FALSE(engine.command(MediaKind::Sequencer, kOpen));
    engine.setWait(MediaKind::Sequencer, true);
    EXPECT_FALSE(engine.command(MediaKind::Sequencer, kPlay));
    EXPECT_FALSE(engine.isPlaying(MediaKind::Sequencer));
}

// A waiting WAV ends with its own length too. Once all has died away the engine goes idle and
// then closes the output; the next sound opens it again.
TEST_F(MediaEngineTest, IdleEngineClosesTheOutputAndReopensForTheNextSound) {
    MediaEngine engine;
    if (!engine.hasOutput()) GTEST_SKIP() << "no audio output";
    engine.setIdleCloseSeconds(1);
    engine.setFileName(MediaKind::WaveAudio,
                       file(QStringLiteral("hit.wav"), wav({sine(200, 0.3, 22050, 0.3)}, 22050, 16)));
    ASSERT_TRUE(engine.command(MediaKind::WaveAudio, kOpen));
    engine.setWait(MediaKind::WaveAudio, true);
    ASSERT_TRUE(engine.command(MediaKind::WaveAudio, kPlay));
    EXPECT_FALSE(engine.isPlaying(MediaKind::WaveAudio));
    EXPECT_GE(engine.lastStartLatency(), 0.0);

    for (int i = 0; i < 500 && engine.outputOpen(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(engine.isIdle());
    ASSERT_FALSE(engine.outputOpen());

    ASSERT_TRUE(engine.command(MediaKind::WaveAudio, kClose)); // closing needs no output
    EXPECT_FALSE(engine.outputOpen());
    ASSERT_TRUE(engine.waitUntilLoaded());
    engine.setFileName(MediaKind::Sequencer, file(QStringLiteral("again.mid"), oneNoteSmf(60, 0.3)));
    ASSERT_TRUE(engine.command(MediaKind::Sequencer, kOpen));
    engine.setWait(MediaKind::Sequencer, true);
    ASSERT_TRUE(engine.command(MediaKind::Sequencer, kPlay));
    EXPECT_TRUE(engine.outputOpen());
    EXPECT_FALSE(engine.isPlaying(MediaKind::Sequencer));
    EXPECT_GE(engine.lastStartLatency(), 0.0);
}

// An output that cannot be opened at start (a busy device, a headset not plugged in yet) is tried
// again by each sound, so the program is not silent for the rest of the session. SDL's disk
// driver stands in for the device: it cannot open while its file's folder is missing.
TEST_F(MediaEngineTest, OutputThatFailsAtStartIsOpenedByALaterSound) {
    struct ScopedEnv {
        const char* name;
        QByteArray old;
        ScopedEnv(const char* n, const QByteArray& value) : name(n), old(qgetenv(n)) { qputenv(n, value); }
        ~ScopedEnv() { qputenv(name, old); }
    };
    const QString folder = dir.filePath(QStringLiteral("later"));
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv target("SDL_DISKAUDIOFILE", QFile::encodeName(folder + QStringLiteral("/out.raw")));
    MediaEngine engine;
    EXPECT_FALSE(engine.outputOpen());
    EXPECT_FALSE(engine.hasOutput());
    engine.setFileName(MediaKind::WaveAudio,
                       file(QStringLiteral("hit.wav"), wav({sine(200, 0.2, 22050, 0.3)}, 22050, 16)));
    ASSERT_TRUE(engine.command(MediaKind::WaveAudio, kOpen));
    EXPECT_FALSE(engine.command(MediaKind::WaveAudio, kPlay));

    ASSERT_TRUE(QDir().mkpath(folder));
    engine.setWait(MediaKind::WaveAudio, true);
    EXPECT_TRUE(engine.command(MediaKind::WaveAudio, kPlay));
    EXPECT_TRUE(engine.hasOutput());
    EXPECT_FALSE(engine.isPlaying(MediaKind::WaveAudio));
    // The sound really went to the output: the driver wrote samples to its file.
    EXPECT_GT(QFileInfo(folder + QStringLiteral("/out.raw")).size(), 0);
}
