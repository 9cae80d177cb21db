/*
 * Turns an order folder into a queue entry and sets up the connection it is sent with. A folder
 * already queued just restarts the queue; otherwise open checks the folder and collects the order
 * id and file sizes, configureUpload passes the settings on, and addTo appends the entry. A folder
 * that fails the checks leaves the queue untouched.
 */
#include "transfer/UploadRequest.h"

#include "catalogue/Endpoint.h"
#include "config/SettingsSchema.h"
#include "order/OrderFolder.h"
#include "transfer/FtpLogon.h"
#include "transfer/UploadQueue.h"

namespace {
QString fileLine(const char* name, qint64 size)
{
    // A size of 512 for "customer.data" gives "customer.data=512".
    return QLatin1String(name) + QLatin1Char('=') + QString::number(size);
}
}

UploadRequest::Outcome UploadRequest::uploadOrder(UploadQueue& queue, const QString& folder,
                                                  const Endpoint& endpoint, const IniFile& settings,
                                                  const SecretProtector& protector)
{
    if (queue.isOrderQueued(folder)) {
        queue.restartQueue();
        return Outcome::Restarted;
    }
    UploadRequest request;
    if (!request.open(folder))
        return Outcome::Invalid;
    // Must precede addTo, which can start a worker at once. The settings belong to the whole
    // queue, not to this order alone.
    configureUpload(queue, endpoint, settings, protector);
    request.addTo(queue);
    return Outcome::Queued;
}

bool UploadRequest::open(const QString& folder)
{
    m_folder = folder;
    // Cleared first, so a failed open leaves no id or files of an earlier order behind.
    m_orderId.clear();
    m_files.clear();
    OrderFolder center;
    if (!center.checkFolder(folder) || !center.readCustomerFile(folder)) {
        m_errorCode = center.errorCode();
        return false;
    }
    // A throwaway entry without files, built to apply the queue entry's own rule for order ids.
    const QueuedUpload probe(center.customer().orderID(), folder, {});
    if (!probe.hasPlainOrderId()) {
        m_errorCode = OrderFolder::InvalidCustomerFile;
        return false;
    }
    m_errorCode = OrderFolder::NoError;
    m_orderId = probe.orderId;
    m_files.append(fileLine("customer.data", center.customerSize()));
    // An empty summary is left out of the list, while the three data files are listed at any size.
    if (center.summarySize() > 0)
        m_files.append(fileLine("megrendeles.html", center.summarySize()));
    m_files.append(fileLine("orders.data", center.ordersSize()));
    m_files.append(fileLine("pictures.data", center.picturesSize()));
    return true;
}

void UploadRequest::addTo(UploadQueue& queue) const
{
    queue.addOrder(m_orderId, m_folder, m_files);
}

void UploadRequest::configureUpload(UploadQueue& queue, const Endpoint& endpoint, const IniFile& settings,
                                    const SecretProtector& protector)
{
    UploadSettings connection = FtpLogon::connection(endpoint, settings);
    if (connection.useProxy) {
        connection.proxyUser = SettingsSchema::readString(settings, SettingsSchema::ConnectionProxyUser);
        connection.proxyPassword = SettingsSchema::readProxyPassword(settings, protector);
        connection.proxyType = SettingsSchema::readInteger(settings, SettingsSchema::ConnectionProxyType);
    }
    queue.setSettings(connection);
    // With the retry setting off the limit is 0, whatever number of attempts is stored.
    queue.setRetryLimit(SettingsSchema::readBool(settings, SettingsSchema::UpdateAttemptFtp)
                            ? SettingsSchema::readInteger(settings, SettingsSchema::UpdateAttempts)
                            : 0);
}
