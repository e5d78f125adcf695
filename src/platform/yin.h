#pragma once
// YIN's pitch estimate of one window of sound: the cumulative mean normalised difference
// function, computed through one FFT each way, its first clear dip and a parabola through it.
#include "platform/fft.h"

#include <complex>
#include <vector>

namespace tonmarra {

struct PitchEstimate {
    float midi = 0;       // fractional MIDI note number; 0 when no dip was found
    float confidence = 0; // 1 minus the normalised difference at the chosen lag
};

class Yin {
public:
    // `window` samples a power of two; lags cover the pitches from `lowestHz` (at most a period
    // of half the window) up to `highestHz`.
    Yin(int window, int sampleRate, float lowestHz, float highestHz);
    int window() const { return window_; }
    PitchEstimate estimate(const float* samples);
    // The normalised difference of the last estimate, by lag (for the tests).
    const std::vector<float>& difference() const { return cmnd_; }

private:
    int window_;
    int sampleRate_;
    int minLag_;
    int maxLag_;
    Fft fft_;
    std::vector<std::complex<float>> spectrum_;
    std::vector<double> energy_; // running sums of the squared samples
    std::vector<float> cmnd_;
};

} // namespace tonmarra
