#pragma once
// A private PulseAudio server with a null sink, whose monitor is the default capture source, for
// tests that need a sound server that can go away under the program. SDL is pointed at it while
// the object lives; `stop` takes the server down as a crash or an unplugged device would.
#include "support/disk_microphone.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

namespace tonmarra::test {

class PulseServer {
public:
    PulseServer() {
        QFile config(dir_.filePath(QStringLiteral("default.pa")));
        if (!dir_.isValid() || !config.open(QIODevice::WriteOnly)) {
            why_ = QStringLiteral("no folder for the server");
            return;
        }
        config.write("load-module module-null-sink sink_name=tonmarra_test\n"
                     "load-module module-native-protocol-unix\n"
                     "set-default-sink tonmarra_test\n"
                     "set-default-source tonmarra_test.monitor\n");
        config.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.filePath(QStringLiteral("pulse")));
        env.insert(QStringLiteral("HOME"), dir_.path());
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("-F"), config.fileName(), QStringLiteral("--daemonize=no"),
                        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no")});
        if (!process_.waitForStarted(5000)) {
            why_ = QStringLiteral("pulseaudio cannot be started: ") + process_.errorString();
            return;
        }
        const QString socket = dir_.filePath(QStringLiteral("pulse/native"));
        for (int i = 0; i < 100 && process_.state() == QProcess::Running && !QFileInfo::exists(socket); ++i)
            QThread::msleep(50);
        if (!QFileInfo::exists(socket)) {
            why_ = QStringLiteral("pulseaudio did not start: ") + QString::fromLocal8Bit(process_.readAll());
            return;
        }
        driver_.emplace("SDL_AUDIODRIVER", "pulseaudio");
        server_.emplace("PULSE_SERVER", ("unix:" + socket).toUtf8());
    }
    ~PulseServer() { stop(); }

    bool ok() const { return why_.isEmpty(); }
    QString why() const { return why_; }

    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(3000);
    }

private:
    QTemporaryDir dir_;
    QString why_;
    QProcess process_;
    std::optional<ScopedEnv> driver_, server_;
};

} // namespace tonmarra::test
