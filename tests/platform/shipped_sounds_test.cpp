// Every tune and effect the program ships, played through the real engine offline: each must
// sound, and none may clip.
#include "platform/media_engine.h"
#include "platform/wave_file.h"
#include "sound_test_util.h"

#include <QDir>
#include <QFile>
#include <cctype>
#include <cstring>
#include <gtest/gtest.h>

using namespace tonmarra;
using namespace tonmarra::soundtest;

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 4.0;

QString dataDir() {
    return QStringLiteral(TONMARRA_TEST_DATA_DIR);
}

// The names are taken when the test program starts; a file that is not there (yet) is skipped.
std::vector<std::string> tuneNames() {
    std::vector<std::string> names;
    const QStringList mids =
        QDir(dataDir()).entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& m : mids)
        names.push_back(m.toStdString());
    for (int i = 1; i <= 24; ++i)
        names.push_back("flg" + std::to_string(i));
    return names;
}

class ShippedTune : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        if (MediaEngine::findSoundFont().isEmpty()) return;
        engine = new MediaEngine(MediaEngine::Output::Offline, QString(), kRate);
        engine->waitUntilLoaded();
    }
    static void TearDownTestSuite() {
        delete engine;
        engine = nullptr;
    }
    static MediaEngine* engine;
};
MediaEngine* ShippedTune::engine = nullptr;

} // namespace

TEST_P(ShippedTune, SoundsWithoutClipping) {
    const QString path = dataDir() + QLatin1Char('/') + QString::fromStdString(GetParam());
    if (!QFile::exists(path)) GTEST_SKIP() << "not shipped yet";
    if (!engine || !engine->soundFontReady()) GTEST_SKIP() << "no General MIDI SoundFont";

    engine->setFileName(MediaKind::Sequencer, path);
    ASSERT_TRUE(engine->command(MediaKind::Sequencer, QStringLiteral("Open")));
    ASSERT_TRUE(engine->command(MediaKind::Sequencer, QStringLiteral("play")));
    std::vector<float> out(std::size_t(kSeconds * kRate) * 2);
    for (std::size_t at = 0; at < out.size() / 2; at += 256)
        engine->renderOffline(out.data() + 2 * at, int(std::min<std::size_t>(256, out.size() / 2 - at)));
    engine->command(MediaKind::Sequencer, QStringLiteral("Close"));

    EXPECT_GT(peak(out), 0.02f) << "silent";
    EXPECT_LT(peak(out), 1.0f) << "clipped";
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedTune, ::testing::ValuesIn(tuneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

struct EffectCase {
    const char* name;
    double minSeconds, maxSeconds;
};

class ShippedEffect : public ::testing::TestWithParam<EffectCase> {};

// Effects are short, loud enough, and start and end at rest (no click).
TEST_P(ShippedEffect, HasItsLengthAndSmoothEnds) {
    const EffectCase c = GetParam();
    QFile f(dataDir() + QLatin1Char('/') + QLatin1String(c.name));
    if (!f.exists()) GTEST_SKIP() << "not shipped yet";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const auto clip = parseWaveFile(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()),
        kRate);
    ASSERT_TRUE(clip);
    const double seconds = double(clip->frames) / kRate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    EXPECT_GT(peak(clip->samples), 0.3f);
    EXPECT_LT(peak(clip->samples), 1.0f);
    const std::size_t edge = 2 * std::size_t(0.001 * kRate);
    const std::vector<float> head(clip->samples.begin(), clip->samples.begin() + edge);
    const std::vector<float> tail(clip->samples.end() - edge, clip->samples.end());
    EXPECT_LT(peak(head), 0.1f) << "starts with a click";
    EXPECT_LT(peak(tail), 0.1f) << "ends with a click";
    EXPECT_LT(std::fabs(clip->samples.front()), 0.01f);
    EXPECT_LT(std::fabs(clip->samples.back()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedEffect,
                         ::testing::Values(EffectCase{"uhuh.wav", 0.4, 0.7}, EffectCase{"car.wav", 1.0, 2.0},
                                           EffectCase{"hit.wav", 0.2, 0.4}),
                         [](const ::testing::TestParamInfo<EffectCase>& info) {
                             return std::string(info.param.name, std::strlen(info.param.name) - 4);
                         });
