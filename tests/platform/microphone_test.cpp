#include "platform/microphone.h"
#include "support/disk_microphone.h"
#include "support/recording_media_device.h"
#include "support/rendered_notes.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace tonmarra;
using tonmarra::test::DiskMicrophone;
using tonmarra::test::InstalledRecordingMediaDevice;
using tonmarra::test::ScopedEnv;
using tonmarra::test::kTestRate;
using tonmarra::test::renderNotes;
using tonmarra::test::TestNote;

// Real capture through SDL on its own thread: the notes of the file reach the hub on the GUI
// thread, in order, each once, and are never echoed through the synthesizer.
TEST(Microphone, NotesCapturedFromTheDeviceReachTheHubOnTheGuiThread) {
    const std::vector<TestNote> notes = {
        {48, 90, 0, 0.3, 0.5}, {67, 90, 0, 1.3, 0.5}, {84, 90, 0, 2.3, 0.5}, {57, 100, 53, 3.3, 0.6}};
    const std::vector<float> sound = renderNotes(notes, 4.5);
    ASSERT_FALSE(sound.empty());
    DiskMicrophone disk(sound);
    InstalledRecordingMediaDevice media;

    Microphone microphone;
    playedNotes().attach(&microphone);
    std::vector<int> keys;
    bool onGuiThread = true;
    QObject::connect(&playedNotes(), &PlayedNotes::noteOn, &microphone, [&](const PlayedNote& note) {
        keys.push_back(note.key);
        onGuiThread &= QThread::currentThread() == qApp->thread();
    });
    float loudest = -120.f;
    microphone.setListening(true);
    ASSERT_TRUE(microphone.isListening()) << microphone.status().toStdString();
    EXPECT_EQ(microphone.status(), QStringLiteral("Listening to the microphone."));
    QTRY_LOOP_IMPL(((loudest = std::max(loudest, microphone.levelDb())), keys.size() >= 4), 20000, 5);
    QTest::qWait(300); // nothing more comes
    EXPECT_EQ(keys, (std::vector<int>{48, 67, 84, 57}));
    EXPECT_TRUE(onGuiThread);
    EXPECT_GT(loudest, PitchDetector::kGateDb);
    ASSERT_TRUE(microphone.lastNote().has_value());
    EXPECT_EQ(microphone.lastNote()->key, 57);
    EXPECT_TRUE(media.liveNotes().empty());

    microphone.setListening(false);
    EXPECT_FALSE(microphone.isListening());
    EXPECT_EQ(microphone.levelDb(), -120.f);
    EXPECT_EQ(microphone.status(), QStringLiteral("The microphone is off."));
}

// A device that cannot open leaves the microphone off with a status that says so, and trying
// again, or another device, still works.
TEST(Microphone, ACaptureDeviceThatCannotOpenGivesAStatus) {
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv in("SDL_DISKAUDIOFILEIN", "/nonexistent/folder/capture.raw");
        Microphone microphone;
        QSignalSpy changed(&microphone, &NoteInput::statusChanged);
        for (const QString& device : {QString(), QStringLiteral("No Such Microphone")}) {
            microphone.setListening(true, device);
            EXPECT_FALSE(microphone.isListening());
            EXPECT_TRUE(microphone.status().startsWith(QStringLiteral("The microphone could not be opened (")))
                << microphone.status().toStdString();
            EXPECT_EQ(microphone.levelDb(), -120.f);
        }
        EXPECT_GE(changed.count(), 2);
    }
    DiskMicrophone disk(std::vector<float>(kTestRate, 0.f));
    Microphone microphone;
    microphone.setListening(true);
    EXPECT_TRUE(microphone.isListening()) << microphone.status().toStdString();
}

// Silence and noise from a real device answer nothing, and a burst of broken samples and a
// clipping signal do not stop the capture: the note after them is heard.
TEST(Microphone, NoiseAndBrokenSamplesFromTheDeviceAnswerNothingAndHarmNothing) {
    std::vector<float> sound = test::speechLikeNoise(2.0);
    const std::vector<float> silence(kTestRate / 2, 0.f);
    sound.insert(sound.end(), silence.begin(), silence.end());
    for (int i = 0; i < kTestRate / 4; ++i)
        sound.push_back(i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                   : (i % 3 == 1 ? std::numeric_limits<float>::infinity() : 1e-40f));
    sound.insert(sound.end(), silence.begin(), silence.end());
    std::vector<float> note = renderNotes({{64, 127, 0, 0.1, 0.6}}, 1.5);
    ASSERT_FALSE(note.empty());
    for (float& x : note)
        x = std::clamp(x * 100.f, -1.f, 1.f);
    sound.insert(sound.end(), note.begin(), note.end());
    DiskMicrophone disk(sound);

    Microphone microphone;
    QSignalSpy heard(&microphone, &Microphone::noteHeard);
    microphone.setListening(true);
    ASSERT_TRUE(microphone.isListening());
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.count() >= 1; }, 20000));
    QTest::qWait(300);
    ASSERT_EQ(heard.count(), 1);
    EXPECT_EQ(heard.front().front().value<DetectedNote>().key, 64);
}
