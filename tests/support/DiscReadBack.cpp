#include "DiscReadBack.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

QStringList DiscReadBack::extract(const QString& image, const QString& into, bool joliet)
{
    QProcess xorriso;
    QStringList arguments { QStringLiteral("-abort_on"), QStringLiteral("FAILURE") };
    if (joliet)
        arguments << QStringLiteral("-rockridge") << QStringLiteral("off") << QStringLiteral("-joliet") << QStringLiteral("on");
    arguments << QStringLiteral("-osirrox") << QStringLiteral("on") << QStringLiteral("-indev") << image
              << QStringLiteral("-extract") << QStringLiteral("/") << into;
    xorriso.start(QStringLiteral("xorriso"), arguments);
    if (!xorriso.waitForFinished(120000) || xorriso.exitStatus() != QProcess::NormalExit || xorriso.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("xorriso failed: ") + QString::fromLocal8Bit(xorriso.readAllStandardError())),
                     __FILE__, __LINE__);
        return {};
    }
    QStringList files;
    QDirIterator walk(into, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext())
        files.append(QDir(into).relativeFilePath(walk.next()));
    files.sort();
    return files;
}

bool DiscReadBack::sameBytes(const QString& one, const QString& other)
{
    auto digest = [](const QString& path) {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            return QByteArray();
        return hash.result();
    };
    const QByteArray first = digest(one);
    return !first.isEmpty() && first == digest(other);
}
