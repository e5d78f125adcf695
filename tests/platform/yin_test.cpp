#include "platform/yin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace tonmarra;

namespace {

constexpr int kRate = 44100;
constexpr int kWindow = 2048;

double hzOf(double key) {
    return 440.0 * std::pow(2.0, (key - 69.0) / 12.0);
}

std::vector<float> sound(const std::function<double(double)>& wave) {
    std::vector<float> x(kWindow);
    for (int i = 0; i < kWindow; ++i)
        x[std::size_t(i)] = float(wave(double(i) / kRate));
    return x;
}

using Harmonics = std::vector<std::pair<int, double>>;

double partials(double t, double hz, const Harmonics& harmonics) {
    double v = 0;
    for (auto [n, amplitude] : harmonics)
        v += amplitude * std::sin(2.0 * M_PI * hz * n * t + n);
    return 0.3 * v;
}

} // namespace

TEST(Yin, ReadsThePeriodNotAMultipleOrAFractionOfIt) {
    struct Case {
        const char* what;
        double key;
        std::function<double(double)> wave;
    };
    const auto tone = [](double key, Harmonics harmonics) {
        return [key, harmonics](double t) { return partials(t, hzOf(key), harmonics); };
    };
    const std::vector<Case> cases = {
        {"sine F1", 29, tone(29, {{1, 1}})},
        {"sine A4", 69, tone(69, {{1, 1}})},
        {"sine C8", 108, tone(108, {{1, 1}})},
        {"rich C2", 36,
         tone(36, {{1, 1}, {2, 0.8}, {3, 0.6}, {4, 0.5}, {5, 0.4}, {6, 0.3}, {7, 0.3}, {9, 0.2}})},
        {"a quarter tone sharp of G#5", 80.5, tone(80.5, {{1, 1}, {2, 0.3}})},
        // The deepest dip is at two periods; the period itself dips nearly as deep.
        {"faint sub-octave under G#5", 80,
         [](double t) {
             return partials(t, hzOf(80), {{1, 1}, {2, 0.3}}) + 0.06 * std::sin(2.0 * M_PI * hzOf(68) * t);
         }},
        {"fundamental missing, C4", 60, tone(60, {{2, 1}, {3, 1}, {4, 0.7}, {5, 0.5}})},
        {"strong second harmonic, E2", 40, tone(40, {{1, 0.3}, {2, 1}, {3, 0.4}})},
    };
    Yin yin(kWindow, kRate, float(hzOf(27.5)), float(hzOf(108.5)));
    for (const Case& c : cases) {
        const std::vector<float> x = sound(c.wave);
        const PitchEstimate e = yin.estimate(x.data());
        EXPECT_NEAR(e.midi, c.key, 0.05) << c.what;
        EXPECT_GT(e.confidence, 0.9f) << c.what;
    }
}

TEST(Yin, PitchesOutsideTheRangeAndNoiseGiveNoSureEstimate) {
    Yin yin(kWindow, kRate, float(hzOf(27.5)), float(hzOf(108.5)));
    // A click every six samples: 7350 Hz, far above the highest key.
    std::vector<float> clicks(kWindow, 0.f);
    for (std::size_t i = 0; i < clicks.size(); i += 6)
        clicks[i] = 1.f;
    EXPECT_LT(yin.estimate(clicks.data()).confidence, 0.5f);
    const std::vector<float> silence(kWindow, 0.f);
    EXPECT_EQ(yin.estimate(silence.data()).confidence, 0.f);
    std::vector<float> noise(kWindow);
    unsigned seed = 1;
    for (float& v : noise) {
        seed = seed * 1664525u + 1013904223u;
        v = float(seed >> 8) / float(1u << 24) - 0.5f;
    }
    EXPECT_LT(yin.estimate(noise.data()).confidence, 0.8f);
}
