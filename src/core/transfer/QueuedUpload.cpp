/*
 * Splits the "name=size" lines of a queued order, adds up their sizes and tests whether its id can
 * serve as a folder name.
 */
#include "transfer/QueuedUpload.h"

#include <algorithm>

QueuedUpload::QueuedUpload(QString id, QString orderFolder, QStringList fileLines)
    : folder(std::move(orderFolder))
    , orderId(std::move(id))
    , files(std::move(fileLines))
{
}

QString QueuedUpload::lineName(const QString& line)
{
    // Without a "=" the whole line is the name, while lineSize gives -1.
    return line.section(QLatin1Char('='), 0, 0);
}

qint64 QueuedUpload::lineSize(const QString& line)
{
    const qsizetype separator = line.indexOf(QLatin1Char('='));
    if (separator < 0)
        return -1;
    bool ok = false;
    const qint64 size = line.mid(separator + 1).toLongLong(&ok);
    return ok && size >= 0 ? size : -1;
}

qint64 QueuedUpload::totalBytes() const
{
    qint64 total = 0;
    for (const QString& line : files) {
        const qint64 size = lineSize(line);
        // The lines "a=100" and "b=x" total 101, so an unreadable size never lowers the sum.
        total += size < 0 ? 1 : size;
    }
    return total;
}

bool QueuedUpload::hasPlainOrderId() const
{
    if (orderId.isEmpty() || orderId == QStringLiteral(".") || orderId == QStringLiteral(".."))
        return false;
    return std::none_of(orderId.cbegin(), orderId.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
    });
}
