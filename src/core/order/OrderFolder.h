#pragma once

#include "order/CustomerDataFile.h"
#include "order/Customer.h"

#include <QString>
#include <memory>

// Checks a packaged order folder and reads its customer.data. Used by the
// orders manager's import, the upload and the disc writer. Failures are
// reported only through errorCode() and a false result.
class OrderFolder {
public:
    enum ErrorCode : qint32 {
        NoError = 0,
        FolderMissing = 10001,
        CustomerFileMissing = 10002,
        OrdersFileMissing = 10003,
        PicturesFileMissing = 10004,
        InvalidCustomerFile = 10005,
        LengthMismatch = 10006,
    };
    // Decompressed customer.data is never allowed to grow beyond this.
    static constexpr qint64 MaxCustomerData = qint64(16) << 20;

    OrderFolder();

    // The folder exists and holds customer.data, orders.data and
    // pictures.data; records their sizes and that of megrendeles.html
    // (0 when absent). Stops at the first missing piece.
    bool checkFolder(const QString& folder);
    // Validates folder/customer.data and reads it into customer(). A file
    // that cannot be decompressed or read sets InvalidCustomerFile.
    bool readCustomerFile(const QString& folder);

    qint32 errorCode() const { return m_errorCode; }
    qint16 version() const { return m_summary.version; }
    quint8 picturesCompressed() const { return m_summary.picturesCompressed; }
    double orderTotal() const { return m_summary.orderTotal; }
    const QList<CustomerDataFile::ManifestEntry>& manifest() const { return m_summary.manifest; }
    qint64 customerSize() const { return m_customerSize; }
    qint64 ordersSize() const { return m_ordersSize; }
    qint64 picturesSize() const { return m_picturesSize; }
    qint64 summarySize() const { return m_summarySize; }
    const Customer& customer() const { return *m_customer; }

private:
    bool fail(ErrorCode code);

    qint32 m_errorCode = NoError;
    CustomerDataFile::Summary m_summary;
    qint64 m_customerSize = 0;
    qint64 m_ordersSize = 0;
    qint64 m_picturesSize = 0;
    qint64 m_summarySize = 0;
    std::unique_ptr<Customer> m_customer;
};
