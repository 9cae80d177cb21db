#pragma once

#include "io/AtomicFile.h"

#include <QString>
#include <functional>

class Order;
class OrderList;
class Pictures;

// The packaging run's core: turns the order into an order folder named by a
// new order id under a chosen parent folder. Main thread only; the order's
// onProgress and onMediaRequest are fired from inside the run.
class OrderPackager {
public:
    // How many ids are drawn before an existing folder is taken as a failure
    // to create one (ids of one second differ in 15 random bits).
    static constexpr int MaxIdDraws = 64;

    explicit OrderPackager(Order& order);

    // Draws a fresh order id; the order id generator unless replaced.
    std::function<QString()> newOrderId;
    // The name under which the order list records a packaged folder: the
    // folder itself unless replaced (the lab tool reaches folders whose
    // names are not UTF-8 through another path).
    std::function<QString(const QString& folder)> listedName;

    // Refused (NothingToOrder) for an order without an orderable product.
    // The order's free space check, new order id into the customer, a new folder
    // parent/id (never an existing one), pictures.data, orders.data in the
    // packaging form, customer.data, each written whole or failing. On false
    // the order's lastError (and lastErrorText) says why, and the folder
    // made by the run is removed again.
    bool package(const QString& parent);
    // Package, then megrendeles.html with `version`, then the folder under
    // "PACKED" of `orderList` titled after `savedName`. A failed run records
    // nothing; it leaves no folder, except when only the list could not be
    // written (NotListed): the folder is then complete and kept.
    bool packageAndRecord(const QString& parent, const QString& version, const QString& savedName,
                          OrderList& orderList);

    // The folder of the last successful run, or of one that failed with
    // NotListed; empty after any other failure.
    const QString& folder() const { return m_folder; }

    // The title of a packaged order: the bare id, or "name [id]" for an
    // order saved or loaded under a name.
    static QString title(const QString& orderId, const QString& savedName);
    // The question asking for the medium of a picture: its drive type (5 a
    // CD or DVD drive), volume label and serial.
    static QString mediumPrompt(int driveType, const QString& label, const QString& serial);
    // The compression of pictures.data for setting "ORDER" / "ziptype": 0
    // always, 1 never, 2 only when some picture is TIF, TIFF or BMP; other
    // values keep `current`.
    static bool compressPicturesFor(int zipType, const Pictures& pictures, bool current);

private:
    bool createFolder(const QString& parent);
    // Records `failure` (unless a picture check already set the error),
    // removes the run's folder and returns false.
    bool abandon(const AtomicFile::Failure& failure);
    void progress() const;

    Order& m_order;
    QString m_folder;
};
