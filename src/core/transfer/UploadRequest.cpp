#include "transfer/UploadRequest.h"

#include "catalogue/TzqUpdate.h"
#include "config/SettingsSchema.h"
#include "order/TzqCenterObj.h"
#include "transfer/FtpLogon.h"
#include "transfer/TVexoFTPList.h"

namespace {
QString fileLine(const char* name, qint64 size)
{
    return QLatin1String(name) + QLatin1Char('=') + QString::number(size);
}
}

UploadRequest::Outcome UploadRequest::UploadOrder(TVexoFTPList& queue, const QString& folder,
                                                  const TzqUpdate& endpoint, const TOxINI& settings,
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
    TzqCenterObj center;
    if (!center.CheckFolder(folder) || !center.ReadCustomerFile(folder)) {
        m_errorCode = center.errorCode();
        return false;
    }
    const TVexoFTPObj probe(center.customer().orderID(), folder, {});
    if (!probe.HasPlainOrderId()) {
        m_errorCode = TzqCenterObj::InvalidCustomerFile;
        return false;
    }
    m_errorCode = TzqCenterObj::NoError;
    m_orderId = probe.OrderId;
    m_files.append(fileLine("customer.data", center.customerSize()));
    if (center.summarySize() > 0)
        m_files.append(fileLine("megrendeles.html", center.summarySize()));
    m_files.append(fileLine("orders.data", center.ordersSize()));
    m_files.append(fileLine("pictures.data", center.picturesSize()));
    return true;
}

void UploadRequest::AddTo(TVexoFTPList& queue) const
{
    queue.AddOrder(m_orderId, m_folder, m_files);
}

void UploadRequest::ConfigureUpload(TVexoFTPList& queue, const TzqUpdate& endpoint, const TOxINI& settings,
                                    const SecretProtector& protector)
{
    TVexoFTPSettings connection = FtpLogon::connection(endpoint, settings);
    if (connection.UseProxy) {
        connection.ProxyUser = Settings::readString(settings, Settings::ConnectionProxyUser);
        connection.ProxyPassword = Settings::readProxyPassword(settings, protector);
        connection.ProxyType = Settings::readInteger(settings, Settings::ConnectionProxyType);
    }
    queue.setSettings(connection);
    queue.setRetryLimit(Settings::readBool(settings, Settings::UpdateAttemptFtp)
                            ? Settings::readInteger(settings, Settings::UpdateAttempts)
                            : 0);
}
