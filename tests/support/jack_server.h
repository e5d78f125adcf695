#pragma once
// A JACK server with the dummy driver, under a name of its own, for tests that play a real MIDI
// port into the program. The server goes when the object does.
#include <rtmidi/RtMidi.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <memory>

namespace tonmarra::test {

class JackServer {
public:
    JackServer() {
        name_ = QStringLiteral("tonmarra-test-%1").arg(QCoreApplication::applicationPid());
        qputenv("JACK_DEFAULT_SERVER", name_.toUtf8());
        qputenv("JACK_NO_START_SERVER", "1");
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("jackd"),
                       {QStringLiteral("-n"), name_, QStringLiteral("-r"), QStringLiteral("-d"),
                        QStringLiteral("dummy"), QStringLiteral("-r"), QStringLiteral("48000"),
                        QStringLiteral("-p"), QStringLiteral("256")});
        if (!process_.waitForStarted(5000)) {
            why_ = QStringLiteral("jackd cannot be started: ") + process_.errorString();
            return;
        }
        // Ready once a client can open a port on it.
        for (int i = 0; i < 100 && process_.state() == QProcess::Running; ++i) {
            if (auto out = openOutput(QStringLiteral("probe"))) return;
            QThread::msleep(50);
        }
        why_ = QStringLiteral("jackd did not start: ") + QString::fromLocal8Bit(process_.readAll());
    }
    ~JackServer() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
        qunsetenv("JACK_DEFAULT_SERVER");
    }
    bool ok() const { return why_.isEmpty(); }
    // Why there is no server, for the skip message.
    QString why() const { return why_; }

    // A MIDI output port "name:keys" on the server, as a keyboard would offer; null on failure.
    static std::unique_ptr<RtMidiOut> openOutput(const QString& name) {
        try {
            // A virtual port never reports itself open: a failure shows only as an error.
            static bool failed;
            failed = false;
            auto out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, name.toStdString());
            out->setErrorCallback([](RtMidiError::Type, const std::string&, void*) { failed = true; }, nullptr);
            out->openVirtualPort("keys");
            if (failed) return nullptr;
            return out;
        } catch (const RtMidiError&) {
            return nullptr;
        }
    }

private:
    QString name_, why_;
    QProcess process_;
};

} // namespace tonmarra::test
