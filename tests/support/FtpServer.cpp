/*
 * Runs the Python FTP server as a child process and reads back what clients sent to it. The
 * constructor starts it at once: start writes the password and, if needed, the certificate to the
 * temporary folder, turns the options into arguments and waits for the port on standard output.
 * Tests connect with endpoint and then look at the root folder or at the log, which commands and
 * countCommand parse. When the start fails, m_error holds the reason.
 */
#include "FtpServer.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>

namespace {
// Limits both the wait for openssl and the wait for the server's port.
constexpr int StartTimeoutMs = 15000;

QString scriptPath()
{
    return QStringLiteral(LUMORA_SOURCE_DIR "/tests/support/ftp_server.py");
}
}

FtpServer::FtpServer()
    : FtpServer(Options {})
{
}

FtpServer::FtpServer(const Options& options)
    : m_options(options)
{
    start();
}

FtpServer::~FtpServer()
{
    stop();
}

void FtpServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waits for the process to end, so that startAgain can take the same port. m_port keeps its
    // value for that purpose.
    m_process.waitForFinished(5000);
}

bool FtpServer::startAgain()
{
    stop();
    start();
    return isRunning();
}

QString FtpServer::certificateFile() const
{
    return m_dir.filePath(QStringLiteral("cert.pem"));
}

FtpEndpoint FtpServer::endpoint(bool passive) const
{
    FtpEndpoint result;
    result.host = QStringLiteral("127.0.0.1");
    result.port = m_port;
    result.user = m_options.user;
    result.password = m_options.password;
    result.passive = passive;
    result.requireTls = m_options.requireTls;
    // With tls alone no certificate file is named, so the client has no reason to trust the
    // server.
    if (m_options.requireTls)
        result.caFile = certificateFile();
    return result;
}

QString FtpServer::root() const
{
    return m_dir.filePath(QStringLiteral("root"));
}

QString FtpServer::pathOf(const QString& remote) const
{
    return root() + QLatin1Char('/') + remote;
}

QString FtpServer::logText() const
{
    // The file is read at each call, so a test that polls sees new lines.
    return QString::fromUtf8(TestSupport::readFile(m_dir.filePath(QStringLiteral("server.log"))));
}

QStringList FtpServer::commands() const
{
    static const QString marker = QStringLiteral("<- ");
    QStringList result;
    const QStringList lines = logText().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype at = line.indexOf(marker);
        // Keeps what follows the marker: a line ending in "<- REST 100" gives "REST 100". Trimming
        // drops a carriage return.
        if (at >= 0)
            result.append(line.mid(at + marker.size()).trimmed());
    }
    return result;
}

qsizetype FtpServer::countCommand(const QString& verb) const
{
    qsizetype count = 0;
    const QStringList all = commands();
    for (const QString& line : all) {
        // The space keeps a longer verb from matching: "MLS" does not count "MLSD /". Case
        // matters.
        if (line == verb || line.startsWith(verb + QLatin1Char(' ')))
            ++count;
    }
    return count;
}

// A key and a certificate for 127.0.0.1 valid for two days: the server
// reads both from server.pem, the client trusts cert.pem.
bool FtpServer::makeCertificate()
{
    // A restart keeps the first certificate, so an endpoint handed out earlier still trusts the
    // server.
    if (QFile::exists(m_dir.filePath(QStringLiteral("server.pem"))))
        return true;
    QProcess openssl;
    // openssl reports errors on standard error; merged, they end up in the message below.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
            QStringLiteral("-keyout"), m_dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
            certificateFile(), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
            QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1") });
    // Also false when openssl could not be started.
    if (!openssl.waitForFinished(StartTimeoutMs) || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl made no certificate: ") + QString::fromUtf8(openssl.readAll());
        return false;
    }
    TestSupport::writeFile(m_dir.filePath(QStringLiteral("server.pem")),
        TestSupport::readFile(m_dir.filePath(QStringLiteral("key.pem")))
            + TestSupport::readFile(certificateFile()));
    return true;
}

void FtpServer::start()
{
    // mkpath succeeds for an existing folder, so a restart finds the files of the run before.
    if (!m_dir.isValid() || !QDir().mkpath(root())) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    if (m_options.requireTls && !makeCertificate())
        return;
    const QString passwordFile = m_dir.filePath(QStringLiteral("password"));
    // Passed as a file, the password does not appear among the process arguments.
    TestSupport::writeFile(passwordFile, m_options.password.toUtf8());
    QStringList args { scriptPath(), QStringLiteral("--root"), root(), QStringLiteral("--user"),
        m_options.user, QStringLiteral("--password-file"), passwordFile, QStringLiteral("--log"),
        m_dir.filePath(QStringLiteral("server.log")) };
    // Zero is a real limit here; a negative value leaves the option out.
    if (m_options.cutRetrieveAfter >= 0)
        args << QStringLiteral("--cut-retrieve-after") << QString::number(m_options.cutRetrieveAfter);
    if (m_options.cutStoreAfter >= 0)
        args << QStringLiteral("--cut-store-after") << QString::number(m_options.cutStoreAfter);
    if (!m_options.dropOn.isEmpty())
        args << QStringLiteral("--drop-on") << m_options.dropOn;
    if (!m_options.hangOn.isEmpty())
        args << QStringLiteral("--hang-on") << m_options.hangOn;
    if (m_options.refuseLogon)
        args << QStringLiteral("--refuse-logon");
    if (m_options.readLimit > 0)
        args << QStringLiteral("--read-limit") << QString::number(m_options.readLimit);
    if (m_options.silent)
        args << QStringLiteral("--silent");
    if (m_options.tls)
        args << QStringLiteral("--tls");
    if (m_options.requireTls)
        args << QStringLiteral("--certificate") << m_dir.filePath(QStringLiteral("server.pem"));
    // Left out at 1, as the timeout is at 300, so the script's defaults have to be the same.
    if (m_options.cuts != 1)
        args << QStringLiteral("--cuts") << QString::number(m_options.cuts);
    if (m_options.idleTimeoutSeconds != 300)
        args << QStringLiteral("--timeout") << QString::number(m_options.idleTimeoutSeconds);
    // Started again: where the clients knew it.
    if (m_port > 0)
        args << QStringLiteral("--port") << QString::number(m_port);

    // Kept apart, error output cannot get in front of the port line and is still there for the
    // message.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    QElapsedTimer clock;
    clock.start();
    // Waits for a whole line, since part of one could be read as a shorter port number. An early
    // exit of the process ends the wait at once.
    while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning
        && clock.elapsed() < StartTimeoutMs)
        m_process.waitForReadyRead(100);
    bool ok = false;
    const int port = QString::fromLatin1(m_process.readLine()).trimmed().toInt(&ok);
    if (ok && port > 0) {
        m_port = port;
        return;
    }
    // Zero makes isRunning false, and a later start will not ask for a fixed port.
    m_port = 0;
    m_error = QStringLiteral("FTP server did not start: ")
        + QString::fromUtf8(m_process.readAllStandardError());
}
