// The three WAV effects: "uhuh.wav" (a wrong answer), "car.wav" (the Drive game's engine) and
// "hit.wav" (a bump). Synthesized from simple models so they are small, reproducible and free of
// clicks: every sound starts and ends with a smooth fade.
#include "generator.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.4; // about as loud as the music the synthesizer plays

using Samples = std::vector<double>;

// A fixed-seed generator so every build writes the same bytes.
class Noise {
public:
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state_ >> 11) / double(1ULL << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state_ = 0x746f6e6d61727261ULL;
};

// Two-pole resonator (constant peak gain), the building block of the vowel's formants.
class Resonator {
public:
    Resonator(double hz, double bandwidth) {
        const double r = std::exp(-kPi * bandwidth / kRate);
        a1_ = 2 * r * std::cos(2 * kPi * hz / kRate);
        a2_ = -r * r;
        gain_ = 1 - r;
    }
    double process(double x) {
        const double y = gain_ * x + a1_ * y1_ + a2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double a1_, a2_, gain_, y1_ = 0, y2_ = 0;
};

class OnePoleLowPass {
public:
    explicit OnePoleLowPass(double hz) : a_(std::exp(-2 * kPi * hz / kRate)) {}
    double process(double x) { return y_ = (1 - a_) * x + a_ * y_; }

private:
    double a_, y_ = 0;
};

// Raised-cosine fade in over `in` seconds and out over `out` seconds, between start and end.
double fade(double t, double start, double end, double in, double out) {
    if (t <= start || t >= end) return 0;
    double g = 1;
    if (t < start + in) g *= 0.5 - 0.5 * std::cos(kPi * (t - start) / in);
    if (t > end - out) g *= 0.5 - 0.5 * std::cos(kPi * (end - t) / out);
    return g;
}

void normalise(Samples& s) {
    double peak = 0;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    if (peak > 0)
        for (double& v : s)
            v *= kPeak / peak;
}

bool writeWav(const QString& path, const Samples& samples) {
    auto le = [](QByteArray& b, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    QByteArray data;
    for (double v : samples)
        le(data, std::uint32_t(std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))), 2);
    QByteArray b("RIFF");
    le(b, std::uint32_t(36 + data.size()), 4);
    b.append("WAVEfmt ");
    le(b, 16, 4);
    le(b, 1, 2); // PCM
    le(b, 1, 2); // mono
    le(b, kRate, 4);
    le(b, kRate * 2, 4);
    le(b, 2, 2);
    le(b, 16, 2);
    b.append("data");
    le(b, std::uint32_t(data.size()), 4);
    b.append(data);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(b);
    return f.commit();
}

// "Uh-uh": two short syllables of the vowel in "but", the second lower and falling, the way one
// says no. A glottal pulse train shaped by three formants.
Samples uhuh() {
    struct Syllable {
        double start, end, pitchFrom, pitchTo;
    };
    const Syllable syllables[] = {{0.02, 0.21, 230, 215}, {0.29, 0.52, 190, 150}};
    const double length = 0.56;
    Samples out(std::size_t(length * kRate));
    Resonator f1(640, 90), f2(1190, 110), f3(2390, 160);
    Noise breath;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double source = 0;
        for (const Syllable& s : syllables) {
            const double env = fade(t, s.start, s.end, 0.025, 0.06);
            if (env == 0) continue;
            const double pitch = s.pitchFrom + (s.pitchTo - s.pitchFrom) * (t - s.start) / (s.end - s.start);
            phase += pitch / kRate;
            phase -= std::floor(phase);
            // A glottal pulse: a smooth rise and a quick close, rich in harmonics like a voice.
            const double pulse = phase < 0.6 ? 0.5 - 0.5 * std::cos(kPi * phase / 0.6)
                                             : 0.5 + 0.5 * std::cos(kPi * (phase - 0.6) / 0.4);
            source += env * (pulse - 0.5 + 0.03 * breath.next());
        }
        out[i] = f1.process(source) * 1.0 + f2.process(source) * 0.5 + f3.process(source) * 0.2;
    }
    normalise(out);
    return out;
}

// An engine revving up and settling: firing pulses at a rising rate, a rumble of harmonics and
// some filtered exhaust noise.
Samples car() {
    const double length = 1.6;
    Samples out(std::size_t(length * kRate));
    Noise noise;
    OnePoleLowPass exhaust(500), body(900);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Firing rate: idle, a rev to about double, then easing back a little.
        const double rev = std::exp(-std::pow((t - 0.7) / 0.35, 2));
        const double firing = 38 + 40 * rev + 6 * t;
        phase += firing / kRate;
        const double p = phase - std::floor(phase);
        double tone = 0;
        for (int h = 1; h <= 8; ++h)
            tone += std::sin(2 * kPi * h * phase) / (h * 1.3);
        const double thump = std::exp(-p * 9); // each cylinder's firing
        const double rough = exhaust.process(noise.next()) * 3.0;
        const double level = 0.6 + 0.4 * rev;
        out[i] =
            body.process((0.5 * tone + 0.8 * rough) * (0.35 + thump)) * level * fade(t, 0, length, 0.08, 0.3);
    }
    // The exhaust noise is spiky; a gentle saturation makes the engine full rather than thin.
    normalise(out);
    for (double& v : out)
        v = std::tanh(3 * v);
    normalise(out);
    return out;
}

// A thud: a low body whose pitch drops as it dies away, started by a short muffled knock.
Samples hit() {
    const double length = 0.3;
    Samples out(std::size_t(length * kRate));
    Noise noise;
    OnePoleLowPass knock(1200);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double pitch = 55 + 75 * std::exp(-t / 0.04);
        phase += pitch / kRate;
        const double bodyPart = std::sin(2 * kPi * phase) * std::exp(-t / 0.07);
        const double knockPart = knock.process(noise.next()) * std::exp(-t / 0.012) * 2.5;
        out[i] = (bodyPart + knockPart) * fade(t, 0, length, 0.005, 0.08);
    }
    normalise(out);
    return out;
}

} // namespace

static RegisterGenerator reg("effects", [](const QString& dataDir) {
    const QDir dir(dataDir);
    return writeWav(dir.filePath(QStringLiteral("uhuh.wav")), uhuh()) &&
           writeWav(dir.filePath(QStringLiteral("car.wav")), car()) &&
           writeWav(dir.filePath(QStringLiteral("hit.wav")), hit());
}, false);
