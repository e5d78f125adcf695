#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace tonmarra {

SingleInstance::SingleInstance(const QString& key) : key_(key) {}
SingleInstance::~SingleInstance() = default;

namespace {

// A folder only this user can enter: ours, a real folder (not a link), closed to others.
bool isPrivateFolder(const QByteArray& dir) {
    struct stat st{};
    return ::lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

QString SingleInstance::defaultKey() {
    // The socket must live where no other user can make or take its name: a shared temporary
    // folder lets anyone squat on it and keep the program from starting.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QFile::decodeName(runtime) + QStringLiteral("/tonmarra.socket");
    // No runtime folder: one of our own in the temporary folder, made private and checked to be
    // ours, never one someone else made first.
    const QByteArray own = QFile::encodeName(QDir::tempPath() + QStringLiteral("/tonmarra-%1").arg(::getuid()));
    ::mkdir(own.constData(), 0700);
    if (isPrivateFolder(own)) return QFile::decodeName(own) + QStringLiteral("/socket");
    // Taken by someone else: the user folder, which is ours by definition.
    return paths::userDir() + QStringLiteral("/tonmarra.socket");
}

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
