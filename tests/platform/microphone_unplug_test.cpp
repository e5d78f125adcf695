#include "platform/microphone.h"
#include "support/pulse_server.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tonmarra;

// A capture device that goes away while the microphone listens (here the sound server it came
// through is killed): the microphone stops listening, says so, and can be tried again.
TEST(MicrophoneUnplugged, TheMicrophoneStopsAndSaysSo) {
    test::PulseServer server;
    if (!server.ok()) GTEST_SKIP() << server.why().toStdString();
    Microphone microphone;
    microphone.setListening(true);
    ASSERT_TRUE(microphone.isListening()) << microphone.status().toStdString();
    QTest::qWait(300);

    server.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !microphone.isListening(); }, 5000));
    EXPECT_EQ(microphone.status(), QStringLiteral("The microphone was unplugged."));
    EXPECT_EQ(microphone.levelDb(), -120.f);

    microphone.setListening(true);
    EXPECT_FALSE(microphone.isListening());
    EXPECT_TRUE(microphone.status().startsWith(QStringLiteral("The microphone could not be opened (")))
        << microphone.status().toStdString();
}
