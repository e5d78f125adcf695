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
#include <atomic>
#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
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

// What one play cost: the time from "play" to the first audible sample the engine handed to the
// output (waiting for this play's own figure, never the previous one's), how long the caller was
// held by "Open" and "play" together, and, when a monitor listens, when the sound server had it.
struct Play {
    double startMs = -1, blockedMs = 0, serverMs = -1;
};

// Listens to the sound server's monitor of the default sink through parec, so the time a sample
// reaches the server is seen from outside the program. Only with the pulseaudio driver.
class ServerMonitor {
public:
    ServerMonitor() {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        if (!driver || std::string(driver) != "pulseaudio") return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            execlp("parec", "parec", "-d", "@DEFAULT_MONITOR@", "--raw", "--format=float32le",
                   "--channels=1", "--rate=44100", "--latency-msec=2", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        fd_ = fds[0];
        reader_ = std::thread([this] {
            float block[64];
            for (;;) {
                const ssize_t got = read(fd_, block, sizeof block);
                if (got <= 0) break;
                const std::int64_t t = Clock::now().time_since_epoch().count();
                for (ssize_t i = 0; i < got / ssize_t(sizeof(float)); ++i)
                    if (std::fabs(block[i]) > 1e-4f) {
                        if (t - lastAudible_.load() > kGapNs) firstAudible_.store(t);
                        lastAudible_.store(t);
                        break;
                    }
            }
        });
        // The monitor stream's own start-up (latency settling) must not be counted.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    ~ServerMonitor() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) close(fd_);
    }
    bool active() const { return fd_ >= 0; }
    // Until the server has been silent for a while, so that the next audible block is a new sound.
    void waitForSilence() const {
        const Clock::time_point start = Clock::now();
        while (since(start) < 5 &&
               Clock::now().time_since_epoch().count() - lastAudible_.load() < 2 * kGapNs)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The first audible block the server delivered at or after `since`, in ms after it.
    double firstAudibleAfter(Clock::time_point from, double waitSeconds) const {
        const std::int64_t fromNs = from.time_since_epoch().count();
        const Clock::time_point start = Clock::now();
        while (since(start) < waitSeconds) {
            const std::int64_t t = firstAudible_.load();
            if (t >= fromNs) return (t - fromNs) / 1e6;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return -1;
    }

private:
    static constexpr std::int64_t kGapNs = 50'000'000;
    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::atomic<std::int64_t> lastAudible_{0};
    std::atomic<std::int64_t> firstAudible_{0};
};

ServerMonitor* monitor = nullptr;

Play playOnce(MediaEngine& engine, MediaKind kind, const QString& path, bool quietFirst = true) {
    Play p;
    engine.command(kind, QStringLiteral("Close"));
    if (quietFirst && monitor && monitor->active()) monitor->waitForSilence();
    engine.setFileName(kind, path);
    const Clock::time_point t0 = Clock::now();
    engine.command(kind, QStringLiteral("Open"));
    engine.command(kind, QStringLiteral("play"));
    p.blockedMs = since(t0) * 1000;
    while (engine.lastStartLatency() < 0 && since(t0) < 3)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    p.startMs = engine.lastStartLatency() * 1000;
    if (monitor && monitor->active()) p.serverMs = monitor->firstAudibleAfter(t0, 3);
    return p;
}

struct Series {
    std::vector<double> start, blocked, server;
    void add(const Play& p) {
        start.push_back(p.startMs);
        blocked.push_back(p.blockedMs);
        if (p.serverMs >= 0) server.push_back(p.serverMs);
    }
    void print(const char* what) const {
        const Spread s = spread(start), b = spread(blocked);
        std::printf("%-44s start median %6.2f ms, worst %6.2f ms; caller held median %5.2f ms, worst %5.2f ms",
                    what, s.median, s.worst, b.median, b.worst);
        if (!server.empty()) {
            const Spread v = spread(server);
            std::printf("; at the server median %6.2f ms, worst %6.2f ms", v.median, v.worst);
        }
        std::printf("  (%zu plays)\n", start.size());
        if (std::getenv("BENCH_EACH")) {
            for (std::size_t i = 0; i < start.size(); ++i)
                std::printf("    %7.2f ms, held %5.2f ms, server %7.2f ms\n", start[i], blocked[i],
                            i < server.size() ? server[i] : -1.0);
        }
    }
};

Series startLatency(MediaEngine& engine, MediaKind kind, const QString& path, int runs) {
    Series all;
    for (int i = 0; i < runs; ++i) {
        all.add(playOnce(engine, kind, path));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    engine.command(kind, QStringLiteral("Close"));
    return all;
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
    auto server = std::make_unique<ServerMonitor>();
    monitor = server.get();
    if (server->active()) std::printf("listening at the sound server's monitor of the default sink\n");

    const QString note = dir.filePath(QStringLiteral("note.mid"));
    write(note, oneNote(60, 0, 1));
    const QString click = dir.filePath(QStringLiteral("click.wav"));
    write(click, clickWav());

    // The first sound of a freshly started engine: at once (it waits for the SoundFont), and
    // once the SoundFont is in.
    {
        engine.reset();
        Series atOnce, loaded;
        for (int i = 0; i < 5; ++i) {
            {
                if (monitor && monitor->active()) monitor->waitForSilence();
                MediaEngine fresh;
                atOnce.add(playOnce(fresh, MediaKind::Sequencer, note, false));
            }
            MediaEngine fresh;
            fresh.waitUntilLoaded();
            loaded.add(playOnce(fresh, MediaKind::Sequencer, note));
        }
        atOnce.print("first MIDI sound, played as the engine starts:");
        loaded.print("first MIDI sound after start, SoundFont in:");
        engine = std::make_unique<MediaEngine>();
        engine->waitUntilLoaded();
    }
    startLatency(*engine, MediaKind::Sequencer, note, 20).print("MIDI, output open:");
    startLatency(*engine, MediaKind::WaveAudio, click, 20).print("WAV, output open:");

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
    // The monitor's reader would be counted as the program's own CPU.
    monitor = nullptr;
    server.reset();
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
    Series cold;
    server = std::make_unique<ServerMonitor>();
    monitor = server.get();
    engine->setIdleCloseSeconds(1);
    for (int i = 0; i < 5; ++i) {
        wait = Clock::now();
        while (engine->outputOpen() && since(wait) < 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cold.add(playOnce(*engine, MediaKind::Sequencer, note));
        engine->command(MediaKind::Sequencer, QStringLiteral("Close"));
    }
    cold.print("MIDI, after the output closed:");
    return 0;
}
