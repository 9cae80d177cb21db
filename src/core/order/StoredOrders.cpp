/*
 * Moves orders between the open order, their saved files and the entries of the order list. The
 * name and saved file kept here describe the open order, so they change only once a save or load
 * has succeeded, or when the order is cleared. Loading and taking back need an empty order, which
 * startNewOrder() or setAside() provides. Functions that delete files drop the list entry last, so
 * a failed deletion leaves the entry in place for another try.
 */
#include "order/StoredOrders.h"

#include "codes/CreditAccount.h"
#include "io/AtomicFile.h"
#include "order/Order.h"
#include "order/OrderDataFile.h"
#include "order/OrderFolderCheck.h"
#include "order/OrderList.h"
#include "order/PictureRelinker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// What packaging writes into an order folder; nothing else is deleted.
const QStringList OrderFiles = {QStringLiteral("pictures.data"), QStringLiteral("orders.data"),
                                QStringLiteral("customer.data"), QStringLiteral("megrendeles.html")};
}

StoredOrders::StoredOrders(Order& order, OrderList& list, const QString& noName)
    : m_order(order)
    , m_list(list)
    , m_noName(noName)
    , m_orderName(noName)
{
}

QString StoredOrders::sectionOf(Kind kind)
{
    switch (kind) {
    case Kind::Saved:
        return OrderList::Saved;
    case Kind::Packed:
        return OrderList::Packed;
    case Kind::Uploaded:
        break;
    }
    return OrderList::Uploaded;
}

bool StoredOrders::isTitleTaken(const QString& title) const
{
    for (const OrderList::Entry& entry : m_list.entries(OrderList::Saved)) {
        if (entry.title == title)
            return true;
    }
    return false;
}

bool StoredOrders::save(QString* error)
{
    // An empty path stands for an order without a usable saved file, so a first save has to go
    // through saveAs().
    const QString path = m_list.savedOrderPath(m_savedFile);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("the order has not been saved yet");
        return false;
    }
    AtomicFile::Failure failure;
    if (m_order.saveOrder(path, false, &failure)) {
        m_order.markSaved();
        // Facts that cannot be written only make a later search less sure.
        PictureRelinker::writeFacts(m_order, path);
        return true;
    }
    if (error)
        *error = failure.text;
    return false;
}

bool StoredOrders::saveAs(const QString& title, QString* error)
{
    if (title.isEmpty() || isTitleTaken(title)) {
        if (error)
            *error = QStringLiteral("the name is empty or taken");
        return false;
    }
    const QString key = OrderList::newSavedOrderKey();
    AtomicFile::Failure failure;
    // The folder comes first, as the file is written into it. If creating it fails, saveOrder()
    // does not run and the failure text stays empty, which selects the message about the folder
    // below.
    if (!QDir().mkpath(m_list.dataFolder()) || !m_order.saveOrder(m_list.savedOrderPath(key), false, &failure)) {
        if (error)
            *error = failure.text.isEmpty() ? QStringLiteral("cannot create %1").arg(m_list.dataFolder()) : failure.text;
        return false;
    }
    if (!m_list.setTitle(OrderList::Saved, key, title)) {
        // Without an entry the new file could not be reached from the list, so it is taken away
        // again.
        QFile::remove(m_list.savedOrderPath(key));
        if (error)
            *error = QStringLiteral("cannot write %1").arg(m_list.filePath());
        return false;
    }
    PictureRelinker::writeFacts(m_order, m_list.savedOrderPath(key));
    // From here on nothing can fail, so the order's state, name and file change together.
    m_order.markSaved();
    m_orderName = title;
    m_savedFile = key;
    return true;
}

bool StoredOrders::startNewOrder(Answer answer, const std::function<bool()>& save,
                                 const std::function<void()>& dropViews, PersonalData personal)
{
    if (answer == Answer::Cancel)
        return false;
    // An order the customer wanted kept is never dropped unsaved.
    if (answer == Answer::Yes && !(save && save()))
        return false;
    // The views have to let go of the products before the order is cleared under them.
    if (dropViews)
        dropViews();
    clearOrder(personal);
    return true;
}

StoredOrders::AsideOrder StoredOrders::setAside(const std::function<void()>& dropViews)
{
    const Customer& customer = m_order.customer();
    // Everything is copied before clearOrder() below resets the name, the file, the transport and
    // the coupon.
    AsideOrder aside { m_order.orderData(false), m_orderName, m_savedFile, m_order.hasUnsavedChanges(),
        customer.transportIndex(), customer.couponCode(), customer.creditID() };
    if (dropViews)
        dropViews();
    clearOrder(PersonalData::Keep);
    return aside;
}

// An empty result means that nothing was lost, or that the order was not empty and nothing was put
// back.
QList<OrderLoader::Drop> StoredOrders::takeBack(const AsideOrder& aside)
{
    if (!m_order.isEmpty())
        return {};
    const QList<OrderLoader::Drop> lost = m_order.loadOrderData(aside.data);
    // The order counts as saved only if it was so when set aside and came back complete; otherwise
    // it no longer matches its file.
    if (!aside.unsavedChanges && lost.isEmpty())
        m_order.markSaved();
    m_orderName = aside.name;
    m_savedFile = aside.savedFile;
    Customer& customer = m_order.customer();
    const auto transports = static_cast<qint32>(m_order.priceList().transports.size());
    // Only the range is checked: with three transports index 2 is kept and index 3 becomes -1, no
    // choice.
    customer.setTransportIndex(aside.transportIndex < transports ? aside.transportIndex : -1);
    customer.setCouponCode(aside.couponCode);
    customer.setCreditID(aside.creditId);
    return lost;
}

void StoredOrders::clearOrder(PersonalData personal)
{
    m_orderName = m_noName;
    m_savedFile.clear();
    m_order.clearOrder();
    Customer& customer = m_order.customer();
    customer.setTransportIndex(-1);
    CreditAccount credit;
    // The credit id goes only when the check returns 10; with any other result it stays with the
    // customer.
    if (!customer.creditID().isEmpty() && checkCreditAccount(credit, customer.creditID()) == 10)
        customer.setCreditID({});
    customer.setCouponCode({});
    if (personal == PersonalData::Clear)
        customer.clearPersonalData();
}

bool StoredOrders::read(const QString& key, OrderData& data, QString* error) const
{
    const QString path = m_list.savedOrderPath(key);
    // An order that is not empty is refused here already, since load() could not take the data
    // afterwards.
    if (path.isEmpty() || !m_order.isEmpty()) {
        if (error)
            *error = QStringLiteral("the order is not empty or the file name is not valid");
        return false;
    }
    return OrderDataFile::load(path, data, error);
}

bool StoredOrders::load(const QString& key, const QString& title, const OrderData& data,
                        QList<OrderLoader::Drop>* dropped)
{
    // Checked again because the data may have been read some time before this call.
    if (m_list.savedOrderPath(key).isEmpty() || !m_order.isEmpty())
        return false;
    const QList<OrderLoader::Drop> lost = m_order.loadOrderData(data);
    if (dropped)
        *dropped = lost;
    // An order that left products out differs from its file.
    if (lost.isEmpty())
        m_order.markSaved();
    m_orderName = title;
    m_savedFile = key;
    return true;
}

bool StoredOrders::load(const QString& key, const QString& title, QList<OrderLoader::Drop>* dropped, QString* error)
{
    OrderData data;
    // When reading fails, the order and `dropped` stay untouched.
    return read(key, data, error) && load(key, title, data, dropped);
}

bool StoredOrders::importFolder(const OrderFolderCheck& check, const QString& name)
{
    if (check.failedCheck() != OrderFolderCheck::Check::None || check.orderId().isEmpty()
        || isListed(check.orderId(), check.folder()))
        return false;
    // The same absolute, cleaned form that isListed() compares, so different spellings of one path
    // do not make two entries.
    const QString key = QDir::cleanPath(QFileInfo(check.folder()).absoluteFilePath());
    return m_list.setTitle(OrderList::Packed, key, name + QStringLiteral(" [") + check.orderId() + u']');
}

bool StoredOrders::isListed(const QString& orderId, const QString& folder) const
{
    const QString key = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The opening bracket belongs to the comparison: order 12 looks for " [12]" and does not match
    // a title ending in " [112]". importFolder() must keep writing titles in this form.
    const QString tail = QStringLiteral(" [") + orderId + u']';
    for (const QString& section : {OrderList::Packed, OrderList::Uploaded}) {
        for (const OrderList::Entry& entry : m_list.entries(section)) {
            if (QDir::cleanPath(entry.key) == key || entry.title == orderId || entry.title.endsWith(tail))
                return true;
        }
    }
    return false;
}

bool StoredOrders::removeSaved(const QString& key)
{
    const QString path = m_list.savedOrderPath(key);
    if (path.isEmpty())
        return false;
    // A file that is already gone is no failure, so its entry can still be removed.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return false;
    QFile::remove(PictureRelinker::factsPath(path));
    return m_list.remove(OrderList::Saved, key);
}

bool StoredOrders::removeFolder(Kind kind, const QString& folder)
{
    const QFileInfo info(folder);
    // Saved entries are keyed by a file in the data folder, not by a folder of their own. A
    // relative path is refused because it would depend on the current directory.
    if (kind == Kind::Saved || folder.isEmpty() || !info.isAbsolute() || !info.isDir())
        return false;
    QDir dir(folder);
    for (const QString& name : OrderFiles) {
        const QString path = dir.filePath(name);
        // Missing files are skipped, so a call that stopped halfway can be repeated and finishes
        // the rest.
        if (QFileInfo(path).isFile() && !QFile::remove(path))
            return false;
    }
    // Whatever else the folder holds was not put there by packaging: kept.
    if (dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        QDir().rmdir(folder);
    return m_list.remove(sectionOf(kind), folder);
}
