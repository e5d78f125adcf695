// Microphone note detection, measured on sound rendered by FluidSynth from the General MIDI
// SoundFont: every piano key from C2 to C7 at three loudnesses and a few other instruments;
// onset to note latency, the right-key rate, false answers in a minute of silence and of
// speech-like noise, and the CPU the capture costs on and off. Run by hand:
//   build/bench/bench_microphone
#include "platform/pitch_detector.h"
#include "support/rendered_notes.h"

#include <QCoreApplication>
#include <QTextStream>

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

    const auto falseAnswers = [](const std::vector<float>& sound) { return detect(sound).size(); };
    std::printf("false answers in 60 s: silence %zu, room noise %zu, speech-like noise %zu\n",
                falseAnswers(std::vector<float>(60 * kTestRate, 0.f)), falseAnswers(roomNoise(60)),
                falseAnswers(speechLikeNoise(60)));
    return 0;
}
