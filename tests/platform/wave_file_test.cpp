#include "platform/wave_file.h"
#include "sound_test_util.h"

#include <gtest/gtest.h>

using namespace tonmarra;
using namespace tonmarra::soundtest;

namespace {
std::optional<WaveClip> parse(const QByteArray& bytes, int rate, QString* error = nullptr) {
    return parseWaveFile(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()),
        rate, error);
}
std::vector<float> channel(const WaveClip& clip, int c) {
    std::vector<float> out;
    for (std::uint64_t i = 0; i < clip.frames; ++i)
        out.push_back(clip.samples[2 * i + c]);
    return out;
}
} // namespace

struct WaveCase {
    int bits, channels, rate;
};

class WaveFormats : public ::testing::TestWithParam<WaveCase> {};

// Whatever the file's format, the clip has the same length in seconds, the same pitch and the
// right level on each side at the output rate.
TEST_P(WaveFormats, DecodeAndResampleKeepPitchLengthAndLevel) {
    const WaveCase c = GetParam();
    std::vector<std::vector<float>> data{sine(440, 0.25, c.rate, 0.5)};
    if (c.channels == 2) data.push_back(sine(440, 0.25, c.rate, 0.25));
    const auto clip = parse(wav(data, c.rate, c.bits), 44100);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(double(clip->frames), 0.25 * 44100, 44100 / double(c.rate) + 1);
    ASSERT_EQ(clip->samples.size(), clip->frames * 2);
    const std::vector<float> left = channel(*clip, 0), right = channel(*clip, 1);
    EXPECT_NEAR(fundamentalHz(left, 44100), 440, 440 * 0.01);
    EXPECT_NEAR(peak(left), 0.5, 0.03);
    EXPECT_NEAR(peak(right), c.channels == 2 ? 0.25 : 0.5, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Formats, WaveFormats,
                         ::testing::Values(WaveCase{8, 1, 11025}, WaveCase{8, 2, 22050},
                                           WaveCase{16, 1, 22050}, WaveCase{16, 2, 44100},
                                           WaveCase{16, 1, 48000}));

TEST(WaveFile, EightBitSamplesAreUnsigned) {
    const auto clip = parse(wav({std::vector<float>(100, 0.5f)}, 44100, 8), 44100);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->samples[10], 0.5f, 0.01f);
}

TEST(WaveFile, DataChunkLongerThanTheFilePlaysWhatIsThere) {
    QByteArray bytes = wav({sine(440, 0.1, 44100)}, 44100, 16);
    bytes.chop(2000);
    const auto clip = parse(bytes, 44100);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames, 4410u - 1000u);
}

TEST(WaveFile, RefusesWhatItCannotPlay) {
    QByteArray adpcm = wav({sine(440, 0.1, 22050)}, 22050, 16);
    adpcm[20] = 2; // format tag: MS ADPCM
    const QByteArray cases[] = {QByteArray(), QByteArray("RIFF\4\0\0\0WAVE", 12), oneNoteSmf(60, 0.5), adpcm};
    for (const QByteArray& bytes : cases) {
        QString error;
        EXPECT_FALSE(parse(bytes, 44100, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}
