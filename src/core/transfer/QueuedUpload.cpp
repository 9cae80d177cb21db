#include "transfer/QueuedUpload.h"

#include <algorithm>

QueuedUpload::QueuedUpload(QString orderId, QString folder, QStringList files)
    : Folder(std::move(folder))
    , OrderId(std::move(orderId))
    , Files(std::move(files))
{
}

QString QueuedUpload::LineName(const QString& line)
{
    return line.section(QLatin1Char('='), 0, 0);
}

qint64 QueuedUpload::LineSize(const QString& line)
{
    const qsizetype separator = line.indexOf(QLatin1Char('='));
    if (separator < 0)
        return -1;
    bool ok = false;
    const qint64 size = line.mid(separator + 1).toLongLong(&ok);
    return ok && size >= 0 ? size : -1;
}

qint64 QueuedUpload::TotalBytes() const
{
    qint64 total = 0;
    for (const QString& line : Files) {
        const qint64 size = LineSize(line);
        total += size < 0 ? 1 : size;
    }
    return total;
}

bool QueuedUpload::HasPlainOrderId() const
{
    if (OrderId.isEmpty() || OrderId == QStringLiteral(".") || OrderId == QStringLiteral(".."))
        return false;
    return std::none_of(OrderId.cbegin(), OrderId.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
    });
}
