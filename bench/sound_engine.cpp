// The sound engine's costs: SoundFont load time and memory, the delay from "play" to the first
// audible sample, the CPU an idle engine takes, and how fast the synthesizer renders.
// Run: build/bench/bench_sound_engine   (SDL_AUDIODRIVER chooses the output; dummy if none opens)
#include "platform/media_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace tonmarra;
using Clock = std::chrono::steady_clock;

namespace {

double rssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// A format-0 file: one note of `quarters` quarter notes at 120 per minute, on `program`.
QByteArray oneNote(int note, int program, int quarters) {
    const int ticks = 96 * quarters;
    QByteArray t;
    t.append("\x00\xC0", 2).append(char(program));
    t.append("\x00\x90", 2).append(char(note)).append(char(100));
    t.append(char(0x80 | (ticks >> 7)))
        .append(char(ticks & 0x7F))
        .append("\x80", 1)
        .append(char(note))
        .append('\0');
    t.append("\x00\xFF\x2F\x00", 4);
    QByteArray b("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
    b.append("MTrk")
        .append(char(0))
        .append(char(0))
        .append(char(t.size() >> 8))
        .append(char(t.size() & 0xFF));
    return b + t;
}

QByteArray clickWav() {
    QByteArray data;
    for (int i = 0; i < 2205; ++i) {
        const short v = short((i % 50 < 25 ? 8000 : -8000) * (1.0 - i / 2205.0));
        data.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    }
    auto le = [](QByteArray& b, unsigned v, int n) {
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    QByteArray b("RIFF");
    le(b, 36 + data.size(), 4);
    b.append("WAVEfmt ");
    le(b, 16, 4);
    le(b, 1, 2);
    le(b, 1, 2);
    le(b, 22050, 4);
    le(b, 44100, 4);
    le(b, 2, 2);
    le(b, 16, 2);
    b.append("data");
    le(b, data.size(), 4);
    return b + data;
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

struct Spread {
    double median, worst;
};
Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

// Time from each "play" to the first audible sample the output stream received.
Spread startLatency(MediaEngine& engine, MediaKind kind, const QString& path, int runs) {
    std::vector<double> all;
    for (int i = 0; i < runs; ++i) {
        engine.command(kind, QStringLiteral("Close"));
        engine.setFileName(kind, path);
        engine.command(kind, QStringLiteral("Open"));
        engine.command(kind, QStringLiteral("play"));
        const Clock::time_point start = Clock::now();
        while (engine.lastStartLatency() < 0 && since(start) < 2)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        all.push_back(engine.lastStartLatency() * 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    engine.command(kind, QStringLiteral("Close"));
    return spread(all);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString soundFont = MediaEngine::findSoundFont();
    if (soundFont.isEmpty()) {
        std::printf("no General MIDI SoundFont installed; nothing to measure\n");
        return 1;
    }
    std::printf("SoundFont: %s\n", qPrintable(soundFont));
    QTemporaryDir dir;

    // ---- SoundFont load, offline so that no audio device is counted ----
    {
        const double rssBefore = rssMb();
        const double cpuBefore = cpuSeconds();
        const Clock::time_point t = Clock::now();
        MediaEngine engine(MediaEngine::Output::Offline);
        engine.waitUntilLoaded();
        const double loadSeconds = since(t);
        const double loadCpu = cpuSeconds() - cpuBefore;
        const double rssAfter = rssMb();
        // CPU time too: on a busy machine the wall time mostly measures waiting for a core.
        std::printf("SoundFont load:          %.3f s   (target < 0.2 s; %.3f s of CPU)\n", loadSeconds,
                    loadCpu);
        std::printf("memory added by load:    %.1f MB  (target < 60 MB; RSS %.1f -> %.1f MB)\n",
                    rssAfter - rssBefore, rssBefore, rssAfter);

        // Rendering speed: a piano note per half second for 20 seconds, offline.
        const QString path = dir.filePath(QStringLiteral("speed.mid"));
        write(path, oneNote(60, 0, 80));
        engine.setFileName(MediaKind::Sequencer, path);
        engine.command(MediaKind::Sequencer, QStringLiteral("Open"));
        engine.command(MediaKind::Sequencer, QStringLiteral("play"));
        std::vector<float> buffer(512);
        const double cpu0 = cpuSeconds();
        const int blocks = 20 * engine.sampleRate() / 256;
        for (int i = 0; i < blocks; ++i)
            engine.renderOffline(buffer.data(), 256);
        const double cpu = cpuSeconds() - cpu0;
        std::printf("render speed:            %.0fx real time (%.2f %% of a core while a note sounds)\n",
                    20 / cpu, cpu / 20 * 100);
    }

    // ---- the real output stream ----
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    auto engine = std::make_unique<MediaEngine>();
    if (!engine->hasOutput()) {
        std::printf("no audio output with SDL_AUDIODRIVER=%s; using the dummy driver\n",
                    driver ? driver : "(unset)");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine = std::make_unique<MediaEngine>();
        driver = "dummy";
    }
    if (!engine->hasOutput()) {
        std::printf("no audio output at all; latency and idle CPU not measured\n");
        return 1;
    }
    std::printf("audio driver:            %s, %d Hz, 256-frame buffer (%.1f ms)\n",
                driver ? driver : "(SDL default)", engine->sampleRate(), 256000.0 / engine->sampleRate());
    engine->waitUntilLoaded();

    const QString note = dir.filePath(QStringLiteral("note.mid"));
    write(note, oneNote(60, 0, 1));
    const QString click = dir.filePath(QStringLiteral("click.wav"));
    write(click, clickWav());
    const Spread midi = startLatency(*engine, MediaKind::Sequencer, note, 20);
    const Spread wave = startLatency(*engine, MediaKind::WaveAudio, click, 20);
    std::printf("play -> first sound MIDI: median %.2f ms, worst %.2f ms (target < 15 ms)\n", midi.median,
                midi.worst);
    std::printf("play -> first sound WAV:  median %.2f ms, worst %.2f ms\n", wave.median, wave.worst);

    // ---- waiting play: how late it returns after the file's own length ----
    {
        write(note, oneNote(60, 0, 1)); // 0.5 s
        engine->setFileName(MediaKind::Sequencer, note);
        engine->command(MediaKind::Sequencer, QStringLiteral("Open"));
        engine->setWait(MediaKind::Sequencer, true);
        const double cpu0 = cpuSeconds();
        const Clock::time_point t = Clock::now();
        engine->command(MediaKind::Sequencer, QStringLiteral("play"));
        std::printf("waiting play of 0.500 s:  returned after %.3f s, %.1f ms CPU meanwhile\n", since(t),
                    (cpuSeconds() - cpu0) * 1000);
    }

    // ---- idle: first with the output still open, then closed ----
    auto idleCpu = [](double seconds) {
        const double cpu0 = cpuSeconds();
        const Clock::time_point t = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return (cpuSeconds() - cpu0) / since(t) * 100;
    };
    Clock::time_point wait = Clock::now();
    while (!engine->isIdle() && since(wait) < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::printf("engine idle after:       %.2f s (release and reverb tails, then rendering stops)\n",
                since(wait));
    std::printf("idle CPU, output open:   %.3f %% of a core\n", idleCpu(2));
    wait = Clock::now();
    while (engine->outputOpen() && since(wait) < 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::printf("output closed after:     %.2f s more of silence (it closes after 10 s idle)\n", since(wait));
    std::printf("idle CPU, output closed: %.3f %% of a core (target < 0.5 %%)\n", idleCpu(5));

    // The first sound after a long silence opens the output again.
    std::vector<double> cold;
    engine->setIdleCloseSeconds(1);
    for (int i = 0; i < 3; ++i) {
        wait = Clock::now();
        while (engine->outputOpen() && since(wait) < 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cold.push_back(startLatency(*engine, MediaKind::Sequencer, note, 1).median);
    }
    const Spread c = spread(cold);
    std::printf("play -> first sound after the output closed: median %.2f ms, worst %.2f ms\n", c.median,
                c.worst);
    return 0;
}
