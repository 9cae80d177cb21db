#include "FtpServer.h"

#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>

namespace {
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
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

FtpEndpoint FtpServer::endpoint(bool passive) const
{
    return FtpEndpoint { QStringLiteral("127.0.0.1"), m_port, m_options.user, m_options.password, passive };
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
    return QString::fromUtf8(TestSupport::readFile(m_dir.filePath(QStringLiteral("server.log"))));
}

QStringList FtpServer::commands() const
{
    static const QString marker = QStringLiteral("<- ");
    QStringList result;
    const QStringList lines = logText().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const qsizetype at = line.indexOf(marker);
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
        if (line == verb || line.startsWith(verb + QLatin1Char(' ')))
            ++count;
    }
    return count;
}

void FtpServer::start()
{
    if (!m_dir.isValid() || !QDir().mkpath(root())) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString passwordFile = m_dir.filePath(QStringLiteral("password"));
    TestSupport::writeFile(passwordFile, m_options.password.toUtf8());
    QStringList args { scriptPath(), QStringLiteral("--root"), root(), QStringLiteral("--user"),
        m_options.user, QStringLiteral("--password-file"), passwordFile, QStringLiteral("--log"),
        m_dir.filePath(QStringLiteral("server.log")) };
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

    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    QElapsedTimer clock;
    clock.start();
    while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning
        && clock.elapsed() < StartTimeoutMs)
        m_process.waitForReadyRead(100);
    bool ok = false;
    const int port = QString::fromLatin1(m_process.readLine()).trimmed().toInt(&ok);
    if (ok && port > 0) {
        m_port = port;
        return;
    }
    m_error = QStringLiteral("FTP server did not start: ")
        + QString::fromUtf8(m_process.readAllStandardError());
}
