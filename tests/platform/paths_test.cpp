#include "platform/paths.h"

#include "support/temp_current_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tonmarra;

namespace {
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

TEST(Paths, ShippedNamesAreFoundWhateverTheirCase) {
    QTemporaryDir data;
    QDir().mkpath(data.filePath(QStringLiteral("help")));
    touch(data.filePath(QStringLiteral("uhuh.wav")));
    touch(data.filePath(QStringLiteral("TICK1.mid")));
    touch(data.filePath(QStringLiteral("help/qorvi.htm")));
    paths::setDataDir(data.path());
    EXPECT_EQ(paths::findData(QStringLiteral("UHUH.WAV")), data.filePath(QStringLiteral("uhuh.wav")));
    EXPECT_EQ(paths::findData(QStringLiteral("TICK1.MID")), data.filePath(QStringLiteral("TICK1.mid")));
    EXPECT_EQ(paths::findData(QStringLiteral("HELP\\Qorvi.htm")), data.filePath(QStringLiteral("help/qorvi.htm")));
    EXPECT_TRUE(paths::findData(QStringLiteral("missing.wav")).isEmpty());
    EXPECT_TRUE(paths::findData(QString()).isEmpty());
    paths::setDataDir(QString());
}

// Only the program's own scratch files come from the user folder; a picture planted there (or in
// whatever folder the program runs in) is never shown in place of the shipped one.
TEST(Paths, OnlyScratchFilesComeFromTheUserFolder) {
    test::TempCurrentDir user;
    QTemporaryDir data;
    paths::setDataDir(data.path());
    QDir().mkdir(QStringLiteral("midi_tmp"));
    touch(QStringLiteral("midi_tmp/nottmp39.mid"));
    touch(data.filePath(QStringLiteral("furelise.mid")));
    touch(data.filePath(QStringLiteral("piano.grf")));
    touch(QStringLiteral("piano.grf"));
    touch(QStringLiteral("planted.grf"));
    EXPECT_EQ(paths::resolve(QStringLiteral("midi_tmp\\nottmp39.mid")), QDir::currentPath() + "/midi_tmp/nottmp39.mid");
    EXPECT_EQ(paths::resolve(QStringLiteral("furelise.mid")), data.filePath(QStringLiteral("furelise.mid")));
    EXPECT_EQ(paths::resolve(QStringLiteral("piano.grf")), data.filePath(QStringLiteral("piano.grf")));
    EXPECT_TRUE(paths::resolve(QStringLiteral("planted.grf")).isEmpty());
    paths::setDataDir(QString());
}

// A user folder that cannot be used (here a file stands in its place) never makes the folder the
// program was started from its working folder.
TEST(Paths, AnUnusableUserFolderNeverFallsBackToTheStartingFolder) {
    test::TempCurrentDir start;
    touch(QStringLiteral("qorvi.set"));
    QDir().mkdir(QStringLiteral("midi_tmp"));
    touch(QStringLiteral("midi_tmp/nottmp39.mid"));
    touch(QStringLiteral("not_a_folder"));
    paths::setUserDir(start.filePath(QStringLiteral("not_a_folder")));
    EXPECT_FALSE(paths::enterUserDir());
    EXPECT_FALSE(paths::userDirUsable());
    EXPECT_NE(QDir::currentPath(), start.path());
    EXPECT_FALSE(QFile::exists(QStringLiteral("qorvi.set")));
    EXPECT_TRUE(paths::resolve(QStringLiteral("midi_tmp/nottmp39.mid")).isEmpty());
    paths::setUserDir(QString());
    paths::setUserDirUsable(true);
}
