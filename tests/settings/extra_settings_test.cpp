#include "settings/extra_settings.h"

#include "support/temp_current_dir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tonmarra;

namespace {

ExtraSettings changed() {
    ExtraSettings s;
    s.engraved_notation = true;
    s.midi_echo = false;
    s.played_octave_strict = true;
    s.microphone_on = true;
    s.capture_device = QStringLiteral("USB Audio: Mic (hw:1,0)");
    s.practise_misses = true;
    s.player_name = QStringLiteral("Zoë");
    return s;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(ExtraSettingsFile, SavedSettingsLoadTheSame) {
    test::TempCurrentDir dir;
    ExtraSettingsFile file;
    ASSERT_TRUE(file.save(changed()));
    ExtraSettings read;
    EXPECT_EQ(file.load(read).status, ExtraSettingsLoadResult::Loaded);
    EXPECT_EQ(read, changed());
}

TEST(ExtraSettingsFile, MissingFileGivesDefaults) {
    test::TempCurrentDir dir;
    ExtraSettings read = changed();
    EXPECT_EQ(ExtraSettingsFile().load(read).status, ExtraSettingsLoadResult::Missing);
    EXPECT_EQ(read, ExtraSettings{});
}

TEST(ExtraSettingsFile, UnknownKeysAndBadValuesKeepTheRest) {
    ExtraSettings read;
    ASSERT_TRUE(ExtraSettingsFile::parse("[future]\nthing=1\n[notation]\nengraved=maybe\n"
                                         "[input]\r\nmidi_echo = false\r\nnonsense line\n"
                                         "[practice]\nplayer_name=Ann\x01\x7f" "a\n",
                                         read));
    EXPECT_FALSE(read.engraved_notation); // "maybe" is not a value: the default stays
    EXPECT_FALSE(read.midi_echo);
    EXPECT_EQ(read.player_name, QStringLiteral("Anna")); // control characters dropped
}

TEST(ExtraSettingsFile, BinaryFileIsKeptAsideAndDefaultsUsed) {
    test::TempCurrentDir dir;
    writeFile(dir.filePath(ExtraSettingsFile::kFileName), QByteArray("\x00\xff\xfe[notation]", 13));
    ExtraSettings read = changed();
    const ExtraSettingsLoadResult r = ExtraSettingsFile().load(read);
    EXPECT_EQ(r.status, ExtraSettingsLoadResult::Damaged);
    EXPECT_EQ(read, ExtraSettings{});
    ASSERT_FALSE(r.keptAs.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(r.keptAs));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(ExtraSettingsFile::kFileName)));
}
