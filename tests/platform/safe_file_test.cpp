#include "platform/safe_file.h"

#include "support/temp_current_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tonmarra;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Fails the `nth` call of `step` (counting from 1) with `err`; kShortWrite calls before it put
// down only part of their bytes when `shortFirst` is set.
struct Fault {
    const char* what;
    FileStep step;
    int nth;
    int err;
    bool shortFirst = false;
};

class FaultHook {
public:
    explicit FaultHook(const Fault& f) {
        setFileFaultHook([f, this](FileStep step) {
            if (step != f.step) return 0;
            ++seen_;
            if (seen_ == f.nth) return f.err;
            return f.shortFirst && step == FileStep::Write ? kShortWrite : 0;
        });
    }
    ~FaultHook() { setFileFaultHook(nullptr); }

private:
    int seen_ = 0;
};

QStringList leftovers(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral(".*part-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

// Whatever step of the save fails (a full disk, a quota, a read-only folder, a cut-short write,
// a refused rename), the old file stays byte for byte, no temporary file is left and the caller
// learns why.
TEST(ReplaceFileChecked, AnyFailingStepKeepsTheOldFileAndSaysWhy) {
    const Fault faults[] = {
        {"no room to create", FileStep::Create, 1, ENOSPC},
        {"no permission to create", FileStep::Create, 1, EACCES},
        {"disk full on the first write", FileStep::Write, 1, ENOSPC},
        {"quota after a short write", FileStep::Write, 2, EDQUOT, true},
        {"disk full after two short writes", FileStep::Write, 3, ENOSPC, true},
        {"flush to disk fails", FileStep::Sync, 1, EIO},
        {"close reports the quota", FileStep::Close, 1, EDQUOT},
        {"rename refused", FileStep::Rename, 1, EACCES},
    };
    const QByteArray old = "the child's hall of fame\r\n";
    const QByteArray replacement(5000, 'x');
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        test::TempCurrentDir dir;
        const QString path = dir.filePath(QStringLiteral("qorvi.set"));
        writeAll(path, old);
        QString error;
        {
            FaultHook hook(f);
            EXPECT_FALSE(replaceFileChecked(path, replacement, &error));
        }
        EXPECT_EQ(readAll(path), old);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(leftovers(dir.path()).isEmpty()) << leftovers(dir.path()).join(u' ').toStdString();
    }
}

TEST(ReplaceFileChecked, ShortWritesThatGoOnStillWriteEveryByte) {
    test::TempCurrentDir dir;
    const QString path = dir.filePath(QStringLiteral("qorvi.ss"));
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.append(static_cast<char>(i * 7));
    setFileFaultHook([](FileStep step) { return step == FileStep::Write ? kShortWrite : 0; });
    const bool ok = replaceFileChecked(path, bytes);
    setFileFaultHook(nullptr);
    ASSERT_TRUE(ok);
    EXPECT_EQ(readAll(path), bytes);
}

// A link planted where the file goes is replaced as a name; the file it points to is never
// written.
TEST(ReplaceFileChecked, APlantedLinkIsReplacedNotFollowed) {
    test::TempCurrentDir dir;
    const QString victim = dir.filePath(QStringLiteral("someone_elses_file"));
    writeAll(victim, "not ours");
    const QString path = dir.filePath(QStringLiteral("qorvi.set"));
    ASSERT_TRUE(QFile::link(victim, path));
    ASSERT_TRUE(replaceFileChecked(path, "ours"));
    EXPECT_EQ(readAll(victim), "not ours");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readAll(path), "ours");
}

TEST(MoveAside, AFileKeptAsideCanBeOpenedByItsOwner) {
    test::TempCurrentDir dir;
    const QString path = dir.filePath(QStringLiteral("qorvi.set"));
    writeAll(path, "scores");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    const QString kept = moveAside(path);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & (S_IRUSR | S_IWUSR), static_cast<mode_t>(S_IRUSR | S_IWUSR));
    EXPECT_EQ(st.st_mode & 077, 0u); // nothing given to anyone else
    EXPECT_EQ(readAll(kept), "scores");
}

TEST(RemovePartialFiles, OnlyWhatAnInterruptedSaveLeftIsRemoved) {
    test::TempCurrentDir dir;
    const QStringList partial{partialFilePrefix(QStringLiteral("qorvi.set")) + QStringLiteral("a1B2c3"),
                              partialFilePrefix(QStringLiteral("qorvi.ss")) + QStringLiteral("ZZZZZZ")};
    const QStringList kept{QStringLiteral("qorvi.set"), QStringLiteral("qorvi.set.bak"),
                           partialFilePrefix(QStringLiteral("qorvi.set")) + QStringLiteral("abc"),
                           QStringLiteral("notes.part-abcdef"), QStringLiteral(".hidden")};
    for (const QString& name : partial + kept)
        writeAll(dir.filePath(name), "x");
    EXPECT_EQ(removePartialFiles(dir.path()), 2);
    for (const QString& name : partial)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}
