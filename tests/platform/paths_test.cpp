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

TEST(Paths, UserFolderComesBeforeTheDataFolder) {
    test::TempCurrentDir user;
    QTemporaryDir data;
    paths::setDataDir(data.path());
    QDir().mkdir(QStringLiteral("midi_tmp"));
    touch(QStringLiteral("midi_tmp/nottmp39.mid"));
    touch(data.filePath(QStringLiteral("furelise.mid")));
    touch(data.filePath(QStringLiteral("piano.grf")));
    touch(QStringLiteral("piano.grf"));
    EXPECT_EQ(paths::resolve(QStringLiteral("midi_tmp\\nottmp39.mid")), QDir::currentPath() + "/midi_tmp/nottmp39.mid");
    EXPECT_EQ(paths::resolve(QStringLiteral("furelise.mid")), data.filePath(QStringLiteral("furelise.mid")));
    EXPECT_EQ(paths::resolve(QStringLiteral("piano.grf")), QDir::currentPath() + "/piano.grf");
    paths::setDataDir(QString());
}
