#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace tonmarra {

SingleInstance::SingleInstance(const QString& key) : key_(key) {}
SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultKey() { return QStringLiteral("tonmarra-%1").arg(getuid()); }

bool SingleInstance::anotherIsRunning() {
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(300)) return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(300);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(key_)) {
        // A socket left behind by a copy that crashed: nobody answered on it, so take it over.
        QLocalServer::removeServer(key_);
        if (!server_->listen(key_)) return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            emit activationRequested();
        }
    });
    return true;
}

} // namespace tonmarra
