#pragma once

#include <QByteArray>
#include <QString>

class PriceList;

// Writes a price list in the lab's format: the container of lumora.zq3 with
// the directory in tag order (0 to 13, 999, 998) and the values in the same
// order, padding and ShortString tails as zeros. Scalar entries carry size 1,
// texts and documents their byte count, lists their record count. Effects and
// designs are not part of the file.
class PriceListWriter {
public:
    static QByteArray compose(const PriceList& list);
    // The compressed file; false with a reason in `error` when it cannot be
    // written.
    static bool save(const PriceList& list, const QString& fileName, QString* error = nullptr);
};
