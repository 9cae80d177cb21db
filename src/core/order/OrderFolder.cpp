/*
 * Examines a packaged order folder in two separate steps: one tests that its files are there and
 * notes their sizes, the other inflates customer.data and reads it into a new Customer and
 * summary. Both reset the shared error code first, so it speaks only of the latest call.
 */
#include "order/OrderFolder.h"

#include "io/Zlib.h"

#include <QFileInfo>

namespace {
// Size of the regular file, or -1 when there is none.
qint64 fileSize(const QString& path)
{
    // isFile() follows symbolic links, so a link to a file counts as that file.
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}
}

OrderFolder::OrderFolder() : m_customer(std::make_unique<Customer>()) {}

bool OrderFolder::fail(ErrorCode code)
{
    m_errorCode = code;
    return false;
}

bool OrderFolder::checkFolder(const QString& folder)
{
    m_errorCode = NoError;
    m_customerSize = m_ordersSize = m_picturesSize = m_summarySize = 0;
    if (!QFileInfo(folder).isDir())
        return fail(FolderMissing);
    // A missing file leaves its own size at -1 and the later ones at 0, so the sizes are
    // meaningful only after a true result.
    m_customerSize = fileSize(folder + QStringLiteral("/customer.data"));
    if (m_customerSize < 0)
        return fail(CustomerFileMissing);
    m_ordersSize = fileSize(folder + QStringLiteral("/orders.data"));
    if (m_ordersSize < 0)
        return fail(OrdersFileMissing);
    m_picturesSize = fileSize(folder + QStringLiteral("/pictures.data"));
    if (m_picturesSize < 0)
        return fail(PicturesFileMissing);
    m_summarySize = qMax<qint64>(0, fileSize(folder + QStringLiteral("/megrendeles.html")));
    return true;
}

bool OrderFolder::readCustomerFile(const QString& folder)
{
    m_errorCode = NoError;
    m_summary = {};
    // This destroys the previous Customer: a reference taken from customer() earlier must not be
    // used after this call.
    m_customer = std::make_unique<Customer>();
    const QString path = folder + QStringLiteral("/customer.data");
    // The stored size is held to the same limit as the inflated one, which refuses an oversized
    // file before any inflating.
    if (fileSize(path) > MaxCustomerData)
        return fail(InvalidCustomerFile);
    const auto data = Zlib::inflateFile(path, MaxCustomerData);
    if (!data)
        return fail(InvalidCustomerFile);
    switch (CustomerDataFile::read(*data, *m_customer, m_summary)) {
    case CustomerDataFile::ReadResult::Ok:
        return true;
    case CustomerDataFile::ReadResult::LengthMismatch:
        return fail(LengthMismatch);
    case CustomerDataFile::ReadResult::NotACustomerFile:
    case CustomerDataFile::ReadResult::Damaged:
        break;
    }
    return fail(InvalidCustomerFile);
}
