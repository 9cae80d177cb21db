/*
 * Unpacks an image with xorriso as a separate process, gives the owner write access to the
 * unpacked tree and lists its files; file contents are compared by their SHA-256 digests.
 */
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
    // xorriso carries out its arguments in order, so the choice of names must come before -indev
    // loads the image.
    if (joliet)
        arguments << QStringLiteral("-rockridge") << QStringLiteral("off") << QStringLiteral("-joliet") << QStringLiteral("on");
    arguments << QStringLiteral("-osirrox") << QStringLiteral("on") << QStringLiteral("-indev") << image
              << QStringLiteral("-extract") << QStringLiteral("/") << into;
    xorriso.start(QStringLiteral("xorriso"), arguments);
    // waitForFinished() is also false when xorriso could not be started, so a missing program ends
    // up here as well.
    if (!xorriso.waitForFinished(120000) || xorriso.exitStatus() != QProcess::NormalExit || xorriso.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("xorriso failed: ") + QString::fromLocal8Bit(xorriso.readAllStandardError())),
                     __FILE__, __LINE__);
        return {};
    }
    QStringList files;
    // The walk below does not visit the top folder itself, so its mode is changed separately.
    QFile::setPermissions(into, QFile::permissions(into) | QFile::WriteOwner | QFile::ExeOwner);
    QDirIterator walk(into, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // The disc's read-only modes would keep the test's folder from being removed.
        const QFile::Permissions owner = walk.fileInfo().isDir() ? QFile::WriteOwner | QFile::ExeOwner : QFile::WriteOwner;
        QFile::setPermissions(path, QFile::permissions(path) | owner);
        if (walk.fileInfo().isFile())
            files.append(QDir(into).relativeFilePath(path));
    }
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
    // An empty digest means that the file could not be read, so two unreadable files do not count
    // as equal. Two empty files do, because even no data has a digest.
    return !first.isEmpty() && first == digest(other);
}
