/*
 * Builds the order folder on disk in a fixed sequence and undoes it when a step fails.
 * `createFolder` draws the id, stores it in the customer and sets `m_folder`; the data files are
 * written only after that. `m_folder` is the state the steps share: it tells `abandon` what to
 * delete and `folder` what to report. `packageAndRecord` runs `package` first, then adds the
 * summary and the entry in the order list.
 */
#include "order/OrderPackager.h"

#include "order/OrderId.h"
#include "order/Order.h"
#include "order/OrderList.h"

#include <QDir>
#include <QFileInfo>

namespace {
// DriveType of a CD or DVD drive.
constexpr int OpticalDrive = 5;
}

// The leading `::` picks the free function, as the bare name here means the member. `listedName`
// stays empty, which `packageAndRecord` takes as "use the folder itself".
OrderPackager::OrderPackager(Order& order)
    : newOrderId([] { return ::newOrderId(); }), m_order(order)
{
}

bool OrderPackager::package(const QString& parent)
{
    // Both are reset before the first check, so that an early failure shows neither an old error
    // nor the folder of an earlier run.
    m_order.clearError();
    m_folder.clear();
    if (!m_order.hasOrderableItems()) {
        m_order.setFailure(Order::NothingToOrder, QStringLiteral("the order has no product to package"));
        return false;
    }
    if (!m_order.hasFreeSpace(parent))
        return false;
    if (!createFolder(parent)) {
        m_order.setLastError(Order::FolderNotCreated);
        return false;
    }
    progress();
    AtomicFile::Failure failure;
    if (!m_order.writePicturesData(m_folder, &failure))
        return abandon(failure);
    progress();
    if (!m_order.saveOrder(QDir(m_folder).filePath(QStringLiteral("orders.data")), true, &failure))
        return abandon(failure);
    // Two reports in a row: a successful run makes five such calls itself.
    progress();
    progress();
    if (!m_order.writeCustomerData(m_folder, &failure))
        return abandon(failure);
    progress();
    return true;
}

bool OrderPackager::packageAndRecord(const QString& parent, const QString& version, const QString& savedName,
                                     OrderList& orderList)
{
    if (!package(parent))
        return false;
    AtomicFile::Failure failure;
    if (!m_order.writeSummary(QDir(m_folder).filePath(QStringLiteral("megrendeles.html")), version, &failure))
        return abandon(failure);
    const QString listed = listedName ? listedName(m_folder) : m_folder;
    // This failure does not go through `abandon`, because the folder is complete by now and must
    // stay, with `m_folder` still naming it.
    if (!orderList.setTitle(OrderList::Packed, listed, title(m_order.customer().orderID(), savedName))) {
        m_order.setFailure(Order::NotListed, QStringLiteral("cannot write the order list ")
                                                 + QDir::toNativeSeparators(orderList.filePath()));
        return false;
    }
    return true;
}

bool OrderPackager::abandon(const AtomicFile::Failure& failure)
{
    if (!failure.text.isEmpty())
        m_order.setFailure(failure.noSpace ? Order::NoSpace : Order::WriteFailed, failure.text);
    // The test matters: a `QDir` made from an empty string is the working directory, and that
    // would be removed.
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    m_folder.clear();
    return false;
}

QString OrderPackager::title(const QString& orderId, const QString& savedName)
{
    if (savedName.isEmpty())
        return orderId;
    return savedName + QStringLiteral(" [") + orderId + QLatin1Char(']');
}

QString OrderPackager::mediumPrompt(int driveType, const QString& label, const QString& serial)
{
    const QString request = driveType == OpticalDrive
        ? QStringLiteral("helyezze be a következő feliratú lemezt:")
        : QStringLiteral("csatlakoztassa a következő cserélhető lemezt:");
    return QStringLiteral("Az összeállítás folytatásához kérem ") + request + QLatin1Char('\n')
        + label + QStringLiteral(" [") + serial + QLatin1Char(']');
}

bool OrderPackager::compressPicturesFor(int zipType, const Pictures& pictures, bool current)
{
    switch (zipType) {
    case 0:
        return true;
    case 1:
        return false;
    case 2:
        return pictures.hasUncompressedFormat();
    default:
        return current;
    }
}

bool OrderPackager::createFolder(const QString& parent)
{
    QDir parentDir(parent);
    // `mkpath(".")` creates the parent itself with any missing folders above it, and succeeds if
    // it is already there.
    if (!parentDir.mkpath(QStringLiteral(".")))
        return false;
    // Two runs within one second may draw the same id: an existing folder is
    // another order and is never reused.
    for (int draw = 0; draw < MaxIdDraws; ++draw) {
        const QString id = newOrderId();
        m_order.customer().setOrderID(id);
        if (QFileInfo::exists(parentDir.filePath(id)))
            continue;
        // Only a taken name leads to another draw; a failed `mkdir` ends the run. The customer
        // keeps the last id drawn either way.
        if (!parentDir.mkdir(id))
            return false;
        m_folder = QDir::cleanPath(parentDir.absoluteFilePath(id));
        return true;
    }
    return false;
}

void OrderPackager::progress() const
{
    if (m_order.onProgress)
        m_order.onProgress();
}
