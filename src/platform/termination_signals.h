#pragma once
#include <QObject>
#include <memory>

class QSocketNotifier;

namespace tonmarra {

// SIGTERM and SIGHUP (a shutdown, a logout, a closed terminal) as a Qt signal. The handler only
// writes the signal's number into a socket pair; the event loop reads it and emits
// `terminationRequested`, so everything done in answer runs as ordinary code on the GUI thread.
// One instance at a time; it restores the previous handlers when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    TerminationSignals();
    ~TerminationSignals() override;

    bool isActive() const { return notifier_ != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace tonmarra
