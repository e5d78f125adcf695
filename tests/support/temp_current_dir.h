#pragma once
#include <QDir>
#include <QString>
#include <QTemporaryDir>

namespace tonmarra::test {

// A fresh empty folder made the current directory for the lifetime of the object, so that the
// program's relative file names ("qorvi.set", "qorvi.ss") land there.
class TempCurrentDir {
public:
    TempCurrentDir() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~TempCurrentDir() { QDir::setCurrent(previous_); }
    TempCurrentDir(const TempCurrentDir&) = delete;
    TempCurrentDir& operator=(const TempCurrentDir&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QString previous_;
    QTemporaryDir dir_;
};

} // namespace tonmarra::test
