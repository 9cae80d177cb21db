/*
 * Builds an order folder file by file, each step running only if the one before it succeeded, and
 * lists the names expected on a disc. customer.data is written last because its manifest covers
 * the files already there. The packaged name must be the same in pictures.data and orders.data.
 */
#include "DiscOrderFixture.h"

#include "order/Customer.h"
#include "order/CustomerDataFile.h"
#include "order/OrderData.h"
#include "order/OrderDataFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

namespace {
// The count, one entry header and the picture's bytes.
constexpr qint64 EntryStart = 4 + 516;
const QByteArray PackagedName = QByteArrayLiteral("0.jpg");

// A fixed field of 256 bytes: the length, the text, then zeros. "0.jpg" gives a 5, five characters
// and 250 zeros. The text may have at most 255 bytes.
QByteArray shortString(const QByteArray& text)
{
    QByteArray field(256, '\0');
    field[0] = char(text.size());
    field.replace(1, text.size(), text);
    return field;
}

QByteArray int32(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

bool writeBytes(QFile& file, qint64 size, bool sparse)
{
    // The position equals the bytes already written, so the file grows by exactly `size` without
    // the zeros being written out.
    if (sparse)
        return file.resize(file.pos() + size);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    // The last block is cut to what is left: 150,000 bytes are written as 65,536, 65,536 and
    // 18,928.
    for (qint64 done = 0; done < size; done += block.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        if (file.write(block.constData(), qMin<qint64>(block.size(), size - done)) < 0)
            return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& start, qint64 restBytes, bool sparse)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() && writeBytes(file, restBytes, sparse);
}

bool writePictures(const QString& folder, qint64 picturesBytes, bool sparse)
{
    // The count takes 4 bytes and the entry header 256 + 4 + 256, so 520 precede the picture. A
    // request for 1000 leaves 480 for it.
    const qint64 pictureBytes = qMax<qint64>(1, picturesBytes - EntryStart);
    // The size field is a signed 32-bit number, so the picture must stay below 2 GiB.
    const QByteArray start = int32(1) + shortString(PackagedName) + int32(qint32(pictureBytes))
        + shortString(QByteArrayLiteral("/home/customer/") + PackagedName);
    return writeFile(QDir(folder).filePath(QStringLiteral("pictures.data")), start, pictureBytes, sparse);
}

bool writeOrders(const QString& folder)
{
    OrderData orders;
    OrderData::Photo photo;
    photo.path = QString::fromLatin1(PackagedName);
    photo.sizeId = 1;
    photo.copies = 1;
    orders.photos.append(photo);
    return OrderDataFile::save(QDir(folder).filePath(QStringLiteral("orders.data")), orders);
}
}

QString DiscOrderFixture::make(const QString& root, const QString& id, qint64 picturesBytes, bool sparse)
{
    const QString folder = QDir(root).filePath(id);
    Customer customer;
    customer.setOrderID(id);
    const bool made = QDir().mkpath(folder) && writePictures(folder, picturesBytes, sparse) && writeOrders(folder)
        && writeFile(QDir(folder).filePath(QStringLiteral("megrendeles.html")), {}, 100, false)
        && CustomerDataFile::writeToFolder(folder, customer, 1990.0, false);
    if (!made) {
        // qFail() records the failure but does not end the test, so callers still receive the
        // empty path.
        QTest::qFail("the order folder cannot be made", __FILE__, __LINE__);
        return {};
    }
    return folder;
}

QStringList DiscOrderFixture::discFiles(const QStringList& ids)
{
    QStringList files;
    for (const QString& id : ids) {
        for (const char* name : { "customer.data", "orders.data", "pictures.data" })
            files.append(id + QLatin1Char('/') + QLatin1String(name));
    }
    // DiscReadBack::extract() sorts its result too, so the two lists can be compared directly.
    files.sort();
    return files;
}
