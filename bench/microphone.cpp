// Microphone note detection, measured on sound rendered by FluidSynth from the General MIDI
// SoundFont: every piano key from C2 to C7 at three loudnesses and a few other instruments;
// onset to note latency, the right-key rate, false answers in a minute of silence and of
// speech-like noise, and the CPU the capture costs on and off. Run by hand:
//   build/bench/bench_microphone
#include "platform/microphone.h"
#include "platform/pitch_detector.h"
#include "support/rendered_notes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace tonmarra;
using namespace tonmarra::test;

namespace {

struct Score {
    int notes = 0;
    int right = 0;
    int wrong = 0;
    int missed = 0;
    int extra = 0;
    std::vector<double> latencyMs;
};

constexpr double kSpacingS = 1.0;
constexpr double kLengthS = 0.6;

std::vector<TestNote> spaced(std::vector<std::pair<int, int>> keysAndVelocities, int program) {
    std::vector<TestNote> notes;
    double t = 0.5;
    for (auto [key, velocity] : keysAndVelocities) {
        notes.push_back({key, velocity, program, t, kLengthS});
        t += kSpacingS;
    }
    return notes;
}

std::vector<DetectedNote> detect(const std::vector<float>& sound) {
    PitchDetector detector(kTestRate);
    std::vector<DetectedNote> found;
    for (std::size_t at = 0; at < sound.size(); at += 512)
        detector.feed(sound.data() + at, std::min<std::size_t>(512, sound.size() - at), found);
    std::erase_if(found, [](const DetectedNote& n) { return !n.on; });
    return found;
}

// Each note is answered by the first note detected from its start until the next note starts;
// any further note in that span is an extra (false) answer.
Score score(const std::vector<TestNote>& notes, const std::vector<DetectedNote>& found, bool verbose) {
    Score s;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const auto from = std::int64_t(notes[i].startS * kTestRate);
        const auto to = i + 1 < notes.size() ? std::int64_t(notes[i + 1].startS * kTestRate) : INT64_MAX;
        std::vector<DetectedNote> in;
        for (const DetectedNote& d : found)
            if (d.atSample >= from && d.atSample < to) in.push_back(d);
        ++s.notes;
        if (in.empty()) {
            ++s.missed;
            if (verbose) std::printf("  missed key %d vel %d prog %d\n", notes[i].key, notes[i].velocity, notes[i].program);
            continue;
        }
        if (in.front().key == notes[i].key) {
            ++s.right;
            s.latencyMs.push_back(1000.0 * double(in.front().atSample - from) / kTestRate);
        } else {
            ++s.wrong;
            if (verbose)
                std::printf("  key %d vel %d prog %d heard as %d\n", notes[i].key, notes[i].velocity,
                            notes[i].program, in.front().key);
        }
        s.extra += int(in.size()) - 1;
        if (verbose && in.size() > 1) {
            std::printf("  key %d vel %d prog %d answered by", notes[i].key, notes[i].velocity, notes[i].program);
            for (const DetectedNote& d : in)
                std::printf(" %d@%.0fms", d.key, 1000.0 * double(d.atSample - from) / kTestRate);
            std::printf("\n");
        }
    }
    return s;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Share of one core the whole process uses while the event loop runs for `seconds`.
double cpuShare(double seconds) {
    QElapsedTimer wall;
    wall.start();
    const double before = cpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (cpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool verbose = app.arguments().contains(QStringLiteral("-v"));

    std::vector<std::pair<int, int>> piano;
    for (int velocity : {40, 80, 120})
        for (int key = 36; key <= 96; ++key)
            piano.emplace_back(key, velocity);
    struct Set {
        const char* name;
        std::vector<TestNote> notes;
    };
    const auto range = [](int from, int to, int step, int velocity) {
        std::vector<std::pair<int, int>> keys;
        for (int k = from; k <= to; k += step)
            keys.emplace_back(k, velocity);
        return keys;
    };
    std::vector<Set> sets = {
        {"piano C2..C7 x3", spaced(piano, 0)},
        {"nylon guitar E2..E5", spaced(range(40, 76, 2, 100), 24)},
        {"violin G3..C7", spaced(range(55, 96, 2, 100), 40)},
        {"voice C3..C5", spaced(range(48, 72, 1, 100), 53)},
        {"recorder C5..C7", spaced(range(72, 96, 1, 100), 73)},
        {"flute C4..C7", spaced(range(60, 96, 2, 100), 73 - 1)},
    };

    Score all;
    for (const Set& set : sets) {
        QString error;
        const double total = set.notes.back().startS + kSpacingS + 0.5;
        const std::vector<float> sound = renderNotes(set.notes, total, &error);
        if (sound.empty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const Score s = score(set.notes, detect(sound), verbose);
        std::printf("%-22s notes %4d right %4d wrong %3d missed %3d extra %3d  latency median %.1f ms\n",
                    set.name, s.notes, s.right, s.wrong, s.missed, s.extra, median(s.latencyMs));
        all.notes += s.notes;
        all.right += s.right;
        all.wrong += s.wrong;
        all.missed += s.missed;
        all.extra += s.extra;
        all.latencyMs.insert(all.latencyMs.end(), s.latencyMs.begin(), s.latencyMs.end());
    }
    std::printf("all: %.1f %% right (%d of %d), %d extra answers, onset->note median %.1f ms\n",
                100.0 * all.right / all.notes, all.right, all.notes, all.extra, median(all.latencyMs));

    {
        const std::vector<float> hiss = roomNoise(60, -40.f);
        const double before = cpuSeconds();
        detect(hiss);
        std::printf("analysis alone: %.2f %% of one core\n", 100.0 * (cpuSeconds() - before) / 60.0);
    }
    const auto falseAnswers = [](const std::vector<float>& sound) { return detect(sound).size(); };
    std::printf("false answers in 60 s: silence %zu, room noise %zu, speech-like noise %zu\n",
                falseAnswers(std::vector<float>(60 * kTestRate, 0.f)), falseAnswers(roomNoise(60)),
                falseAnswers(speechLikeNoise(60)));

    // Through real SDL capture, its disk driver reading a file at the device's pace: each run
    // opens the device on a third of a second of silence and one key, and times the key's note
    // on the GUI thread from its start. The driver's pace drifts a little late, so this is an
    // upper bound.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("capture.raw"));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(file));
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(dir.filePath(QStringLiteral("out.raw"))));
    const auto writeCapture = [&file](const std::vector<float>& sound) {
        QFile raw(file);
        if (!raw.open(QIODevice::WriteOnly)) return false;
        raw.write(reinterpret_cast<const char*>(sound.data()), qint64(sound.size() * sizeof(float)));
        return true;
    };
    Microphone microphone;
    std::vector<double> captureLatencyMs;
    int rightKeys = 0;
    const std::vector<int> keys = {36, 43, 48, 55, 60, 67, 72, 79, 84, 91, 96};
    for (int key : keys) {
        if (!writeCapture(renderNotes({{key, 90, 0, 1.0 / 3.0, 0.5}}, 1.5))) return 1;
        QElapsedTimer listening;
        QEventLoop loop;
        std::optional<DetectedNote> heardNote;
        double heardMs = 0;
        QMetaObject::Connection c = QObject::connect(&microphone, &Microphone::noteHeard, [&](const DetectedNote& n) {
            if (heardNote) return;
            heardNote = n;
            heardMs = double(listening.nsecsElapsed()) / 1e6;
            loop.quit();
        });
        listening.start();
        microphone.setListening(true);
        if (!microphone.isListening()) {
            std::fprintf(stderr, "%s\n", qPrintable(microphone.status()));
            return 1;
        }
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        microphone.setListening(false);
        QObject::disconnect(c);
        if (heardNote) {
            rightKeys += heardNote->key == key;
            captureLatencyMs.push_back(heardMs - 1000.0 / 3.0);
        }
    }
    std::printf("through SDL capture (%d-sample buffers): onset -> note on the GUI thread median %.1f ms, "
                "%d of %zu keys right\n",
                Microphone::kBufferSamples, median(captureLatencyMs), rightKeys, keys.size());

    // CPU: the microphone off, then on and capturing in real time a stretch of piano notes.
    std::vector<TestNote> tune;
    for (int i = 0; i < 20; ++i)
        tune.push_back({48 + (i * 5) % 36, 90, 0, 0.5 * i, 0.4});
    if (!writeCapture(renderNotes(tune, 12.0))) return 1;
    int heard = 0;
    QObject::connect(&microphone, &Microphone::noteHeard, [&heard] { ++heard; });
    const double off = cpuShare(10.0);
    microphone.setListening(true);
    const double on = cpuShare(10.0);
    microphone.setListening(false);
    std::printf("CPU, share of one core over 10 s: microphone off %.2f %%, on %.2f %% (%d notes heard)\n", off, on,
                heard);
    return 0;
}
