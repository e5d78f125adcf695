#include "platform/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tonmarra {

namespace {

// An effect longer than this is surely not one of ours; refusing it keeps memory bounded.
constexpr double kMaxSeconds = 600;

std::uint32_t le32(const std::uint8_t* p) {
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}
std::uint16_t le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

std::nullopt_t fail(QString* error, const char* why) {
    if (error) *error = QString::fromLatin1(why);
    return std::nullopt;
}

float decodeSample(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
    case 8:
        return (int(p[0]) - 128) / 128.0f;
    case 16:
        return std::int16_t(le16(p)) / 32768.0f;
    case 24: {
        std::int32_t v = (std::int32_t(p[2]) << 24) | (std::int32_t(p[1]) << 16) | (std::int32_t(p[0]) << 8);
        return float(v / 2147483648.0);
    }
    default:
        return float(std::int32_t(le32(p)) / 2147483648.0);
    }
}

} // namespace

std::optional<WaveClip> parseWaveFile(std::span<const std::uint8_t> bytes, int outputRate, QString* error) {
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    if (outputRate <= 0) return fail(error, "bad output rate");
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail(error, "not a WAV file");

    const std::uint8_t* fmt = nullptr;
    std::size_t fmtLen = 0;
    const std::uint8_t* pcm = nullptr;
    std::size_t pcmLen = 0;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const std::uint32_t len = le32(data + pos + 4);
        const std::size_t avail = std::min<std::size_t>(len, size - pos - 8);
        if (std::memcmp(data + pos, "fmt ", 4) == 0) {
            fmt = data + pos + 8;
            fmtLen = avail;
        } else if (std::memcmp(data + pos, "data", 4) == 0) {
            pcm = data + pos + 8;
            pcmLen = avail; // a header that promises more than the file holds plays what is there
        }
        if (avail < len) break;
        pos += 8 + std::size_t(len) + (len & 1);
    }
    if (!fmt || fmtLen < 16) return fail(error, "WAV file without a format chunk");
    if (!pcm) return fail(error, "WAV file without sound data");

    std::uint16_t format = le16(fmt);
    const int channels = le16(fmt + 2);
    const std::uint32_t rate = le32(fmt + 4);
    const int bits = le16(fmt + 14);
    if (format == 0xFFFE && fmtLen >= 26) format = le16(fmt + 24); // extensible: the sub-format
    const bool isFloat = format == 3;
    if (!(format == 1 || (isFloat && bits == 32))) return fail(error, "WAV encoding not supported");
    if (!isFloat && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fail(error, "WAV sample size not supported");
    if (channels < 1 || rate < 1000 || rate > 384000) return fail(error, "WAV format not supported");

    const std::size_t bytesPerSample = std::size_t(bits) / 8;
    const std::size_t frameBytes = bytesPerSample * std::size_t(channels);
    const std::size_t inFrames = pcmLen / frameBytes;
    if (double(inFrames) / rate > kMaxSeconds) return fail(error, "WAV file too long");

    std::vector<float> left(inFrames), right(inFrames);
    for (std::size_t i = 0; i < inFrames; ++i) {
        const std::uint8_t* f = pcm + i * frameBytes;
        left[i] = decodeSample(f, bits, isFloat);
        right[i] = channels > 1 ? decodeSample(f + bytesPerSample, bits, isFloat) : left[i];
    }

    WaveClip clip;
    clip.sampleRate = outputRate;
    if (inFrames == 0) return clip;
    const double step = double(rate) / outputRate;
    clip.frames = static_cast<std::uint64_t>(std::floor((inFrames - 1) / step)) + 1;
    clip.samples.resize(clip.frames * 2);
    // Linear interpolation: the effects are short and band-limited enough for it.
    for (std::uint64_t o = 0; o < clip.frames; ++o) {
        const double x = o * step;
        const std::size_t i = static_cast<std::size_t>(x);
        const float t = float(x - i);
        const std::size_t j = std::min(i + 1, inFrames - 1);
        clip.samples[2 * o] = left[i] + (left[j] - left[i]) * t;
        clip.samples[2 * o + 1] = right[i] + (right[j] - right[i]) * t;
    }
    return clip;
}

} // namespace tonmarra
