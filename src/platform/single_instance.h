#pragma once
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace tonmarra {

// One copy of the program per user. The first copy listens on a per-user local socket; a later
// copy finds it there, asks it to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& key = defaultKey());
    ~SingleInstance() override;

    // True when another copy answered; it has been asked to activate itself.
    bool anotherIsRunning();
    // Starts listening; false when the socket could not be made (the program still runs).
    bool listen();

    static QString defaultKey();

signals:
    void activationRequested();

private:
    QString key_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace tonmarra
