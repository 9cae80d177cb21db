#pragma once

#include "io/AtomicFile.h"

#include <QString>

class Order;
struct OrderData;

// The recovery file of the open order: its saving form, kept beside the
// saved orders while the order holds changes that were not saved, so that
// the order survives an abnormal end of the program. Main thread only.
class OrderRecovery {
public:
    // `dataFolder` is the per-user data folder of the saved orders.
    explicit OrderRecovery(const QString& dataFolder);

    const QString& filePath() const { return m_filePath; }
    bool exists() const;

    // Writes the order's saving form (atomically) while it holds unsaved
    // changes, else removes the file: an empty or saved order needs none.
    // False, with `failure` saying why, when the file could not be written.
    bool update(const Order& order, AtomicFile::Failure* failure = nullptr) const;
    void remove() const;
    // Reads the file whole (Order::loadOrderData puts it into the order);
    // false, with `error` saying why, when it cannot be read.
    bool read(OrderData& data, QString* error = nullptr) const;

private:
    QString m_filePath;
};
