#include "io/AtomicFile.h"

#include "io/DeviceWrite.h"

#include <QDir>
#include <QFileDevice>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace {
void report(AtomicFile::Failure* failure, const AtomicFile::Failure& what)
{
    if (failure)
        *failure = what;
}
}

bool AtomicFile::write(const QString& path, const QByteArray& bytes, Failure* failure)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        report(failure, failureOf(path, file));
        return false;
    }
    if (!writeFully(file, bytes.constData(), bytes.size())) {
        report(failure, failureOf(path, file));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        report(failure, failureOf(path, file));
        return false;
    }
    return true;
}

AtomicFile::Failure AtomicFile::failureOf(const QString& path, const QFileDevice& device)
{
    return failure(path, device.errorString());
}

AtomicFile::Failure AtomicFile::failure(const QString& path, const QString& reason)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (reason.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        return {true, QStringLiteral("not enough space on ") + shown};
    return {false, QStringLiteral("cannot write ") + shown + QStringLiteral(": ") + reason};
}
