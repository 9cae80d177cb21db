// Upload throughput: one order folder (the four files packaging writes,
// random bytes) sent to a local pyftpdlib server through FtpClient, in the
// order upload's command sequence (MKD, CWD, then SIZE, TYPE I, STOR, SIZE
// per file), next to `curl -T` of the same files to the same server in the
// same run. Driven by bench/upload.sh.
//
// Usage: bench_Upload --work DIR --script PATH [--megabytes N] [--rounds N]

#include "transfer/FtpClient.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>

namespace {
constexpr double megabyte = 1e6;
const QString user = QStringLiteral("bench");

struct OrderFile {
    QString name;
    qint64 size;
};

QList<OrderFile> orderFiles(qint64 megabytes)
{
    const qint64 small = 2000 + 12000 + 6000;
    return { { QStringLiteral("customer.data"), 2000 }, { QStringLiteral("megrendeles.html"), 12000 },
        { QStringLiteral("orders.data"), 6000 },
        { QStringLiteral("pictures.data"), megabytes * 1000000 - small } };
}

bool writeRandom(const QString& path, qint64 size)
{
    QFile file(path);
    if (file.exists() && file.size() == size)
        return true;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    auto* words = reinterpret_cast<quint32*>(block.data());
    for (qint64 left = size; left > 0;) {
        QRandomGenerator::global()->fillRange(words, block.size() / 4);
        const qint64 part = qMin<qint64>(left, block.size());
        if (file.write(block.constData(), part) != part)
            return false;
        left -= part;
    }
    return true;
}

class Server {
public:
    Server(const QString& script, const QString& work, const QString& passwordFile)
    {
        const QString root = work + QStringLiteral("/server");
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        m_process.start(QStringLiteral("/usr/bin/python3"),
            { script, QStringLiteral("--root"), root, QStringLiteral("--user"), user,
                QStringLiteral("--password-file"), passwordFile, QStringLiteral("--log"),
                work + QStringLiteral("/server.log") });
        while (!m_process.canReadLine() && m_process.waitForReadyRead(15000)) { }
        port = QString::fromLatin1(m_process.readLine()).trimmed().toInt();
    }
    ~Server()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    int port = 0;

private:
    QProcess m_process;
};

bool uploadWithClient(FtpClient& client, const QString& folder, const QString& orderId,
    const QList<OrderFile>& files)
{
    if (!client.connectAndLogon())
        return false;
    client.makeDirectory(QLatin1Char('/') + orderId);
    if (!client.changeDirectory(QLatin1Char('/') + orderId))
        return false;
    for (const OrderFile& file : files) {
        const qint64 resumeAt = client.size(file.name);
        client.binary();
        client.store(folder + QLatin1Char('/') + file.name, file.name, resumeAt);
        if (client.size(file.name) != file.size)
            return false;
    }
    client.makeDirectory(QStringLiteral("KESZ"));
    const bool done = client.changeDirectory(QStringLiteral("KESZ"));
    client.quit();
    return done;
}

bool uploadWithCurl(int port, const QString& configFile, const QString& folder, const QString& orderId,
    const QList<OrderFile>& files)
{
    QStringList names;
    for (const OrderFile& file : files)
        names << folder + QLatin1Char('/') + file.name;
    QProcess curl;
    curl.start(QStringLiteral("curl"),
        { QStringLiteral("-sS"), QStringLiteral("--ftp-create-dirs"), QStringLiteral("-K"), configFile,
            QStringLiteral("-T"), QLatin1Char('{') + names.join(QLatin1Char(',')) + QLatin1Char('}'),
            QStringLiteral("ftp://127.0.0.1:%1/%2/").arg(port).arg(orderId) });
    curl.waitForFinished(-1);
    return curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
}

void print(const char* name, double seconds, qint64 bytes)
{
    std::printf("%-22s %8.2f s %9.1f MB/s\n", name, seconds, double(bytes) / megabyte / seconds);
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({ { QStringLiteral("work"), QStringLiteral("scratch folder"), QStringLiteral("DIR") },
        { QStringLiteral("script"), QStringLiteral("ftp_server.py"), QStringLiteral("PATH") },
        { QStringLiteral("megabytes"), QStringLiteral("order size"), QStringLiteral("N"), QStringLiteral("500") },
        { QStringLiteral("rounds"), QStringLiteral("best of"), QStringLiteral("N"), QStringLiteral("2") } });
    parser.process(app);
    const QString work = parser.value(QStringLiteral("work"));
    const qint64 megabytes = parser.value(QStringLiteral("megabytes")).toLongLong();
    const int rounds = qMax(1, parser.value(QStringLiteral("rounds")).toInt());
    if (work.isEmpty() || megabytes < 1)
        return 2;

    const QString folder = work + QStringLiteral("/order");
    QDir().mkpath(folder);
    const QList<OrderFile> files = orderFiles(megabytes);
    qint64 total = 0;
    for (const OrderFile& file : files) {
        if (!writeRandom(folder + QLatin1Char('/') + file.name, file.size))
            return 1;
        total += file.size;
    }
    const QString password = QString::number(QRandomGenerator::global()->generate64(), 36);
    const QString passwordFile = work + QStringLiteral("/password");
    const QString curlConfig = work + QStringLiteral("/curl.config");
    for (const auto& [path, text] : { std::pair { passwordFile, password },
             std::pair { curlConfig, QStringLiteral("user = \"%1:%2\"\n").arg(user, password) } }) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return 1;
        file.write(text.toUtf8());
    }

    double bestClient = 1e30;
    double bestCurl = 1e30;
    for (int round = 0; round < rounds; ++round) {
        Server server(parser.value(QStringLiteral("script")), work, passwordFile);
        if (server.port <= 0)
            return 1;
        FtpClient client;
        client.setEndpoint(FtpEndpoint { QStringLiteral("127.0.0.1"), server.port, user, password, true });
        QElapsedTimer clock;
        clock.start();
        if (!uploadWithClient(client, folder, QStringLiteral("CLIENT-%1").arg(round), files)) {
            std::fprintf(stderr, "FtpClient upload failed: %s\n", qPrintable(client.lastError()));
            return 1;
        }
        bestClient = qMin(bestClient, double(clock.nsecsElapsed()) / 1e9);
        clock.restart();
        if (!uploadWithCurl(server.port, curlConfig, folder, QStringLiteral("CURL-%1").arg(round), files)) {
            std::fprintf(stderr, "curl upload failed\n");
            return 1;
        }
        bestCurl = qMin(bestCurl, double(clock.nsecsElapsed()) / 1e9);
    }
    std::printf("order of %lld bytes in 4 files, best of %d rounds\n", total, rounds);
    print("FtpClient", bestClient, total);
    print("curl -T", bestCurl, total);
    std::printf("ratio (curl time / FtpClient time): %.2f\n", bestCurl / bestClient);
    return 0;
}
