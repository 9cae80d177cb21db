#pragma once

#include "order/OrderData.h"

#include <QHash>
#include <QMultiHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>

class Order;

// Finds the pictures of a saved order that were moved, or whose memory card
// now mounts elsewhere, below a folder the customer names. The saved order
// keeps only paths, so saving also records each picture's byte size and
// pixel size beside it (the facts file). A missing picture is matched by its
// file name (letter case aside) and byte size, then by file name and pixel
// size; without recorded facts only a single picture of that name is taken.
// Candidates of the same name and byte size are copies, and the first is
// taken; several of the same name and pixel size but other byte sizes are
// not guessed between. search() may run on a worker thread while no other
// thread uses the object; everything else belongs to one thread.
class PictureRelinker {
public:
    struct Facts {
        qint64 bytes = -1;
        QSize pixels;
    };

    // The facts file of a saved order file.
    static QString factsPath(const QString& savedFile);
    // Writes the facts of the order's pictures; false when it cannot.
    static bool writeFacts(const Order& order, const QString& savedFile);

    // Reads the facts of `savedFile`, when it has them.
    explicit PictureRelinker(const QString& savedFile);

    // The picture paths of `data` that name no file, each once, in order.
    static QStringList missingPaths(const OrderData& data);
    // Looks for each of `missing` below `folder` (every level; links are
    // not followed). Raising `stop` from another thread ends the walk: the
    // search then returns false and has found nothing.
    bool search(const QString& folder, const QStringList& missing, const std::atomic_bool* stop = nullptr);
    // Missing path -> the picture found for it.
    const QHash<QString, QString>& found() const { return m_found; }
    // Rewrites the found paths in `data`.
    void relink(OrderData& data) const;

private:
    QString match(const QString& missing, const QStringList& candidates) const;

    QHash<QString, Facts> m_facts;
    QHash<QString, QString> m_found;
};
