/*
 * Lists, measures and checks the files of one disc before anything is written. The chosen orders
 * are the only state; files() builds its list from them on each call, and totalBytes() and
 * problem() both walk that list. problemText() turns the verdict of problem() into a sentence
 * through describe().
 */
#include "backend/DiscLayout.h"

#include "order/OrderFolderCheck.h"

#include <QFileInfo>
#include <QSet>

QList<DiscLayout::File> DiscLayout::files() const
{
    QList<File> result;
    for (const DiscOrder& order : m_orders) {
        for (const QString& name : DiscOrder::fileNames())
            result.append({ order.sourcePath(name), order.discPath(name) });
    }
    return result;
}

qint64 DiscLayout::totalBytes() const
{
    qint64 total = 0;
    for (const File& file : files()) {
        // A missing file adds nothing to the sum here; problem() is what reports it.
        const QFileInfo info(file.sourcePath);
        if (info.isFile())
            total += info.size();
    }
    return total;
}

DiscLayout::Problem DiscLayout::problem(QString* detail, QString* reason) const
{
    // None passes through here too, so a layout without a problem leaves `detail` empty. `reason`
    // is touched only for a damaged order.
    auto fail = [detail](Problem problem, const QString& what) {
        if (detail)
            *detail = what;
        return problem;
    };
    if (m_orders.isEmpty())
        return fail(Problem::NoOrders, {});
    // The tests run from cheap to costly: ids in memory, then file attributes, then the full read
    // of each order folder.
    QSet<QString> ids;
    for (const DiscOrder& order : m_orders) {
        if (!order.hasUsableId())
            return fail(Problem::UnusableId, order.id());
        // Joliet and Windows compare names without letter case.
        const QString folded = order.id().toCaseFolded();
        // "Job7" and "JOB7" both fold to "job7", so the second one is refused.
        if (ids.contains(folded))
            return fail(Problem::DuplicateId, order.id());
        ids.insert(folded);
    }
    for (const File& file : files()) {
        const QFileInfo info(file.sourcePath);
        if (!info.isFile() || !info.isReadable())
            return fail(Problem::MissingFile, file.sourcePath);
    }
    // A folder the lab would refuse must not reach a disc as if it were sound.
    for (const DiscOrder& order : m_orders) {
        OrderFolderCheck check(order.folder());
        if (!check.run()) {
            if (reason)
                *reason = check.message();
            return fail(Problem::DamagedOrder, order.folder());
        }
    }
    return fail(Problem::None, {});
}

QString DiscLayout::problemText() const
{
    QString detail;
    QString reason;
    // describe() takes both strings by reference, so it sees what problem() stored whichever
    // argument is evaluated first.
    return describe(problem(&detail, &reason), detail, reason);
}

QString DiscLayout::describe(Problem problem, const QString& detail, const QString& reason)
{
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::NoOrders:
        return QStringLiteral("No order was chosen for the disc.");
    case Problem::UnusableId:
        return QStringLiteral("The order id \"%1\" cannot name a folder on the disc.").arg(detail);
    case Problem::DuplicateId:
        return QStringLiteral("The order id \"%1\" is chosen twice.").arg(detail);
    case Problem::MissingFile:
        return QStringLiteral("The order file %1 is missing or cannot be read.").arg(detail);
    case Problem::DamagedOrder:
        // Both texts go in with one arg() call, so a "%2" inside the folder path is not replaced.
        return QStringLiteral("The order folder %1 is damaged (%2); nothing was written.").arg(detail, reason);
    }
    return {};
}
