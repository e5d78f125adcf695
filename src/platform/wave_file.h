#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tonmarra {

// A WAV effect decoded and resampled to the output rate, ready to be mixed without further work.
struct WaveClip {
    std::vector<float> samples; // interleaved stereo, -1..1
    std::uint64_t frames = 0;
    int sampleRate = 0;
};

// PCM 8/16/24/32-bit and 32-bit float, mono or stereo (more channels: the first two), any rate.
// On failure returns nothing and says why in `error`.
std::optional<WaveClip> parseWaveFile(std::span<const std::uint8_t> bytes, int outputRate,
                                      QString* error = nullptr);

} // namespace tonmarra
