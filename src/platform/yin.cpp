#include "platform/yin.h"

#include <algorithm>
#include <cmath>

namespace tonmarra {

namespace {
// A dip at a whole fraction of the deepest one's lag is the period when it comes this close to
// the deepest, or is this low anyway.
constexpr float kMargin = 0.1f;
constexpr float kThreshold = 0.1f;
// How far from the exact fraction such a dip may lie: an inharmonic low string's period wanders.
constexpr double kFractionSpread = 0.04;
} // namespace

Yin::Yin(int window, int sampleRate, float lowestHz, float highestHz)
    : window_(window), sampleRate_(sampleRate), fft_(window), spectrum_(std::size_t(window)),
      energy_(std::size_t(window) + 1), cmnd_(std::size_t(window / 2)) {
    maxLag_ = std::min(window / 2 - 2, int(std::ceil(sampleRate / lowestHz)));
    minLag_ = std::max(2, int(std::floor(sampleRate / highestHz)));
}

PitchEstimate Yin::estimate(const float* x) {
    const int half = window_ / 2;
    // r(lag) = sum over the first half of x[j] x[j + lag], as the cross-correlation of the first
    // half with the whole window: both go through one FFT, packed as real and imaginary parts.
    for (int j = 0; j < window_; ++j)
        spectrum_[std::size_t(j)] = {j < half ? x[j] : 0.f, x[j]};
    fft_.forward(spectrum_.data());
    std::vector<std::complex<float>>& s = spectrum_;
    const auto n = std::size_t(window_);
    // Unpack both spectra from each pair of mirrored bins and form conj(A) B in place.
    for (std::size_t k = 0; k <= n / 2; ++k) {
        const std::size_t m = (n - k) % n;
        const std::complex<float> z = s[k], zm = std::conj(s[m]);
        const std::complex<float> a = 0.5f * (z + zm);
        const std::complex<float> bk = std::complex<float>(0.f, -0.5f) * (z - zm);
        const std::complex<float> c = std::conj(a) * bk;
        s[k] = c;
        s[m] = std::conj(c); // r is real: its spectrum mirrors
    }
    fft_.inverse(s.data());

    energy_[0] = 0;
    for (int j = 0; j < window_; ++j)
        energy_[std::size_t(j) + 1] = energy_[std::size_t(j)] + double(x[j]) * x[j];
    const double e0 = energy_[std::size_t(half)];
    cmnd_[0] = 1.f;
    double sum = 0;
    for (int lag = 1; lag <= maxLag_ + 1; ++lag) {
        const double r = double(s[std::size_t(lag)].real()) / window_;
        const double eLag = energy_[std::size_t(lag + half)] - energy_[std::size_t(lag)];
        const double d = std::max(0.0, e0 + eLag - 2.0 * r);
        sum += d;
        cmnd_[std::size_t(lag)] = sum > 0 ? float(d * lag / sum) : 1.f;
    }

    const auto dipAt = [this](int lag) {
        return cmnd_[std::size_t(lag)] <= cmnd_[std::size_t(lag - 1)] &&
               cmnd_[std::size_t(lag)] < cmnd_[std::size_t(lag + 1)];
    };
    int lag = 0;
    for (int l = minLag_; l <= maxLag_; ++l)
        if (dipAt(l) && (lag == 0 || cmnd_[std::size_t(l)] < cmnd_[std::size_t(lag)])) lag = l;
    if (lag == 0) return {};
    // The deepest dip may be a multiple of the period (a breathy attack, a strong sub-octave):
    // the shortest whole fraction of it that dips nearly as deep is the period.
    const float accept = std::max(kThreshold, cmnd_[std::size_t(lag)] + kMargin);
    const int deepest = lag;
    for (int parts = deepest / 2; parts >= 2; --parts) {
        const double guess = double(deepest) / parts;
        const int from = std::max(2, int(std::floor(guess * (1 - kFractionSpread))));
        const int to = std::min(maxLag_, int(std::ceil(guess * (1 + kFractionSpread))));
        int found = 0;
        for (int l = from; l <= to; ++l)
            if (dipAt(l) && cmnd_[std::size_t(l)] <= accept &&
                (found == 0 || cmnd_[std::size_t(l)] < cmnd_[std::size_t(found)]))
                found = l;
        if (found) {
            lag = found;
            break;
        }
    }
    if (lag < minLag_) return {}; // a pitch above the highest key

    const float before = cmnd_[std::size_t(lag - 1)], at = cmnd_[std::size_t(lag)],
                after = cmnd_[std::size_t(lag + 1)];
    const float curve = before - 2.f * at + after;
    const float shift = curve > 0 ? std::clamp(0.5f * (before - after) / curve, -0.5f, 0.5f) : 0.f;
    const double period = lag + shift;
    const double hz = sampleRate_ / period;
    return {float(69.0 + 12.0 * std::log2(hz / 440.0)), std::clamp(1.f - at, 0.f, 1.f)};
}

} // namespace tonmarra
