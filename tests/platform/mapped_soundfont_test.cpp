#include "platform/mapped_soundfont.h"
#include "platform/media_engine.h"
#include "support/tiny_soundfont.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace tonmarra;

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 64;

struct Synth {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    Synth() {
        fluid_settings_setnum(settings, "synth.sample-rate", kRate);
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings, "synth.midi-channels", 32);
        synth = new_fluid_synth(settings);
    }
    ~Synth() {
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
    std::vector<float> render(int blocks) {
        std::vector<float> out(std::size_t(2 * kBlock * blocks));
        for (int b = 0; b < blocks; ++b)
            fluid_synth_write_float(synth, kBlock, out.data() + 2 * kBlock * b, 0, 2,
                                    out.data() + 2 * kBlock * b, 1, 2);
        return out;
    }
};

// What a few seconds of music asks of a SoundFont: instruments with and without loops, velocity
// layers, key ranges at both ends, drums, pitch bend, controllers and pressure.
void play(fluid_synth_t* s, const std::function<std::vector<float>(int)>& render, std::vector<float>& all,
          const std::function<void()>& betweenParts = {}) {
    auto take = [&](int blocks) {
        const std::vector<float> part = render(blocks);
        all.insert(all.end(), part.begin(), part.end());
        if (betweenParts) betweenParts();
    };
    const int programs[] = {0, 6, 19, 24, 40, 48, 56, 68, 71, 73};
    for (int ch = 0; ch < 10; ++ch)
        fluid_synth_program_change(s, ch == 9 ? 10 : ch, programs[ch]);
    fluid_synth_bank_select(s, 9, 128);
    fluid_synth_program_change(s, 9, 0);
    const int keys[] = {21, 36, 48, 60, 64, 67, 72, 84, 96, 108};
    const int velocities[] = {20, 64, 100, 127};
    for (int i = 0; i < 10; ++i) {
        const int ch = i == 9 ? 10 : i;
        fluid_synth_noteon(s, ch, keys[i], velocities[i % 4]);
        fluid_synth_noteon(s, 9, 35 + 3 * i, velocities[(i + 1) % 4]);
        take(40);
        if (i == 4) fluid_synth_pitch_bend(s, 4, 10000);
        if (i == 5) fluid_synth_cc(s, 5, 1, 90);
        if (i == 6) fluid_synth_channel_pressure(s, 6, 80);
        if (i == 7) fluid_synth_cc(s, 7, 7, 60);
    }
    take(200);
    for (int i = 0; i < 10; ++i)
        fluid_synth_noteoff(s, i == 9 ? 10 : i, keys[i]);
    take(800);
}

TEST(MappedSoundFontTest, SoundsExactlyAsFluidSynthsOwnLoader) {
    const QString path = MediaEngine::findSoundFont();
    if (path.isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";

    Synth theirs;
    ASSERT_GE(fluid_synth_sfload(theirs.synth, QFile::encodeName(path).constData(), 1), 0);
    Synth ours;
    QString why;
    std::unique_ptr<MappedSoundFont> font = MappedSoundFont::open(path, &why);
    ASSERT_TRUE(font) << qPrintable(why);
    int id = -1;
    MappedSoundFont* added = MappedSoundFont::addTo(ours.synth, std::move(font), &id);
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->readAhead(0, 40));
    EXPECT_FALSE(added->readAhead(7, 7)) << "no such preset";

    std::vector<float> expected, actual;
    play(
        theirs.synth, [&](int b) { return theirs.render(b); }, expected);
    // Letting go of the pages read so far, while notes sound, changes nothing.
    play(
        ours.synth, [&](int b) { return ours.render(b); }, actual, [&] { added->releasePages(); });
    ASSERT_EQ(expected.size(), actual.size());
    double energy = 0;
    for (float v : expected)
        energy += double(v) * v;
    ASSERT_GT(energy, 1.0) << "the test played nothing";
    std::size_t firstDifference = expected.size();
    for (std::size_t i = 0; i < expected.size() && firstDifference == expected.size(); ++i)
        if (expected[i] != actual[i]) firstDifference = i;
    EXPECT_EQ(firstDifference, expected.size())
        << "first different frame " << firstDifference / 2 << ": " << expected[firstDifference] << " vs "
        << actual[firstDifference];
}

// Kilobytes of the file the process holds in memory through its mappings of it.
long residentKilobytes(const QString& path) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return -1;
    long total = 0;
    bool inFile = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        if (!line.isEmpty() && QByteArray("0123456789abcdef").contains(line.at(0)) && line.contains('-'))
            inFile = line.trimmed().endsWith(QFile::encodeName(path));
        else if (inFile && line.startsWith("Rss:"))
            total += line.mid(4).trimmed().split(' ').value(0).toLong();
    }
    return total;
}

TEST(MappedSoundFontTest, PlayedPagesAreLetGoOfOnRequest) {
    const QString path = MediaEngine::findSoundFont();
    if (path.isEmpty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    Synth s;
    auto font = MappedSoundFont::open(path);
    ASSERT_TRUE(font);
    int id = -1;
    MappedSoundFont* added = MappedSoundFont::addTo(s.synth, std::move(font), &id);
    ASSERT_TRUE(added);
    for (int key = 48; key <= 72; key += 4)
        fluid_synth_noteon(s.synth, 0, key, 100);
    s.render(1000);
    const long played = residentKilobytes(QFileInfo(path).canonicalFilePath());
    EXPECT_GT(played, 256) << "the notes' samples were read through the mapping";
    added->releasePages();
    EXPECT_LT(residentKilobytes(QFileInfo(path).canonicalFilePath()), played / 4);
}

TEST(MappedSoundFontTest, ATinyFontPlaysItsLoopedSample) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tiny.sf2"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tinySoundFont(kRate));
    f.close();
    QString why;
    auto font = MappedSoundFont::open(path, &why);
    ASSERT_TRUE(font) << qPrintable(why);
    Synth s;
    int id = -1;
    ASSERT_TRUE(MappedSoundFont::addTo(s.synth, std::move(font), &id));
    fluid_synth_program_select(s.synth, 0, id, 0, 0);
    fluid_synth_noteon(s.synth, 0, 69, 127);
    const std::vector<float> out = s.render(2000); // 2.9 s: far longer than the 1000 frames
    double late = 0;
    for (std::size_t i = out.size() - 4410; i < out.size(); ++i)
        late += std::fabs(out[i]);
    EXPECT_GT(late / 4410, 0.01) << "the loop keeps the note sounding while the key is held";
}

// Damaged files are refused with a reason (FluidSynth's own loader then has its say); none is
// read out of bounds.
TEST(MappedSoundFontTest, DamagedFilesAreRefused) {
    const QByteArray good = tinySoundFont(kRate);
    auto patched = [&](const char* id, int offset, QByteArray bytes) {
        QByteArray b = good;
        const int at = b.indexOf(id);
        b.replace(at + offset, bytes.size(), bytes);
        return b;
    };
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {
        {"empty", QByteArray()},
        {"not RIFF", QByteArray("RIFX") + good.mid(4)},
        {"cut short", good.left(good.size() / 2)},
        {"a chunk longer than the file", patched("smpl", 4, QByteArray("\xff\xff\xff\x7f", 4))},
        {"an instrument that is not there", patched("pgen", 10, QByteArray("\x09\x00", 2))},
        {"a sample that is not there", patched("igen", 14, QByteArray("\x09\x00", 2))},
        {"bag indices past the generators", patched("pbag", 12, QByteArray("\x30\x00", 2))},
        {"a table of the wrong size", patched("pbag", 4, QByteArray("\x07\x00\x00\x00", 4))},
        {"compressed samples", patched("ifil", 8, QByteArray("\x03\x00", 2))},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.sf2"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        QString why;
        EXPECT_FALSE(MappedSoundFont::open(path, &why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
    }
    EXPECT_FALSE(MappedSoundFont::open(dir.filePath(QStringLiteral("missing.sf2"))));
}

} // namespace
