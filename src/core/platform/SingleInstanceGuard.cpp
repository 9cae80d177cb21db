/*
 * Lets the first start own a local socket and later starts pass their paths to it.
 * alreadyRunning() either connects and sends one encoded message or starts listening. On the
 * listening side acceptConnection() and readFrom() collect complete messages into m_waiting, and
 * deliverWaiting() hands them to the handler and only then acknowledges them. Messages may arrive
 * before setOnPayload() is called, so both readFrom() and setOnPayload() trigger delivery. A lock
 * file next to the socket serialises the steps that probe and take the name.
 */
#include "platform/SingleInstanceGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QtEndian>
#include <stdexcept>

#include <unistd.h>

namespace {

constexpr int headerBytes = 8;
constexpr int connectTimeoutMs = 1000;
constexpr int lockTimeoutMs = 10000;
constexpr char acknowledgement = 'A';

// Returns the line starting at `position` and moves `position` past its end, which may be CR, LF
// or CR LF. For "a\r\nb" the first call returns "a" and leaves 3, the index of "b". At the end of
// the text `position` can pass text.size(), so callers loop on "less than".
QString takeLine(const QByteArray& text, qsizetype& position)
{
    qsizetype end = position;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    const QString line = QFile::decodeName(text.mid(position, end - position));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        ++end;
    position = end + 1;
    return line;
}

QByteArray untilZero(const QByteArray& text)
{
    const qsizetype zero = text.indexOf('\0');
    return zero < 0 ? text : text.left(zero);
}

}

SingleInstanceGuard::SingleInstanceGuard(QString serverName, QObject* parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

QString SingleInstanceGuard::defaultServerName()
{
    const QString name = Identifier + QLatin1Char('-') + QString::number(getuid());
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir).isDir())
        return QDir(runtimeDir).filePath(name);
    return name;
}

QString SingleInstanceGuard::lockFilePath() const
{
    // A relative server name is placed in the temporary folder, where QLocalServer puts its socket
    // on Unix, so lock and socket stay side by side.
    const QString base = QFileInfo(m_serverName).isAbsolute() ? m_serverName
                                                              : QDir::temp().filePath(m_serverName);
    return base + QStringLiteral(".lock");
}

bool SingleInstanceGuard::alreadyRunning(const QStringList& parameters, bool sendParameters)
{
    if (m_asked)
        throw std::logic_error("Do not call AlreadyRunning more than once!");
    // Set before anything can throw, so a failed attempt counts as the one permitted call.
    m_asked = true;

    // The lock makes "is anyone listening, else listen" one step, so two
    // simultaneous starts never remove each other's socket.
    QLockFile lock(lockFilePath());
    if (!lock.tryLock(lockTimeoutMs))
        throw std::runtime_error(QStringLiteral("Error creating shared memory %1 (%2)")
                                     .arg(lockFilePath())
                                     .arg(static_cast<int>(lock.error()))
                                     .toStdString());
    QLocalSocket socket;
    if (!connectToFirst(socket)) {
        // The lock is still held here and is released by its destructor on return, once the socket
        // is listening.
        listen();
        return false;
    }
    // Released before the hand-over, whose waits of up to 11 s each could outlast the 10 s that
    // another start waits for the lock.
    lock.unlock();
    if (!sendParameters || parameters.isEmpty())
        return true;
    m_handOverFailure = handOver(socket, parameters);
    if (m_handOverFailure.isEmpty())
        return true;
    // The holder of the name did not take the pictures: this start keeps
    // them and takes the name, rather than ending with nothing shown.
    socket.abort();
    if (!lock.tryLock(lockTimeoutMs))
        throw std::runtime_error(QStringLiteral("Error creating shared memory %1 (%2)")
                                     .arg(lockFilePath())
                                     .arg(static_cast<int>(lock.error()))
                                     .toStdString());
    listen();
    return false;
}

void SingleInstanceGuard::stopListening()
{
    if (!m_server)
        return;
    m_server->close();
    // The accepted sockets are children of the server and are deleted with it; the QPointers in
    // m_waiting then read null, hence the check in the loop.
    m_server.reset();
    // Connections already accepted get no answer: their senders open a
    // window of their own.
    for (const Incoming& incoming : std::as_const(m_waiting))
        if (incoming.socket)
            incoming.socket->abort();
    m_waiting.clear();
}

bool SingleInstanceGuard::connectToFirst(QLocalSocket& socket) const
{
    socket.connectToServer(m_serverName);
    return socket.waitForConnected(connectTimeoutMs);
}

QString SingleInstanceGuard::handOver(QLocalSocket& socket, const QStringList& parameters)
{
    socket.write(encode(makePayload(parameters)));
    if (!socket.waitForBytesWritten(HandOverTimeoutMs))
        return QStringLiteral("the running orderdesk did not read the pictures (%1)").arg(socket.errorString());
    // The answer comes once the first process's handler took the paths.
    if (!socket.waitForReadyRead(HandOverTimeoutMs) || socket.read(1) != QByteArray(1, acknowledgement))
        return QStringLiteral("the running orderdesk did not take the pictures within %1 s (%2)")
            .arg(HandOverTimeoutMs / 1000)
            .arg(socket.errorString());
    return {};
}

void SingleInstanceGuard::listen()
{
    // A socket file left by a killed process would refuse the name.
    QLocalServer::removeServer(m_serverName);
    m_server = std::make_unique<QLocalServer>();
    // Restricts the socket to the user who runs this process.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName))
        throw std::runtime_error(QStringLiteral("Error creating shared memory %1 (%2)")
                                     .arg(m_serverName)
                                     .arg(static_cast<int>(m_server->serverError()))
                                     .toStdString());
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptConnection);
}

void SingleInstanceGuard::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // A sender that gives up or ends frees its socket here; a hand-over still waiting keeps
        // its payload but its QPointer becomes null.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes that arrived before readyRead was connected raise no further signal by themselves,
        // so they are looked at right away.
        readFrom(socket);
    }
}

void SingleInstanceGuard::readFrom(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < headerBytes)
        return;
    // Peeked, not read: while the text is incomplete the header stays in the buffer, and the next
    // readyRead starts again from the same place.
    const QByteArray header = socket->peek(headerBytes);
    const auto count = qFromLittleEndian<qint32>(header.constData());
    const auto length = qFromLittleEndian<qint32>(header.constData() + 4);
    // The length comes from the other process. The upper limit bounds what is buffered for one
    // message and also keeps headerBytes + length from overflowing.
    if (count < 0 || length < 0 || length > MaxTextBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < headerBytes + length)
        return;
    socket->read(headerBytes);
    Incoming incoming { socket, { count, untilZero(socket->read(length)) } };
    m_waiting.append(incoming);
    deliverWaiting();
}

void SingleInstanceGuard::setOnPayload(std::function<void(const Payload&)> onPayload)
{
    m_onPayload = std::move(onPayload);
    deliverWaiting();
}

void SingleInstanceGuard::deliverWaiting()
{
    if (!m_onPayload)
        return;
    while (!m_waiting.isEmpty()) {
        // Taken off the list before the handler runs, so a handler that processes events and
        // re-enters this method cannot get the same hand-over twice.
        const Incoming incoming = m_waiting.takeFirst();
        m_onPayload(incoming.payload);
        // The sender may have disconnected while it waited or while the handler ran; the paths are
        // delivered all the same, just not acknowledged.
        if (incoming.socket) {
            incoming.socket->write(&acknowledgement, 1);
            // Sends the byte now instead of when control returns to the event loop, since the
            // sender's wait is limited.
            incoming.socket->flush();
        }
    }
}

SingleInstanceGuard::Payload SingleInstanceGuard::makePayload(const QStringList& parameters)
{
    Payload payload;
    payload.count = static_cast<qint32>(parameters.size());
    // A single path is sent without a line end, so a file name that itself contains CR or LF
    // survives; receive() treats count 1 the same way.
    if (parameters.size() == 1) {
        payload.text = QFile::encodeName(parameters.first());
        return payload;
    }
    for (const QString& parameter : parameters)
        payload.text += QFile::encodeName(parameter) + "\r\n";
    return payload;
}

// Builds header, text and a closing zero, which the length includes. The single path "/a" gives
// count 1, length 3 and 11 bytes in all.
QByteArray SingleInstanceGuard::encode(const Payload& payload)
{
    QByteArray bytes(headerBytes, '\0');
    qToLittleEndian<qint32>(payload.count, bytes.data());
    qToLittleEndian<qint32>(static_cast<qint32>(payload.text.size() + 1), bytes.data() + 4);
    bytes += payload.text;
    bytes += '\0';
    return bytes;
}

void SingleInstanceGuard::receive(const Payload& payload,
                                  const std::function<void(const QString&)>& onParameter)
{
    if (!onParameter)
        throw std::invalid_argument("OnParameter cannot be nil");
    const QByteArray text = untilZero(payload.text);
    if (payload.count == 1) {
        onParameter(QFile::decodeName(text));
        return;
    }
    // The CR LF after the last path moves `position` exactly to the end, so no empty path follows.
    // The number of lines decides how many calls are made, not `count`.
    qsizetype position = 0;
    while (position < text.size())
        onParameter(takeLine(text, position));
}

void SingleInstanceGuard::ownParameters(const QStringList& parameters,
                                        const std::function<void(const QString&)>& onParameter)
{
    if (!onParameter)
        throw std::invalid_argument("OnParameter cannot be nil");
    for (const QString& parameter : parameters)
        onParameter(parameter);
}
