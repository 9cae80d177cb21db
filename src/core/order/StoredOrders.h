#pragma once

#include "order/OrderData.h"
#include "order/OrderLoader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Order;
class OrderFolderCheck;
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
    // Whether a new order also empties the customer's own data
    // ("PERSONAL" / "clear").
    enum class PersonalData { Keep, Clear };

    // The open order while the catalogue under it is replaced: its saving
    // form, its name and saved file, whether it held unsaved changes, and
    // the choices that a new order clears.
    struct AsideOrder {
        OrderData data;
        QString name;
        QString savedFile;
        bool unsavedChanges = false;
        qint32 transportIndex = -1;
        QString couponCode;
        QString creditId;
    };

    StoredOrders(Order& order, OrderList& list, const QString& noName);

    static QString sectionOf(Kind kind);

    // "noname" (the language's text) until saved or loaded under a name.
    const QString& orderName() const { return m_orderName; }
    // The saved order's file name in the data folder; empty until saved.
    const QString& savedFile() const { return m_savedFile; }

    // A "SAVED" entry has exactly this title (letter case counts).
    bool isTitleTaken(const QString& title) const;

    // Saving also records the pictures' facts beside the file, for
    // finding them again once they were moved (PictureRelinker). A save,
    // and a load that left nothing out, mark the order saved.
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
    // transport, its coupon and a credit id of the "R-" kind are cleared,
    // with `personal` Clear also the customer's own data, and the name is
    // reset. True when the order was cleared.
    bool startNewOrder(Answer answer, const std::function<bool()>& save,
                       const std::function<void()>& dropViews = {}, PersonalData personal = PersonalData::Keep);

    // Takes the order out without asking: `dropViews` lets the views forget
    // the products, then the order is cleared as a new order is (the
    // customer's own data stays).
    AsideOrder setAside(const std::function<void()>& dropViews = {});
    // Puts an order set aside back into the (empty) order, priced from the
    // catalogue loaded now; products whose types or pictures are gone are
    // left out and listed. A transport the catalogue no longer has is not
    // chosen again.
    QList<OrderLoader::Drop> takeBack(const AsideOrder& aside);

    // Reads the saved order `key` into `data` without touching the order.
    bool read(const QString& key, OrderData& data, QString* error = nullptr) const;
    // Puts `data`, read from the saved order `key`, into the (empty) order;
    // the name becomes `title`. `dropped` lists products left out.
    bool load(const QString& key, const QString& title, const OrderData& data,
              QList<OrderLoader::Drop>* dropped = nullptr);
    // Both steps at once.
    bool load(const QString& key, const QString& title, QList<OrderLoader::Drop>* dropped = nullptr,
              QString* error = nullptr);

    // Lists the folder of a passed `check` under "PACKED" with the title
    // `name` [order id]. False, with orders.list unchanged, when the check
    // did not pass, the order is listed already (isListed) or the list
    // could not be written.
    bool importFolder(const OrderFolderCheck& check, const QString& name);
    // The folder, or an order of the same id, is listed under "PACKED" or
    // "UPLOADED" already (titles end in " [id]" or are the bare id).
    bool isListed(const QString& orderId, const QString& folder) const;

    // Deletes the saved file and its entry.
    bool removeSaved(const QString& key);
    // Deletes a packaged or uploaded order's files and its entry. Only the
    // four files of an order are removed, then the folder when that left it
    // empty; a folder that does not exist or whose files cannot be deleted
    // keeps its entry (false).
    bool removeFolder(Kind kind, const QString& folder);

private:
    void clearOrder(PersonalData personal);

    Order& m_order;
    OrderList& m_list;
    QString m_noName;
    QString m_orderName;
    QString m_savedFile;
};
