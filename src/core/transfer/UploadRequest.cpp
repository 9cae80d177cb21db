#include "transfer/UploadRequest.h"

#include "catalogue/Endpoint.h"
#include "config/SettingsSchema.h"
#include "order/OrderFolder.h"
#include "transfer/FtpLogon.h"
#include "transfer/UploadQueue.h"

namespace {
QString fileLine(const char* name, qint64 size)
{
    return QLatin1String(name) + QLatin1Char('=') + QString::number(size);
}
}

UploadRequest::Outcome UploadRequest::UploadOrder(UploadQueue& queue, const QString& folder,
                                                  const Endpoint& endpoint, const IniFile& settings,
                                                  const SecretProtector& protector)
{
    if (queue.IsOrderQueued(folder)) {
        queue.RestartQueue();
        return Outcome::Restarted;
    }
    UploadRequest request;
    if (!request.Open(folder))
        return Outcome::Invalid;
    ConfigureUpload(queue, endpoint, settings, protector);
    request.AddTo(queue);
    return Outcome::Queued;
}

bool UploadRequest::Open(const QString& folder)
{
    m_folder = folder;
    m_orderId.clear();
    m_files.clear();
    OrderFolder center;
    if (!center.CheckFolder(folder) || !center.ReadCustomerFile(folder)) {
        m_errorCode = center.errorCode();
        return false;
    }
    const QueuedUpload probe(center.customer().orderID(), folder, {});
    if (!probe.HasPlainOrderId()) {
        m_errorCode = OrderFolder::InvalidCustomerFile;
        return false;
    }
    m_errorCode = OrderFolder::NoError;
    m_orderId = probe.OrderId;
    m_files.append(fileLine("customer.data", center.customerSize()));
    if (center.summarySize() > 0)
        m_files.append(fileLine("megrendeles.html", center.summarySize()));
    m_files.append(fileLine("orders.data", center.ordersSize()));
    m_files.append(fileLine("pictures.data", center.picturesSize()));
    return true;
}

void UploadRequest::AddTo(UploadQueue& queue) const
{
    queue.AddOrder(m_orderId, m_folder, m_files);
}

void UploadRequest::ConfigureUpload(UploadQueue& queue, const Endpoint& endpoint, const IniFile& settings,
                                    const SecretProtector& protector)
{
    UploadSettings connection = FtpLogon::connection(endpoint, settings);
    if (connection.UseProxy) {
        connection.ProxyUser = SettingsSchema::readString(settings, SettingsSchema::ConnectionProxyUser);
        connection.ProxyPassword = SettingsSchema::readProxyPassword(settings, protector);
        connection.ProxyType = SettingsSchema::readInteger(settings, SettingsSchema::ConnectionProxyType);
    }
    queue.setSettings(connection);
    queue.setRetryLimit(SettingsSchema::readBool(settings, SettingsSchema::UpdateAttemptFtp)
                            ? SettingsSchema::readInteger(settings, SettingsSchema::UpdateAttempts)
                            : 0);
}
