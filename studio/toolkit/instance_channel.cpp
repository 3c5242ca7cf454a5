/*
 * Carries one message per connection over a local socket: the sender connects, writes and hangs
 * up, and the listener gathers bytes until the disconnect marks the end. Call send first and
 * listen only when it returns false, because listen removes whatever socket holds the name.
 */
#include "toolkit/instance_channel.h"

#include "base/private_folder.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {

constexpr int connect_timeout_ms = 1000;
constexpr int write_timeout_ms = 3000;

}  // namespace

struct instance_channel::native {
    QLocalServer server;
};

instance_channel::instance_channel(std::string name) : name_(std::move(name)) {}

instance_channel::~instance_channel() = default;

bool instance_channel::send(const std::string& message)
{
    if (!is_own_socket(name_))
        return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name_));
    if (!socket.waitForConnected(connect_timeout_ms))
        return false;
    socket.write(message.data(), static_cast<qint64>(message.size()));
    // The write above may only queue the bytes, and these waits push them out without a running
    // event loop. The timeout applies to each wait, not to the whole message.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(write_timeout_ms))
            break;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(write_timeout_ms);
    return true;
}

bool instance_channel::listen(std::function<void(const std::string&)> received)
{
    native_ = std::make_unique<native>();
    QLocalServer& server = native_->server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(name_);
    QLocalServer::removeServer(name);
    if (!server.listen(name)) {
        native_.reset();
        return false;
    }
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server, received] {
        while (QLocalSocket* peer = server.nextPendingConnection()) {
            // Shared by both handlers below, so the bytes last as long as the connection's peer
            // object.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, buffer] { buffer->append(peer->readAll()); });
            // A message is whole once its sender hangs up.
            QObject::connect(peer, &QLocalSocket::disconnected, peer, [peer, buffer, received] {
                // Takes what arrived since the last read, before the message is passed on.
                buffer->append(peer->readAll());
                // Deletion is deferred because this handler runs inside the peer's own signal.
                peer->deleteLater();
                received(buffer->toStdString());
            });
        }
    });
    return true;
}
