#pragma once
// Real instrument sound for the microphone tests and bench: notes written to a small MIDI file
// and rendered by the fluidsynth command from the General MIDI SoundFont the program plays with.
#include "platform/media_engine.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace tonmarra::test {

struct TestNote {
    int key = 60;
    int velocity = 90;
    int program = 0; // General MIDI, from 0 (0 piano, 24 guitar, 40 violin, 53 voice, 73 recorder)
    double startS = 0;
    double lengthS = 0.5;
};

inline constexpr int kTestRate = 44100;

// Mono float samples at kTestRate; empty (with `error` set) when fluidsynth cannot render.
inline std::vector<float> renderNotes(const std::vector<TestNote>& notes, double totalS,
                                      QString* error = nullptr) {
    struct Event {
        std::int64_t tick;
        int order; // note-offs before note-ons at the same tick
        QByteArray bytes;
    };
    // 480 ticks a beat at 120 beats a minute: 960 ticks a second.
    const auto tick = [](double s) { return std::int64_t(std::llround(s * 960.0)); };
    const auto bytes = [](std::initializer_list<int> values) {
        QByteArray b;
        for (int v : values)
            b += char(v);
        return b;
    };
    std::map<int, int> channelOf;
    std::vector<Event> events;
    for (const TestNote& n : notes) {
        if (!channelOf.count(n.program)) {
            int ch = int(channelOf.size());
            if (ch >= 9) ++ch; // channel 10 is percussion
            channelOf[n.program] = ch;
            events.push_back({0, 0, bytes({0xC0 | ch, n.program})});
        }
        const int ch = channelOf[n.program];
        events.push_back({tick(n.startS), 2, bytes({0x90 | ch, n.key, n.velocity})});
        events.push_back({tick(n.startS + n.lengthS), 1, bytes({0x80 | ch, n.key, 0})});
    }
    events.push_back({tick(totalS), 3, QByteArray("\xFF\x2F\x00", 3)});
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    QByteArray track;
    std::int64_t last = 0;
    for (const Event& e : events) {
        std::uint32_t delta = std::uint32_t(e.tick - last);
        last = e.tick;
        QByteArray vlq(1, char(delta & 0x7F));
        while (delta >>= 7)
            vlq.prepend(char(0x80 | (delta & 0x7F)));
        track += vlq + e.bytes;
    }
    const auto be32 = [&](std::uint32_t v) {
        return bytes({int(v >> 24), int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v & 0xFF)});
    };
    QByteArray smf = QByteArray("MThd", 4) + be32(6) + QByteArray("\0\0\0\1\1\xE0", 6) +
                     QByteArray("MTrk", 4) + be32(std::uint32_t(track.size())) + track;

    QTemporaryDir dir;
    const QString mid = dir.filePath(QStringLiteral("notes.mid"));
    const QString raw = dir.filePath(QStringLiteral("notes.raw"));
    QFile out(mid);
    if (!out.open(QIODevice::WriteOnly) || out.write(smf) != smf.size()) {
        if (error) *error = QStringLiteral("cannot write ") + mid;
        return {};
    }
    out.close();
    QProcess fluid;
    fluid.start(QStringLiteral("fluidsynth"),
                {QStringLiteral("-niq"), QStringLiteral("-r"), QString::number(kTestRate), QStringLiteral("-g"),
                 QStringLiteral("0.6"), QStringLiteral("-O"), QStringLiteral("float"), QStringLiteral("-T"),
                 QStringLiteral("raw"), QStringLiteral("-F"), raw, MediaEngine::findSoundFont(), mid});
    if (!fluid.waitForFinished(120000) || fluid.exitCode() != 0) {
        if (error) *error = QStringLiteral("fluidsynth failed: ") + QString::fromLocal8Bit(fluid.readAllStandardError());
        return {};
    }
    QFile in(raw);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("fluidsynth wrote nothing");
        return {};
    }
    const QByteArray samples = in.readAll();
    std::vector<float> stereo(std::size_t(samples.size()) / sizeof(float));
    std::memcpy(stereo.data(), samples.constData(), stereo.size() * sizeof(float));
    std::vector<float> mono(stereo.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
    mono.resize(std::size_t(totalS * kTestRate), 0.f);
    return mono;
}

// Noise shaped like speech: a band of noise (about 200 Hz to 3 kHz) that comes and goes in
// syllables of a fifth of a second, with pauses between words, peaking near `peakDb`.
inline std::vector<float> speechLikeNoise(double seconds, float peakDb = -12.f, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::normal_distribution<float> white(0.f, 1.f);
    std::uniform_real_distribution<float> uniform(0.f, 1.f);
    const std::size_t n = std::size_t(seconds * kTestRate);
    std::vector<float> out(n);
    float low = 0, high = 0, envelope = 0, target = 0;
    const float peak = std::pow(10.f, peakDb / 20.f);
    const std::size_t syllable = kTestRate / 5;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % syllable == 0) target = uniform(random) < 0.7f ? (0.3f + 0.7f * uniform(random)) : 0.f;
        envelope += (target - envelope) * 0.002f;
        const float w = white(random);
        high += (w - high) * 0.35f;   // low-pass near 3 kHz
        low += (high - low) * 0.03f;  // the part below about 200 Hz, taken away
        out[i] = std::clamp((high - low) * envelope * peak, -1.f, 1.f);
    }
    return out;
}

// Steady hiss of a quiet room and its electronics.
inline std::vector<float> roomNoise(double seconds, float rmsDb = -60.f, unsigned seed = 11) {
    std::mt19937 random(seed);
    std::normal_distribution<float> white(0.f, std::pow(10.f, rmsDb / 20.f));
    std::vector<float> out(std::size_t(seconds * kTestRate));
    for (float& x : out)
        x = white(random);
    return out;
}

} // namespace tonmarra::test
