// The shipped rhythm files and pictures: every pattern of both tables has its file, and the file
// sounds exactly the onsets its pattern writes; every picture the drill places has the size the
// drill places it by.
#include "drills/rhythm_patterns.h"
#include "platform/form.h"
#include "platform/paths.h"
#include "support/smf_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace tonmarra {
namespace {

using namespace rhythm;

// The rhythm files play 100 quarters a minute.
constexpr double kSecondsPerEighth = 0.3;

class RhythmFiles : public ::testing::TestWithParam<int> {};

TEST_P(RhythmFiles, EachFileSoundsItsPattern) {
    const int digit = GetParam();
    for (int n = 0; n < kPatternsPerTable; ++n) {
        const std::string name = rhythmFileName(digit, n).toStdString();
        SCOPED_TRACE(name);
        const auto path = std::filesystem::path(TONMARRA_TEST_DATA_DIR) / name;
        ASSERT_TRUE(std::filesystem::exists(path)) << path << " is not in the data folder";

        std::string error;
        const auto file = test::readSmf(path.string(), &error);
        ASSERT_TRUE(file.has_value()) << error;
        const test::SmfTrack* track = file->firstNoteTrack();
        ASSERT_NE(track, nullptr);

        const std::vector<int> want = onsetsInEighths(pattern(digit, n));
        ASSERT_EQ(track->noteOns.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(track->noteOns[i].seconds, want[i] * kSecondsPerEighth, 1e-6) << "note " << i;
            // One pitch throughout: the rhythm is all there is to hear.
            EXPECT_EQ(track->noteOns[i].key, track->noteOns[0].key);
        }
        EXPECT_EQ(track->noteOffs, int(want.size()));
        // The file lasts the whole pattern, the last note's value included.
        EXPECT_NEAR(file->lengthSeconds, lengthInEighths(pattern(digit, n)) * kSecondsPerEighth, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(BothTables, RhythmFiles, ::testing::Values(4, 3));

TEST(RhythmPictures, EachPictureHasTheSizeTheDrillPlacesItBy) {
    paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    struct Row {
        QString name;
        int width, height;
    };
    std::vector<Row> rows;
    for (int code = 0; code < 6; ++code)
        rows.push_back({notePictureName(code), kNoteWidthPx[std::size_t(code)], kPictureHeightPx});
    for (int t : {2, 3, 4, 6})
        rows.push_back({timeSigPictureName(t), kTimeSigWidthPx, kPictureHeightPx});
    rows.push_back({barLinePictureName(), kBarLineWidthPx, kPictureHeightPx});
    rows.push_back({barEndPictureName(), kBarEndWidthPx, kPictureHeightPx});
    rows.push_back({tickPictureName(), kTickSizePx, kTickSizePx});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const QImage image = loadPicture(row.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(row.width, row.height));
    }
    // The pictures differ from each other: a note of every code is its own drawing.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            EXPECT_NE(loadPicture(notePictureName(a)), loadPicture(notePictureName(b))) << a << " " << b;
    paths::setDataDir(QString());
}

} // namespace
} // namespace tonmarra
