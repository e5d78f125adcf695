#include "theory/scale_files.h"

#include "settings/app_state.h"
#include "sound/midi_writer.h"
#include "support/recording_media_device.h"
#include "support/smf_reader.h"
#include "support/temp_current_dir.h"
#include "theory/scale_display.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include <vector>

namespace tonmarra {
namespace {

std::vector<int> keysOf(const QString& file) {
    std::string error;
    const auto smf = test::readSmf(file.toStdString(), &error);
    EXPECT_TRUE(smf) << error;
    std::vector<int> keys;
    if (!smf || !smf->firstNoteTrack()) return keys;
    for (const test::SmfNoteOn& n : smf->firstNoteTrack()->noteOns)
        keys.push_back(n.key);
    return keys;
}

QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The run as heard: 15 up, 13 down, then the tonic held.
std::vector<int> runOf(const ScaleNotes& notes, int base) {
    std::vector<int> keys;
    for (int k : notes.ascending)
        keys.push_back(k + base);
    for (int j = 0; j < 13; ++j)
        keys.push_back(notes.descending[std::size_t(j)] + base);
    keys.push_back(notes.descending[13] + base);
    return keys;
}

class ScaleFiles : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("midi_tmp")));
    }
    void TearDown() override { resetAppState(); }

    test::TempCurrentDir dir;
    test::InstalledRecordingMediaDevice media;
};

TEST_F(ScaleFiles, WithoutADisplayTheRunSoundsAtItsKeysAndPlaysAtOnce) {
    appState().scale_step_mode = true; // the drill ignores the menu's step mode
    const ScaleNotes notes = writeScaleFiles(QStringLiteral("A mM"), true, nullptr);
    EXPECT_EQ(notes.ascending[0], 24);
    EXPECT_EQ(notes.descending[0], 46); // G, not G#, on the way down

    EXPECT_EQ(bytesOf(QString::fromLatin1(kScaleRunFile)).size(), 248);
    EXPECT_EQ(keysOf(QString::fromLatin1(kScaleRunFile)), runOf(notes, 21));
    EXPECT_FALSE(QFile::exists(QString::fromLatin1(kBrokenChordRunFile)));

    // The device lets go of the files before they are written, then plays the run.
    const QStringList log = media.log(MediaKind::Sequencer);
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("Sequencer Wait"));
    EXPECT_EQ(log[1], QStringLiteral("Sequencer Close+wait"));
    ASSERT_EQ(media.plays().size(), 1u);
    EXPECT_TRUE(media.plays()[0].fileName.endsWith(QStringLiteral("midi_tmp/scl_file.mid")));
    EXPECT_FALSE(media.plays()[0].waited);
}

TEST_F(ScaleFiles, TheBassDisplaySoundsAnOctaveLowerAndOffersTheChords) {
    scale_d_bass window;
    const ScaleNotes notes = writeScaleFiles(QStringLiteral("C"), true, &window);
    EXPECT_EQ(notes.ascending[0], 27);
    EXPECT_EQ(keysOf(QString::fromLatin1(kScaleRunFile)), runOf(notes, 9));
    EXPECT_EQ(keysOf(QString::fromLatin1(kBrokenChordRunFile)).front(), 27 + 9);
    // Eight chords of three notes from the table of degrees: C E G, E G C, ... G E C.
    const std::vector<int> chords = keysOf(QString::fromLatin1(kBrokenChordRunFile));
    ASSERT_EQ(chords.size(), 24u);
    const std::vector<int> firstTwo{36, 40, 43, 40, 43, 48};
    EXPECT_EQ(std::vector<int>(chords.begin(), chords.begin() + 6), firstTwo);
    EXPECT_EQ(std::vector<int>(chords.end() - 3, chords.end()), (std::vector<int>{43, 40, 36}));
    EXPECT_FALSE(window.Command3->isHidden());
    EXPECT_TRUE(media.plays().empty());
}

TEST_F(ScaleFiles, AMelodicMinorForTheDisplayWritesBothFilesButOffersNoChords) {
    scale_d_treb window;
    const ScaleNotes notes = writeScaleFiles(QStringLiteral("C mM"), false, &window);
    EXPECT_EQ(keysOf(QString::fromLatin1(kScaleRunFile)), runOf(notes, 21));
    EXPECT_TRUE(QFile::exists(QString::fromLatin1(kBrokenChordRunFile)));
    EXPECT_TRUE(window.Command3->isHidden());
}

TEST_F(ScaleFiles, StepModeWritesOnlyTheStepFilesAndLeavesTheLastRun) {
    scale_d_treb window;
    writeScaleFiles(QStringLiteral("G"), false, &window);
    const QByteArray earlier = bytesOf(QString::fromLatin1(kScaleRunFile));
    window.Command3->hide();

    appState().scale_step_mode = true;
    const ScaleNotes notes = writeScaleFiles(QStringLiteral("Eb"), false, &window);
    EXPECT_EQ(bytesOf(QString::fromLatin1(kScaleRunFile)), earlier);
    EXPECT_TRUE(window.Command3->isHidden());
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const std::vector<int> keys = keysOf(brokenChordStepFileName(n));
        ASSERT_EQ(keys.size(), 3u);
        const auto& degrees = brokenChordDegrees()[std::size_t(n - 1)];
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_EQ(keys[j], notes.ascending[std::size_t(degrees[j] - 1)] + 21);
    }
    EXPECT_TRUE(media.plays().empty());
}

} // namespace
} // namespace tonmarra
