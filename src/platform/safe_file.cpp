#include "platform/safe_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonmarra {

namespace {

bool fail(QString* error, const QString& what, int err) {
    if (error) *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    return false;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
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

QString moveAside(const QString& path) {
    const QString stem = path + QStringLiteral(".bad-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target) && n < 1000; ++n)
        target = stem + u'-' + QString::number(n);
    if (QFileInfo::exists(target) || !QFile::rename(path, target)) return {};
    return target;
}

QString partialFilePrefix(const QString& fileName) {
    return QLatin1Char('.') + fileName + QStringLiteral(".part-");
}

bool replaceFileChecked(const QString& path, const QByteArray& bytes, QString* error) {
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    QByteArray tmpl = (dir + QLatin1Char('/') + partialFilePrefix(info.fileName()) + QStringLiteral("XXXXXX"))
                          .toLocal8Bit();
    // mkstemp opens with O_CREAT | O_EXCL under a fresh random name: no planted file or link is
    // ever opened.
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return fail(error, QStringLiteral("cannot create a file in ") + dir, errno);
    const auto discard = [&](const QString& what) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmpl.constData());
        return fail(error, what, err);
    };
    ::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    if (!writeAll(fd, bytes)) return discard(QStringLiteral("cannot write ") + path);
    if (::fsync(fd) != 0) return discard(QStringLiteral("cannot write ") + path);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return fail(error, QStringLiteral("cannot write ") + path, err);
    }
    if (::rename(tmpl.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return fail(error, QStringLiteral("cannot replace ") + path, err);
    }
    // Make the rename itself durable; a failure here loses nothing that was there before.
    const int dfd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace tonmarra
