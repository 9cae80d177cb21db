#pragma once

#include <QString>
#include <QStringList>

// One packaged order on the disc: its folder and its id. On the disc it
// becomes a folder named by the id that holds the order's three data files,
// nothing else of the order folder.
class DiscOrder {
public:
    DiscOrder() = default;
    DiscOrder(const QString& title, const QString& folder, const QString& id);

    const QString& title() const { return m_title; }
    const QString& folder() const { return m_folder; }
    const QString& id() const { return m_id; }

    // "pictures.data", "orders.data", "customer.data": the files written, in this order.
    static const QStringList& fileNames();
    QString sourcePath(const QString& fileName) const;
    QString discPath(const QString& fileName) const;

    // The id names one folder at the root of the disc: not empty, no "/"
    // or "\", not "." or "..", at most 255 bytes.
    bool hasUsableId() const;

private:
    QString m_title;
    QString m_folder;
    QString m_id;
};
