#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Order;
class OrderList;

// The orders manager's work on the order and orders.list, without a window:
// starting a new order, saving it under a name, loading a saved order,
// importing a packaged order folder and deleting entries. Remembers the name
// and the saved file of the order on screen. Main thread only.
class StoredOrders {
public:
    // The three kinds of orders.list entries, numbered as the tree keeps them.
    enum class Kind { Saved = 0, Packed = 1, Uploaded = 2 };
    enum class Answer { Yes, No, Cancel };

    StoredOrders(Order& order, OrderList& list, const QString& noName);

    static QString sectionOf(Kind kind);

    // "noname" (the language's text) until saved or loaded under a name.
    const QString& orderName() const { return m_orderName; }
    // The saved order's file name in the data folder; empty until saved.
    const QString& savedFile() const { return m_savedFile; }

    // A "SAVED" entry has exactly this title (letter case counts).
    bool isTitleTaken(const QString& title) const;

    // Overwrites the saved file; false (with `error`) when the order was
    // never saved or the file could not be written.
    bool save(QString* error = nullptr);
    // Writes a new saved file named by a fresh GUID and lists it under
    // `title`. The title must be new and not empty. On false nothing is
    // listed and the name stays.
    bool saveAs(const QString& title, QString* error = nullptr);

    // The "new order" step after the "Save?" question. Cancel ends; Yes runs
    // `save` first and keeps the order when that did not save; then
    // `dropViews` lets the views forget the products, and the order, its
    // transport, its coupon and a credit id of the "R-" kind are cleared and
    // the name is reset. True when the order was cleared.
    bool startNewOrder(Answer answer, const std::function<bool()>& save,
                       const std::function<void()>& dropViews = {});

    // Reads the saved order `key` into the (empty) order; on success the
    // name becomes `title`. `dropped` lists products left out.
    bool load(const QString& key, const QString& title, QStringList* dropped = nullptr,
              QString* error = nullptr);

    // Checks `folder` as a packaged order and lists it under "PACKED" with
    // the title `name` [order id]. Returns 0 or the folder check's code
    // (orders.list unchanged then), or ListNotWritten.
    static constexpr qint32 ListNotWritten = -1;
    qint32 importFolder(const QString& folder, const QString& name);

    // Deletes the saved file and its entry.
    bool removeSaved(const QString& key);
    // Deletes a packaged or uploaded order's files and its entry. Only the
    // four files of an order are removed, then the folder when that left it
    // empty; a folder that does not exist or whose files cannot be deleted
    // keeps its entry (false).
    bool removeFolder(Kind kind, const QString& folder);

private:
    void clearOrder();

    Order& m_order;
    OrderList& m_list;
    QString m_noName;
    QString m_orderName;
    QString m_savedFile;
};
