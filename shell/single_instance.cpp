#include "single_instance.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QLocalSocket>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace lumikin {
namespace {

QString guard_name() {
#ifdef Q_OS_WIN
    const QString user = qEnvironmentVariable("USERNAME");
#else
    const QString user = QString::number(getuid());
#endif
    return QStringLiteral("com.lumikin.app-") + user;
}

bool hand_over(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(1000)) return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << QCoreApplication::arguments() << QDir::currentPath();
    socket.write(message);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

} // namespace

bool SingleInstance::claim() {
    const QString name = guard_name();
    if (hand_over(name)) return false;
    // No instance answered: a name left by a crashed instance is stale.
    QLocalServer::removeServer(name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name)) return !hand_over(name);
    if (!answering_) {
        answering_ = true;
        connect(&server_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* later = server_.nextPendingConnection()) {
                // What a later start sends is read and dropped: nothing opens, nothing changes.
                connect(later, &QLocalSocket::readyRead, later, [later] { later->readAll(); });
                connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
            }
        });
    }
    return true;
}

void SingleInstance::release() { server_.close(); }

} // namespace lumikin
