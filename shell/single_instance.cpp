#include "single_instance.h"

#include "ground/text/path_text.h"
#include "single_instance_name.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QLocalSocket>

namespace lumikin {
namespace {

constexpr const char* LOCK_FILE = "lumikin.lock";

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

SingleInstance::SingleInstance(std::filesystem::path settings_folder) : folder_(std::move(settings_folder)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* later = server_.nextPendingConnection()) {
            // What a later start sends is read and dropped: nothing opens, nothing changes.
            connect(later, &QLocalSocket::readyRead, later, [later] { later->readAll(); });
            connect(later, &QLocalSocket::disconnected, later, &QObject::deleteLater);
        }
    });
}

bool SingleInstance::claim() {
    const QString name =
        QString::fromStdString(platform::single_instance_name(folder_, platform::process_environment()));
    const QString folder = QString::fromStdString(text_from_path(folder_));
    if (QDir().mkpath(folder)) {
        lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(QString::fromLatin1(LOCK_FILE)));
        // Held for the life of the process: only a lock whose process is gone is stale.
        lock_->setStaleLockTime(0);
        if (lock_->tryLock(0)) {
            // The lock makes this the first instance; without the socket a later start still
            // ends, it only cannot hand over.
            listen(name);
            return true;
        }
        if (lock_->error() == QLockFile::LockFailedError) {
            hand_over(name);
            return false;
        }
    }
    // No lock file can be kept here (a read-only folder, a file in the folder's place): the
    // socket alone guards, and saving reports the folder's trouble later.
    lock_.reset();
    if (hand_over(name)) return false;
    return listen(name) || !hand_over(name);
}

bool SingleInstance::listen(const QString& name) {
    // A name left by an instance that was killed is stale: nothing answered on it.
    QLocalServer::removeServer(name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    return server_.listen(name);
}

void SingleInstance::release() {
    server_.close();
    if (lock_) lock_->unlock();
}

} // namespace lumikin
