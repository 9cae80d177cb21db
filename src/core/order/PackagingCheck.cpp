/*
 * Decides whether a volume has room for an order's pictures and turns the order's last error into
 * text for the user. The space test compares the free bytes DiskSpace reports with the total size
 * of the pictures. The failure text only reads the error state held by the order, so it describes
 * the last failure recorded there.
 */
#include "order/PackagingCheck.h"

#include "config/Language.h"
#include "order/Order.h"
#include "platform/DiskSpace.h"

#include <QDir>

namespace {

QString errorText(const Language& language, const char* key, const char* defaultText)
{
    return language.text(QStringLiteral("errors"), QString::fromLatin1(key), QString::fromLatin1(defaultText));
}

QString reason(const Order& order, const Language& language)
{
    switch (order.lastError()) {
    case Order::NoSpace:
        return errorText(language, "009", "Not enught free space");
    case Order::FolderNotCreated:
        return errorText(language, "003", "Can not create output directory");
    case Order::PictureMissing:
        return errorText(language, "011", "File not found") + QLatin1Char('\r')
            + QDir::toNativeSeparators(order.missingFile());
    case Order::Cancelled:
        return errorText(language, "010", "Aborted by user");
    default:
        break;
    }
    // Reached for error codes without a case above; the order's own error text, when there is one,
    // follows on a new line.
    QString text = errorText(language, "013", "Undefined error");
    if (!order.lastErrorText().isEmpty())
        text += QLatin1Char('\r') + order.lastErrorText();
    return text;
}

}

bool PackagingCheck::enoughSpace(std::optional<qint64> available, qint64 needed)
{
    // The empty case is tested first, so the value is read only when present. The comparison is
    // strict: for 1,000,000 bytes needed, 900,001 available pass and 900,000 are refused.
    return !available || *available + FreeSpaceAllowance > needed;
}

bool PackagingCheck::enoughSpaceFor(const Order& order, const QString& folder)
{
    return enoughSpace(DiskSpace::bytesAvailable(folder), order.pictures().totalSize());
}

QString PackagingCheck::failureText(const Order& order, const Language& language)
{
    return errorText(language, "012", "Packaging failed!") + QStringLiteral("\r\r") + reason(order, language);
}
