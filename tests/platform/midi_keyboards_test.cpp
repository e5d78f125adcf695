#include "platform/midi_keyboards.h"
#include "support/jack_server.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tonmarra;
using tonmarra::test::JackServer;

namespace {

using Bytes = std::vector<unsigned char>;

class MidiKeyboardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.ok()) GTEST_SKIP() << qPrintable(server.why());
    }
    // Waits until the keyboards have delivered `count` notes in all.
    std::vector<PlayedNote> collect(QSignalSpy& spy, int count) {
        for (int i = 0; i < 40 && spy.count() < count; ++i)
            spy.wait(50);
        std::vector<PlayedNote> notes;
        for (const QList<QVariant>& args : spy)
            notes.push_back(args.at(0).value<PlayedNote>());
        return notes;
    }
    // JACK makes a new connection live a little later: probe notes (key 0) go until one arrives.
    static bool connected(RtMidiOut& out, MidiKeyboards& keys) {
        QSignalSpy spy(&keys, &NoteInput::played);
        for (int i = 0; i < 100 && spy.isEmpty(); ++i) {
            Bytes probe{0x90, 0, 1};
            out.sendMessage(&probe);
            spy.wait(50);
        }
        QTest::qWait(200); // probes still on their way arrive now
        return !spy.isEmpty();
    }
    bool listensTo(const MidiKeyboards& keys, const QString& port) {
        return keys.openPorts().contains(QStringLiteral("JACK: ") + port);
    }
    JackServer server;
};

struct KeyOnOff {
    int key;
    bool on;
    bool operator==(const KeyOnOff&) const = default;
};
std::vector<KeyOnOff> keysOf(const std::vector<PlayedNote>& notes) {
    std::vector<KeyOnOff> out;
    for (const PlayedNote& n : notes)
        out.push_back({n.key, n.on});
    return out;
}

} // namespace

TEST_F(MidiKeyboardsTest, NotesFromARealPortArriveOnTheGuiThread) {
    auto out = JackServer::openOutput(QStringLiteral("keyboard-fixture"));
    ASSERT_TRUE(out);
    MidiKeyboards keys;
    keys.scan();
    ASSERT_TRUE(listensTo(keys, QStringLiteral("keyboard-fixture:keys"))) << keys.openPorts().join(u',').toStdString();
    // Our own port is not listened to.
    for (const QString& port : keys.openPorts())
        EXPECT_FALSE(port.contains(MidiKeyboards::kClientName)) << port.toStdString();

    ASSERT_TRUE(connected(*out, keys));
    QThread* gui = QThread::currentThread();
    QThread* deliveredOn = nullptr;
    QObject::connect(&keys, &NoteInput::played, &keys, [&] { deliveredOn = QThread::currentThread(); });
    QSignalSpy spy(&keys, &NoteInput::played);
    const std::vector<Bytes> messages = {
        {0xF6},                  // tune request: ends the probes' running status
        {0x42, 0x17},            // junk: data with no status before it
        {0xF2, 0x10, 0x20},      // song position
        {0x90, 60, 100},         // note-on
        {64, 90},                // running status: another note-on
        {0xF8},                  // clock
        {0xF0, 0x7E, 0x7F, 0xF7}, // system exclusive
        {0xFE},                  // active sensing
        {0x9A, 67, 80},          // another channel
        {0x80, 60, 0},           // note-off
        {0x90, 64, 0},           // velocity 0: note-off
        {0xB0, 7, 100},          // a controller
    };
    for (const Bytes& m : messages) {
        Bytes copy = m;
        out->sendMessage(&copy);
    }
    const std::vector<PlayedNote> notes = collect(spy, 5);
    EXPECT_EQ(keysOf(notes),
              (std::vector<KeyOnOff>{{60, true}, {64, true}, {67, true}, {60, false}, {64, false}}));
    EXPECT_EQ(deliveredOn, gui);
}

TEST_F(MidiKeyboardsTest, KeyboardPluggedInIsFoundAndOneUnpluggedIsLetGo) {
    MidiKeyboards keys;
    EXPECT_EQ(keys.status(), QStringLiteral("No MIDI keyboard found."));
    auto out = JackServer::openOutput(QStringLiteral("late-keyboard"));
    ASSERT_TRUE(out);
    // The scan timer finds it by itself.
    for (int i = 0; i < 60 && !listensTo(keys, QStringLiteral("late-keyboard:keys")); ++i)
        QTest::qWait(50);
    ASSERT_TRUE(listensTo(keys, QStringLiteral("late-keyboard:keys")));

    QSignalSpy status(&keys, &NoteInput::statusChanged);
    out.reset();
    for (int i = 0; i < 60 && !keys.openPorts().isEmpty(); ++i)
        QTest::qWait(50);
    EXPECT_TRUE(keys.openPorts().isEmpty());
    EXPECT_GE(status.count(), 1);
    EXPECT_EQ(keys.status(), QStringLiteral("The MIDI keyboard was unplugged."));

    // Plugged in again, it plays again.
    out = JackServer::openOutput(QStringLiteral("late-keyboard"));
    ASSERT_TRUE(out);
    keys.scan();
    ASSERT_TRUE(connected(*out, keys));
    QSignalSpy spy(&keys, &NoteInput::played);
    Bytes on{0x90, 72, 50};
    out->sendMessage(&on);
    EXPECT_EQ(keysOf(collect(spy, 1)), (std::vector<KeyOnOff>{{72, true}}));
}
