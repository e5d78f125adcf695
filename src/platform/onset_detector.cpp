#include "platform/onset_detector.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tonmarra {

namespace {
// An onset needs this share of the spectrum to be new...
constexpr float kMinFlux = 0.25f;
// ...and several times what the frames before brought (a vibrato or a beating note brings some
// every frame).
constexpr float kRise = 2.5f;
} // namespace

OnsetDetector::OnsetDetector(int frame)
    : frame_(frame), fft_(frame), taper_(std::size_t(frame)), spectrum_(std::size_t(frame)),
      previous_(std::size_t(frame / 2), 0.f) {
    for (int i = 0; i < frame; ++i)
        taper_[std::size_t(i)] = float(0.5 - 0.5 * std::cos(2.0 * M_PI * (i + 0.5) / frame));
}

bool OnsetDetector::onset(const float* x) {
    for (int i = 0; i < frame_; ++i)
        spectrum_[std::size_t(i)] = {x[i] * taper_[std::size_t(i)], 0.f};
    fft_.forward(spectrum_.data());
    double grown = 0, total = 0;
    for (std::size_t k = 1; k < previous_.size(); ++k) {
        const float m = std::abs(spectrum_[k]);
        grown += std::max(0.f, m - previous_[k]);
        total += m;
        previous_[k] = m;
    }
    flux_ = total > 0 ? float(grown / total) : 0.f;
    const float usual =
        std::accumulate(std::begin(recent_), std::end(recent_), 0.f) / float(std::size(recent_));
    recent_[index_++ % std::size(recent_)] = flux_;
    const bool above = flux_ >= kMinFlux && flux_ >= kRise * usual;
    // One onset per rise.
    const bool rising = above && !above_;
    above_ = above;
    return rising;
}

} // namespace tonmarra
