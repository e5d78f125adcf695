#pragma once
// SDL's disk driver as the capture device, for tests of the microphone with real SDL capture.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace tonmarra::test {

// An environment variable set for the lifetime of the object.
struct ScopedEnv {
    const char* name;
    QByteArray old;
    bool had;
    ScopedEnv(const char* n, const QByteArray& value) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) {
        qputenv(n, value);
    }
    ~ScopedEnv() {
        if (had)
            qputenv(name, old);
        else
            qunsetenv(name);
    }
};

// SDL's disk driver stands in for the capture device: it reads its samples from a file, raw in
// the format the program opens (mono 32-bit float at 44.1 kHz), a buffer every `delayMs`.
class DiskMicrophone {
public:
    explicit DiskMicrophone(const std::vector<float>& samples, int delayMs = 2)
        : file_(dir_.filePath(QStringLiteral("capture.raw"))),
          driver_("SDL_AUDIODRIVER", "disk"),
          in_("SDL_DISKAUDIOFILEIN", QFile::encodeName(file_)),
          out_("SDL_DISKAUDIOFILE", QFile::encodeName(dir_.filePath(QStringLiteral("out.raw")))),
          delay_("SDL_DISKAUDIODELAY", QByteArray::number(delayMs)) {
        QFile f(file_);
        if (f.open(QIODevice::WriteOnly))
            f.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * sizeof(float)));
    }
    QString file() const { return file_; }

private:
    QTemporaryDir dir_;
    QString file_;
    ScopedEnv driver_, in_, out_, delay_;
};

} // namespace tonmarra::test
