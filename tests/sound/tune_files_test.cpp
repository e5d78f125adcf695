// The shipped tunes in the data folder: each one is a valid MIDI file of the intended length whose
// melody opens with the intended notes, and every tune the program plays by name is there.
#include "platform/paths.h"
#include "support/smf_reader.h"

#include <QString>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tonmarra::test {
namespace {

struct ShippedTune {
    std::string name; // file name in the data folder, as built
    double minSeconds;
    double maxSeconds;
    std::vector<int> firstNotes; // opening MIDI note numbers of the first track that has notes
};

// Failure messages name the file rather than dumping the row's bytes.
void PrintTo(const ShippedTune& tune, std::ostream* out) {
    *out << tune.name;
}

// Rows come from one file per kind of tune; the catalogue files appear as their pieces are added.
const std::vector<ShippedTune>& shippedTunes() {
    static const std::vector<ShippedTune> tunes = {
#if __has_include("tunes_catalogue_a.inc")
#include "tunes_catalogue_a.inc"
#endif
#if __has_include("tunes_catalogue_b.inc")
#include "tunes_catalogue_b.inc"
#endif
#include "tunes_flags.inc"
#include "tunes_short.inc"
    };
    return tunes;
}

std::filesystem::path dataFile(const std::string& name) {
    return std::filesystem::path(TONMARRA_TEST_DATA_DIR) / name;
}

std::string testName(const std::string& fileName) {
    std::string out;
    for (char c : fileName)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

class ShippedTuneTest : public ::testing::TestWithParam<ShippedTune> {};

TEST_P(ShippedTuneTest, ParsesWithExpectedLengthAndOpening) {
    const ShippedTune& tune = GetParam();
    const auto path = dataFile(tune.name);
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is not in the data folder";

    std::string error;
    const auto file = readSmf(path.string(), &error);
    ASSERT_TRUE(file.has_value()) << tune.name << ": " << error;
    EXPECT_GE(file->lengthSeconds, tune.minSeconds) << tune.name << " is too short";
    EXPECT_LE(file->lengthSeconds, tune.maxSeconds) << tune.name << " is too long";

    const SmfTrack* melody = file->firstNoteTrack();
    ASSERT_NE(melody, nullptr) << tune.name << " has no notes";
    std::vector<int> opening;
    for (std::size_t i = 0; i < melody->noteOns.size() && i < tune.firstNotes.size(); ++i)
        opening.push_back(melody->noteOns[i].key);
    EXPECT_EQ(opening, tune.firstNotes) << tune.name << " does not open with the expected notes";

    // A note that is never released would ring on after the tune.
    for (std::size_t t = 0; t < file->tracks.size(); ++t)
        EXPECT_GE(file->tracks[t].noteOffs, static_cast<int>(file->tracks[t].noteOns.size()))
            << tune.name << " track " << t << " leaves notes sounding";
}

INSTANTIATE_TEST_SUITE_P(DataFolder, ShippedTuneTest, ::testing::ValuesIn(shippedTunes()),
                         [](const auto& info) { return testName(info.param.name); });

// The program finds these by the names it plays them under, whatever their case on disk.
class TuneNameTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TuneNameTest, FoundUnderTheNameThePlayerUses) {
    const QString previous = paths::dataDir();
    paths::setDataDir(QString::fromUtf8(TONMARRA_TEST_DATA_DIR));
    const QString found = paths::findData(QString::fromStdString(GetParam()));
    paths::setDataDir(previous);
    EXPECT_FALSE(found.isEmpty()) << GetParam() << " cannot be found in the data folder";
}

std::vector<std::string> namesThePlayerUses() {
    std::vector<std::string> names = {"8noterwd.mid", "hall_of.mid", "carrun.mid",
                                      "TICK1.MID",    "TICK2.MID",   "TICK3.MID"};
    for (int i = 1; i <= 24; ++i)
        names.push_back("flg" + std::to_string(i));
    return names;
}

INSTANTIATE_TEST_SUITE_P(DataFolder, TuneNameTest, ::testing::ValuesIn(namesThePlayerUses()),
                         [](const auto& info) { return testName(info.param); });

// Every piece of the classics catalogue must be shipped. Only presence is checked here; the rows
// above check the contents of those that have them.
class CataloguePieceTuneTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CataloguePieceTuneTest, IsShipped) {
    EXPECT_TRUE(std::filesystem::exists(dataFile(GetParam()))) << GetParam() << " is missing";
}

const std::vector<std::string> kCataloguePieces = {
    "march.mid",    "lullaby.mid",  "furelise.mid", "surprise.mid", "moonlte1.mid", "bluedanu.mid",
    "jesu.mid",     "odetojoy.mid", "clair.mid",    "canon_d.mid",  "nocturne.mid", "fantasie.mid",
    "finlandi.mid", "meditate.mid", "polonais.mid", "poem.mid",     "liebestr.mid", "wil_tell.mid",
    "largo.mid",    "melody_f.mid", "mil_pol.mid",  "pathetic.mid", "Sonatina.mid", "Sonatin2.mid",
    "patheti2.mid", "minuet_g.mid", "moonlte2.mid", "moonlte3.mid", "presto.mid",   "sonata_c.mid",
    "entertn.mid",  "mlrag.mid",    "saber.mid",    "flwrwltz.mid", "bagatl1.mid",  "bagatl2.mid",
    "bagatl3.mid",  "bagatl4.mid",  "bagatl5.mid",  "bagatl6.mid",  "bagatl7.mid",  "rondo_c.mid",
    "barber.mid",   "impromt.mid",  "wooden.mid",
};

INSTANTIATE_TEST_SUITE_P(DataFolder, CataloguePieceTuneTest, ::testing::ValuesIn(kCataloguePieces),
                         [](const auto& info) { return testName(info.param); });

} // namespace
} // namespace tonmarra::test
