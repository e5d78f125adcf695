#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tonmarra::paths {

namespace {
QString& dataOverride() {
    static QString dir;
    return dir;
}
QString& userOverride() {
    static QString dir;
    return dir;
}

// Finds `relative` below `root`, matching each component case-insensitively.
QString findInsensitive(const QString& root, QString relative) {
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || root.isEmpty()) return {};
    QString current = root;
    for (const QString& part : parts) {
        const QString exact = current + QLatin1Char('/') + part;
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QString found;
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                found = e;
                break;
            }
        if (found.isEmpty()) return {};
        current += QLatin1Char('/') + found;
    }
    return current;
}
} // namespace

QString dataDir() {
    if (!dataOverride().isEmpty()) return dataOverride();
    // In the build tree the data folder sits beside the executable; installed, under share/.
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString beside = exeDir + QStringLiteral("/data");
    if (QFileInfo(beside).isDir()) return beside;
    // Installed: bin/tonmarra finds share/tonmarra next to it, wherever the prefix is.
    const QString installed = QDir::cleanPath(exeDir + QStringLiteral("/../share/tonmarra"));
    if (QFileInfo(installed).isDir()) return installed;
    return QStringLiteral(TONMARRA_INSTALL_DATA_DIR);
}

QString userDir() {
    if (!userOverride().isEmpty()) return userOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/tonmarra");
}

namespace {
bool& usableFlag() {
    static bool usable = true;
    return usable;
}
} // namespace

void setDataDir(const QString& dir) { dataOverride() = dir; }
void setUserDir(const QString& dir) { userOverride() = dir; }

bool userDirUsable() { return usableFlag(); }
void setUserDirUsable(bool usable) { usableFlag() = usable; }

bool enterUserDir() {
    const QString dir = userDir();
    usableFlag() = QDir().mkpath(dir) && QDir::setCurrent(dir);
    if (usableFlag()) return true;
    static QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/tonmarra-XXXXXX"));
    if (!scratch.isValid() || !QDir::setCurrent(scratch.path())) QDir::setCurrent(QDir::rootPath());
    return false;
}

QString findData(const QString& name) { return findInsensitive(dataDir(), name); }

QString resolve(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QStringLiteral("midi_tmp/"), Qt::CaseInsensitive))
        return findInsensitive(QDir::currentPath(), n);
    return findData(n);
}

} // namespace tonmarra::paths
