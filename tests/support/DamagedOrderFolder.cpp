#include "DamagedOrderFolder.h"

#include "io/ByteWriter.h"
#include "io/Zlib.h"
#include "order/CustomerDataFile.h"
#include "order/OrderDataFile.h"
#include "order/OrderFolder.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace {
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Writes orders.data anew with `change` applied and the manifest made to
// match, as a tool that edits an order would.
// Writes the manifest anew, matching the files as they are now.
bool rewriteManifest(const QString& folder)
{
    OrderFolder center;
    return center.readCustomerFile(folder)
        && CustomerDataFile::writeToFolder(folder, center.customer(), center.orderTotal(),
                                           center.picturesCompressed() != 0);
}

bool rewriteOrders(const QString& folder, const std::function<void(OrderData&)>& change)
{
    const QString path = QDir(folder).filePath(QStringLiteral("orders.data"));
    OrderData orders;
    if (!OrderDataFile::load(path, orders) || orders.photos.isEmpty())
        return false;
    change(orders);
    return OrderDataFile::save(path, orders) && rewriteManifest(folder);
}
}

namespace DamagedOrderFolder {
bool damage(const QString& folder, const QString& kind)
{
    const QString pictures = QDir(folder).filePath(QStringLiteral("pictures.data"));
    if (kind == u"missing")
        return QFile::remove(pictures);
    if (kind == u"garble")
        return writeAll(QDir(folder).filePath(QStringLiteral("customer.data")), "not a zlib stream");
    if (kind == u"md5") {
        QByteArray bytes = readAll(pictures);
        bytes[bytes.size() - 1] = char(bytes.back() ^ 0x55);
        return writeAll(pictures, bytes);
    }
    if (kind == u"truncated") {
        QFile file(pictures);
        return file.resize(file.size() / 2) && rewriteManifest(folder);
    }
    if (kind == u"count") {
        return rewriteOrders(folder, [](OrderData& orders) {
            orders.photos << orders.photos.front();
            orders.photos.back().path = QStringLiteral("1.jpg");
        });
    }
    if (kind == u"escape") {
        // The first entry's packaged name: a length byte and the text, right
        // after the Int32 count.
        QByteArray bytes = readAll(pictures);
        const QByteArray name = "../0.jpg";
        bytes[4] = char(name.size());
        bytes.replace(5, name.size(), name);
        return writeAll(pictures, bytes)
            && rewriteOrders(folder, [](OrderData& orders) { orders.photos.front().path = QStringLiteral("../0.jpg"); });
    }
    if (kind == u"link") {
        // The same bytes, kept beside the folder and linked to from it.
        const QString outside = folder + QStringLiteral(".pictures.data");
        return QFile::rename(pictures, outside) && QFile::link(outside, pictures);
    }
    if (kind == u"inflating") {
        // One entry of 128 MiB of zeros in a zlib stream of about 130 kB,
        // under a name orders.data does not use; customer.data, rewritten,
        // says pictures.data is compressed and its manifest matches, so the
        // entry is read to its end before the names fail.
        ByteWriter out;
        out.writeInt32(1);
        out.writeShortString(QStringLiteral("nincs.jpg"));
        out.writeInt32(128 << 20);
        out.writeShortString(QStringLiteral("nincs.jpg"));
        QByteArray bytes = out.take();
        bytes.append(QByteArray(128 << 20, '\0'));
        OrderFolder center;
        return center.readCustomerFile(folder) && writeAll(pictures, Zlib::deflate(bytes, 1))
            && CustomerDataFile::writeToFolder(folder, center.customer(), center.orderTotal(), true);
    }
    if (kind == u"foreign")
        return rewriteOrders(folder, [](OrderData& orders) { orders.photos.front().path = QStringLiteral("/etc/passwd"); });
    return kind.isEmpty();
}

QMap<QString, QByteArray> files(const QString& folder)
{
    QMap<QString, QByteArray> result;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        result.insert(name, readAll(QDir(folder).filePath(name)));
    return result;
}
}
