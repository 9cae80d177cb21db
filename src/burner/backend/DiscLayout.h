#pragma once

#include "backend/DiscOrder.h"

#include <QList>
#include <QString>

// What goes on one disc: the chosen orders in their order, each as a folder
// named by its id with its three data files.
class DiscLayout {
public:
    struct File {
        QString sourcePath;
        QString discPath;
    };

    enum class Problem {
        None,
        NoOrders,
        UnusableId,     // an id that cannot name a folder of the disc
        DuplicateId,    // two orders would share one folder
        MissingFile,    // a data file is not a readable regular file
        DamagedOrder,   // a folder fails the check of a packaged order (as "order verify")
    };

    void addOrder(const DiscOrder& order) { m_orders.append(order); }
    void clear() { m_orders.clear(); }
    const QList<DiscOrder>& orders() const { return m_orders; }

    // For every order "pictures.data", "orders.data", "customer.data".
    QList<File> files() const;
    // Sum of the sizes of the source files that exist now.
    qint64 totalBytes() const;

    // The first reason the layout cannot be written, with the id or the
    // source path (the folder of a damaged order) concerned in `detail`
    // and, for a damaged order, the failed check in English in `reason`.
    // Reads every order folder whole to check its manifest.
    Problem problem(QString* detail = nullptr, QString* reason = nullptr) const;
    // An English sentence for a problem, for logs and the command line.
    static QString describe(Problem problem, const QString& detail, const QString& reason = {});
    // The first reason, described; empty when the layout can be written.
    QString problemText() const;

private:
    QList<DiscOrder> m_orders;
};
