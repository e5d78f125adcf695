// Time from a MIDI note-on sent by a real port to the sight-reading drill's judgement of it, and to
// the first sample of its echo. The note's own receipt stamp splits the first figure into the
// JACK transport (up to a period) and the program's part, from RtMidi's callback to the judgement. A JACK server with the dummy driver carries the notes; the echo
// is rendered by the synthesizer on SDL's dummy audio driver, in real time. Needs jackd.
#include "bench_support.h"
#include "drills/sr_treble.h"
#include "platform/clock.h"
#include "platform/media_engine.h"
#include "platform/midi_keyboards.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/app_state.h"

#include <rtmidi/RtMidi.h>

#include <QApplication>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace tonmarra;
using namespace tonmarra::bench;

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    const QByteArray server = "tonmarra-bench-" + QByteArray::number(QCoreApplication::applicationPid());
    qputenv("JACK_DEFAULT_SERVER", server);
    qputenv("JACK_NO_START_SERVER", "1");
    QApplication app(argc, argv);
    // The JACK period: MIDI crosses the server once per period.
    const QString period = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("128");
    QProcess jackd;
    jackd.start(QStringLiteral("jackd"), {QStringLiteral("-n"), QString::fromLatin1(server), QStringLiteral("-r"),
                                          QStringLiteral("-d"), QStringLiteral("dummy"), QStringLiteral("-p"),
                                          period});
    if (!jackd.waitForStarted(5000)) {
        std::printf("jackd cannot be started; nothing measured\n");
        return 1;
    }
    std::unique_ptr<RtMidiOut> out;
    for (int i = 0; i < 100 && !out; ++i) {
        QThread::msleep(50);
        static bool failed;
        failed = false;
        auto o = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "bench-keyboard");
        o->setErrorCallback([](RtMidiError::Type, const std::string&, void*) { failed = true; }, nullptr);
        o->openVirtualPort("keys");
        if (!failed) out = std::move(o);
    }
    if (!out) {
        std::printf("no JACK server came up; nothing measured\n");
        return 1;
    }

    paths::setDataDir(QStringLiteral(TONMARRA_DATA_DIR_BUILD));
    MediaEngine engine;
    engine.waitUntilLoaded();
    setMediaDevice(&engine);
    BenchShell shell;
    setShell(&shell);
    // The drill's own pauses (a row's end, the blinks) are not latency: they cost nothing here.
    InstantClock clock;
    setClock(&clock);
    appState().sound_on = false;
    appState().closing_all = true;
    tonmarra::random().seed(1);

    MidiKeyboards keyboards;
    playedNotes().attach(&keyboards);
    auto* w = new SRTreble();
    w->tag = kTrebleTag;
    w->showForm();
    shell.activateChild(w);
    QApplication::processEvents();

    // Judged: the drill's own handler runs first (judging the note, drawing the next one); this one
    // sees the counters it changed.
    std::chrono::steady_clock::time_point sent;
    std::vector<double> judged, inside, echo;
    bool waiting = false;
    QObject::connect(&playedNotes(), &PlayedNotes::noteOn, [&](const PlayedNote& note) {
        if (waiting) {
            judged.push_back(msSince(sent));
            inside.push_back((steadyNowNs() - note.timeNs) / 1e6);
        }
        waiting = false;
    });
    // Note-ons that reached the program at all: the JACK dummy driver loses about one in a hundred
    // between two plain RtMidi ports too, before any of our code sees it.
    int arrived = 0;
    QObject::connect(&keyboards, &NoteInput::played, [&](const PlayedNote& note) { arrived += note.on; });
    // Let the connection go live, then play the asked notes.
    for (int i = 0; i < 40; ++i) {
        QThread::msleep(25);
        QApplication::processEvents();
    }
    for (int n = 0; n < 200; ++n) {
        std::vector<unsigned char> on{0x90, static_cast<unsigned char>(midiOfKeyIndex(w->session.key)), 90};
        const double before = engine.lastStartLatency();
        waiting = true;
        sent = std::chrono::steady_clock::now();
        out->sendMessage(&on);
        while (waiting && msSince(sent) < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // The echo is queued just before the drill judges; the engine times it from there to its
        // first audible sample.
        const double atJudged = judged.empty() ? 0 : judged.back();
        while ((engine.lastStartLatency() < 0 || engine.lastStartLatency() == before) && msSince(sent) < 300)
            QThread::msleep(1);
        if (engine.lastStartLatency() >= 0 && engine.lastStartLatency() != before)
            echo.push_back(atJudged + 1000 * engine.lastStartLatency());
        if (qEnvironmentVariableIsSet("BENCH_EACH"))
            std::printf("%3d: key %d, %s\n", n, on[1],
                        waiting ? "not judged" : qPrintable(QString::number(judged.back(), 'f', 3) + " ms"));
        std::vector<unsigned char> off{0x80, on[1], 0};
        out->sendMessage(&off);
        QThread::msleep(20);
        QApplication::processEvents();
    }
    std::printf("played notes: %d of 200 reached the program, %zu judged (JACK dummy driver, period %s)\n",
                arrived, judged.size(), qPrintable(period));
    std::printf("note-on sent -> answer judged: median %.3f ms, p90 %.3f ms, max %.3f ms\n",
                percentile(judged, 0.5), percentile(judged, 0.9), percentile(judged, 1.0));
    std::printf("received by RtMidi -> answer judged: median %.3f ms, p90 %.3f ms, max %.3f ms\n",
                percentile(inside, 0.5), percentile(inside, 0.9), percentile(inside, 1.0));
    std::printf("note-on sent -> first echo sample rendered (upper bound): median %.3f ms, p90 %.3f ms\n",
                percentile(echo, 0.5), percentile(echo, 0.9));
    w->unloadForm();
    setShell(nullptr);
    setClock(nullptr);
    setMediaDevice(nullptr);
    jackd.terminate();
    jackd.waitForFinished(3000);
    return 0;
}
