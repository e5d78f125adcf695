// The test reader for MIDI files must itself be right, or the tune checks prove nothing: these
// fixtures are built byte by byte.
#include "support/smf_reader.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tonmarra::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes header(int format, int tracks, int division) {
    Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0};
    out.push_back(static_cast<std::uint8_t>(format));
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(tracks));
    out.push_back(static_cast<std::uint8_t>(division >> 8));
    out.push_back(static_cast<std::uint8_t>(division & 0xFF));
    return out;
}

Bytes chunk(const char* tag, const Bytes& body) {
    Bytes out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    const auto n = body.size();
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(n >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes kEndOfTrack = {0xFF, 0x2F, 0x00};

TEST(TuneFileReaderTest, AppliesRunningStatusAndATempoChangeMidway) {
    // Division 96. Quarter = 0.5 s until tick 192, then 0.25 s.
    const Bytes track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // tempo 500000
                         0x00, 0x90, 60,   100,                    // C4 on
                         0x60, 64,   90,                           // +96, running status: E4 on
                         0x00, 60,   0,                            // running status, velocity 0: C4 off
                         0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, // +96 (tick 192): tempo 250000
                         0x60, 0x90, 67,   80,                     // +96 (tick 288): G4 on
                         0x60, 0x80, 67,   0,                      // +96 (tick 384): G4 off
                         0x00, 0xFF, 0x2F, 0x00};
    std::string error;
    const auto file = parseSmf(join({header(0, 1, 96), chunk("MTrk", track)}), &error);
    ASSERT_TRUE(file.has_value()) << error;
    ASSERT_EQ(file->tracks.size(), 1u);
    const auto& notes = file->tracks[0].noteOns;
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].key, 60);
    EXPECT_DOUBLE_EQ(notes[0].seconds, 0.0);
    EXPECT_EQ(notes[1].key, 64);
    EXPECT_EQ(notes[1].velocity, 90);
    EXPECT_DOUBLE_EQ(notes[1].seconds, 0.5);
    EXPECT_EQ(notes[2].key, 67);
    EXPECT_DOUBLE_EQ(notes[2].seconds, 1.25);
    EXPECT_EQ(file->tracks[0].noteOffs, 2);
    EXPECT_DOUBLE_EQ(file->lengthSeconds, 1.5);
}

TEST(TuneFileReaderTest, TempoTrackGovernsTheOtherTracksOfAFormat1File) {
    const Bytes tempoTrack = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, // 1 s per quarter
                              0x00, 0xFF, 0x2F, 0x00};
    const Bytes noteTrack = {0x83, 0x60, 0x91, 72,  64, // +480: C5 on, channel 2
                             0x83, 0x60, 0x81, 72,  0,  // +480: off
                             0x00, 0xFF, 0x2F, 0x00};
    const Bytes unknown = {1, 2, 3};
    const auto file = parseSmf(join(
        {header(1, 2, 480), chunk("MTrk", tempoTrack), chunk("XFIH", unknown), chunk("MTrk", noteTrack)}));
    ASSERT_TRUE(file.has_value());
    ASSERT_EQ(file->tracks.size(), 2u);
    const SmfTrack* melody = file->firstNoteTrack();
    ASSERT_EQ(melody, &file->tracks[1]);
    ASSERT_EQ(melody->noteOns.size(), 1u);
    EXPECT_EQ(melody->noteOns[0].channel, 1);
    EXPECT_DOUBLE_EQ(melody->noteOns[0].seconds, 1.0);
    EXPECT_DOUBLE_EQ(file->lengthSeconds, 2.0);
}

struct BrokenFile {
    const char* what;
    Bytes bytes;
};

class TuneFileReaderRejectsTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(TuneFileReaderRejectsTest, WithAReason) {
    std::string error;
    EXPECT_FALSE(parseSmf(GetParam().bytes, &error).has_value());
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Broken, TuneFileReaderRejectsTest,
    ::testing::Values(
        BrokenFile{"NotMidi", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}}, BrokenFile{"Empty", {}},
        BrokenFile{"TrackCut", join({header(0, 1, 96), Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 20, 0x00, 0x90}})},
        BrokenFile{"MissingTrack", header(1, 2, 96)},
        BrokenFile{"DataWithoutStatus",
                   join({header(0, 1, 96), chunk("MTrk", {0x00, 60, 100, 0x00, 0xFF, 0x2F, 0})})},
        BrokenFile{"NoEndOfTrack", join({header(0, 1, 96), chunk("MTrk", {0x00, 0x90, 60, 100})})},
        BrokenFile{"MetaCut", join({header(0, 1, 96), chunk("MTrk", {0x00, 0xFF, 0x51, 0x03, 0x07})})},
        BrokenFile{"Format2", join({header(2, 1, 96), chunk("MTrk", kEndOfTrack)})},
        BrokenFile{"ZeroDivision", join({header(0, 1, 0), chunk("MTrk", kEndOfTrack)})}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(TuneFileReaderTest, MissingFileIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(readSmf("/nonexistent/tonmarra/none.mid", &error).has_value());
    EXPECT_NE(error.find("none.mid"), std::string::npos);
}

} // namespace
} // namespace tonmarra::test
