#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

// One orderdesk per user: the first process listens on a local socket named
// after the program's fixed identifier and the user; a later start connects to
// it, hands over its picture paths and ends.
//
// The hand-over is one message: count (32-bit little-endian, the number of
// parameters), byte length (32-bit little-endian, text + terminating zero),
// then the text in the file-name encoding: the one parameter, or every
// parameter followed by CR LF. The receiver answers one byte after its
// handler has taken the paths, so the sender ends only when they arrived.
// Main thread only.
class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    struct Payload {
        qint32 count = 0;
        QByteArray text;
    };

    // The program's fixed identifier.
    static inline const QString Identifier = QStringLiteral("{6F1B2C8E-4A37-4D52-9E61-0B7C3F5A9D24}");
    // How long a sender waits for the first process to take its paths.
    static constexpr int HandOverTimeoutMs = 11000;
    // Largest text a receiver accepts (a command line never comes near it).
    static constexpr qint32 MaxTextBytes = 8 * 1024 * 1024;

    explicit SingleInstanceGuard(QString serverName = defaultServerName(), QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // The identifier + "-" + the user id, inside $XDG_RUNTIME_DIR when it is
    // set (a folder private to the user), else in the temporary folder.
    static QString defaultServerName();
    const QString& serverName() const { return m_serverName; }

    // True when another process holds the name; it has then taken
    // `parameters` when `sendParameters` is set and there is at least one.
    // False: this process now holds the name and receives hand-overs; also
    // when the process holding the name did not take the parameters within
    // HandOverTimeoutMs (it hangs or is ending), handOverFailure() then
    // says why. Throws std::logic_error on a second call and
    // std::runtime_error when the name can be neither reached nor taken.
    bool alreadyRunning(const QStringList& parameters, bool sendParameters = true);
    // Why this start's parameters could not be handed over; empty when they
    // were, or when none were sent.
    const QString& handOverFailure() const { return m_handOverFailure; }

    // Takes no more hand-overs and frees the name, so that a later start
    // becomes the first instance: called once the process's window is
    // gone, while it may still be ending.
    void stopListening();

    // Receives the hand-overs of later starts; those that arrive before it
    // is set wait for it.
    void setOnPayload(std::function<void(const Payload&)> onPayload);
    // Hand-overs received that wait for the handler.
    int waitingHandOvers() const { return static_cast<int>(m_waiting.size()); }

    static Payload makePayload(const QStringList& parameters);
    static QByteArray encode(const Payload& payload);
    // Calls `onParameter` once per received path: the text up to its zero
    // when the count is 1, else each of its lines. Throws
    // std::invalid_argument when `onParameter` is empty.
    static void receive(const Payload& payload, const std::function<void(const QString&)>& onParameter);
    // Calls `onParameter` with each of `parameters` in order (same contract).
    static void ownParameters(const QStringList& parameters,
                              const std::function<void(const QString&)>& onParameter);

private:
    struct Incoming {
        QPointer<QLocalSocket> socket;
        Payload payload;
    };

    QString lockFilePath() const;
    bool connectToFirst(QLocalSocket& socket) const;
    // Empty when the first process took the parameters, else why not.
    static QString handOver(QLocalSocket& socket, const QStringList& parameters);
    void listen();
    void acceptConnection();
    void readFrom(QLocalSocket* socket);
    void deliverWaiting();

    QString m_serverName;
    bool m_asked = false;
    QString m_handOverFailure;
    std::unique_ptr<QLocalServer> m_server;
    std::function<void(const Payload&)> m_onPayload;
    QList<Incoming> m_waiting;
};
