#include "platform/safe_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonmarra {

namespace {

FileFaultHook& faultHook() {
    static FileFaultHook hook;
    return hook;
}

// 0 to go ahead; otherwise errno is set to the injected error and that error is returned.
int injected(FileStep step) {
    if (!faultHook()) return 0;
    const int fault = faultHook()(step);
    if (fault > 0) errno = fault;
    return fault;
}

bool fail(QString* error, const QString& what, int err) {
    if (error) *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    return false;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const int fault = injected(FileStep::Write);
        if (fault > 0) return false;
        const size_t want = fault == kShortWrite ? static_cast<size_t>((left + 1) / 2) : static_cast<size_t>(left);
        const ssize_t n = ::write(fd, p, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

void setFileFaultHook(FileFaultHook hook) { faultHook() = std::move(hook); }

QString moveAside(const QString& path) {
    const QString stem = path + QStringLiteral(".bad-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target) && n < 1000; ++n)
        target = stem + u'-' + QString::number(n);
    if (QFileInfo::exists(target) || !QFile::rename(path, target)) return {};
    // A file kept for its owner must be one the owner can open (a mode-000 file would look lost).
    // Never through a link: only the file we moved is touched.
    const QByteArray name = QFile::encodeName(target);
    struct stat st{};
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmodat(AT_FDCWD, name.constData(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR, AT_SYMLINK_NOFOLLOW);
    return target;
}

QString partialFilePrefix(const QString& fileName) {
    return QLatin1Char('.') + fileName + QStringLiteral(".part-");
}

int removePartialFiles(const QString& dir) {
    static const QRegularExpression partial(QStringLiteral("^\\..+\\.part-[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (partial.match(name).hasMatch() &&
            ::unlink(QFile::encodeName(dir + QLatin1Char('/') + name).constData()) == 0)
            ++removed;
    return removed;
}

bool replaceFileChecked(const QString& path, const QByteArray& bytes, QString* error, Durability durability) {
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    QByteArray tmpl = (dir + QLatin1Char('/') + partialFilePrefix(info.fileName()) + QStringLiteral("XXXXXX"))
                          .toLocal8Bit();
    // mkstemp opens with O_CREAT | O_EXCL under a fresh random name: no planted file or link is
    // ever opened.
    const int fd = injected(FileStep::Create) > 0 ? -1 : ::mkstemp(tmpl.data());
    if (fd < 0) return fail(error, QStringLiteral("cannot create a file in ") + dir, errno);
    const auto discard = [&](const QString& what) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmpl.constData());
        return fail(error, what, err);
    };
    ::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    if (!writeAll(fd, bytes)) return discard(QStringLiteral("cannot write ") + path);
    if (durability == Durability::Synced && (injected(FileStep::Sync) > 0 || ::fsync(fd) != 0))
        return discard(QStringLiteral("cannot write ") + path);
    if (injected(FileStep::Close) > 0) return discard(QStringLiteral("cannot write ") + path);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return fail(error, QStringLiteral("cannot write ") + path, err);
    }
    if (injected(FileStep::Rename) > 0 ||
        ::rename(tmpl.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return fail(error, QStringLiteral("cannot replace ") + path, err);
    }
    if (durability == Durability::Scratch) return true;
    // Make the rename itself durable; a failure here loses nothing that was there before.
    const int dfd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace tonmarra
