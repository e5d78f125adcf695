#pragma once
// Tells when a new sound starts: spectral flux, the share of the newest frame's spectrum that
// has grown since the frame before, against what the last few frames brought.
#include "platform/fft.h"

#include <complex>
#include <vector>

namespace tonmarra {

class OnsetDetector {
public:
    explicit OnsetDetector(int frame);
    int frame() const { return frame_; }
    // The newest `frame` samples, one call a hop: true when a new sound starts in them.
    bool onset(const float* samples);
    float flux() const { return flux_; }

private:
    int frame_;
    Fft fft_;
    std::vector<float> taper_;
    std::vector<std::complex<float>> spectrum_;
    std::vector<float> previous_;
    float flux_ = 0;
    float recent_[6] = {};
    int index_ = 0;
    bool above_ = false;
};

} // namespace tonmarra
