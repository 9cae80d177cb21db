/*
 * Decides whether a packaged order folder is whole and consistent, and keeps the first reason why
 * it is not. The steps in run() build on each other through members: orders.data yields the order,
 * pictures.data yields the packaged names, and the last step compares the two, so it cannot move
 * forward. A step that fails records itself through fail(), and result() turns that record into
 * JSON.
 */
#include "order/OrderFolderCheck.h"

#include "digest/Digest.h"
#include "order/OrderDataFile.h"
#include "order/OrderFolder.h"
#include "order/PicturesDataReader.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {
QSet<QString> picturePaths(const OrderData& order)
{
    // A set, so a picture used by several products counts once: three prints of a.jpg and an album
    // page with b.jpg give 2. Empty paths, as in unfilled calendar pages, are left out because
    // they name no picture.
    QSet<QString> paths;
    const auto add = [&paths](const QString& path) {
        if (!path.isEmpty())
            paths.insert(path);
    };
    for (const OrderData::Photo& photo : order.photos)
        add(photo.path);
    for (const OrderData::Poster& poster : order.posters)
        add(poster.path);
    for (const OrderData::Calendar& calendar : order.calendars)
        for (const OrderData::CalendarPage& page : calendar.pages)
            add(page.path);
    for (const OrderData::Album& album : order.albums)
        for (const OrderData::AlbumPage& page : album.pages)
            for (const OrderData::AlbumPicture& picture : page.pictures)
                add(picture.path);
    return paths;
}

// The bytes as printable ASCII, any other byte as \xNN.
QString escaped(const QByteArray& bytes)
{
    QString text;
    for (const char c : bytes) {
        // char may be signed, and a byte such as 0xE9 would then be negative and give a wrong hex
        // value.
        const auto byte = static_cast<quint8>(c);
        // The backslash is escaped as well, so an escape in the result cannot be confused with the
        // same characters in the name. A line feed becomes \x0a.
        if (byte >= 0x20 && byte < 0x7F && c != '\\')
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}
}

bool OrderFolderCheck::run(const std::atomic_bool* stop)
{
    // Everything but the order is cleared up front, so the object can be run again and a failure
    // does not show the names or order id of an earlier run.
    m_failed = Check::None;
    m_code = 0;
    m_message.clear();
    m_orderId.clear();
    m_packagedNames.clear();
    OrderFolder center;
    if (!center.checkFolder(m_folder))
        return fail(Check::Folder, QStringLiteral("a package file is missing"), center.errorCode());
    if (const QString link = linkInside(m_folder); !link.isEmpty())
        return fail(Check::Links, QStringLiteral("%1 is a symbolic link; an order folder holds only its own files").arg(link));
    if (!center.readCustomerFile(m_folder))
        return fail(Check::CustomerData, QStringLiteral("customer.data is not valid"), center.errorCode());
    m_order = {};
    if (!OrderDataFile::load(QDir(m_folder).filePath(QStringLiteral("orders.data")), m_order))
        return fail(Check::OrdersData, QStringLiteral("orders.data cannot be read"));
    // The digests first: they read the files as stored, so a folder whose
    // pictures.data was changed is refused before it is inflated.
    if (!checkManifest(center) || !checkPictures(center.picturesCompressed() != 0, stop) || !checkPaths())
        return false;
    // Set only here, after the last check, so a failed run leaves the order id empty.
    m_orderId = center.customer().orderID();
    return true;
}

// Call run() first: a new object already has Check::None, which is reported as valid.
QJsonObject OrderFolderCheck::result() const
{
    QJsonObject result {{QStringLiteral("valid"), m_failed == Check::None},
                        {QStringLiteral("folder"), m_folder}};
    if (m_failed == Check::None) {
        result.insert(QStringLiteral("order_id"), m_orderId);
        result.insert(QStringLiteral("pictures"), pictureCount());
    } else {
        result.insert(QStringLiteral("check"), checkName(m_failed));
        result.insert(QStringLiteral("error_code"), m_code);
        result.insert(QStringLiteral("message"), m_message);
    }
    return result;
}

// The text result() gives under "check". None yields an empty string, which result() does not use
// because it leaves the key out on success.
QString OrderFolderCheck::checkName(Check check)
{
    switch (check) {
    case Check::None:
        break;
    case Check::Folder:
        return QStringLiteral("folder");
    case Check::Links:
        return QStringLiteral("links");
    case Check::CustomerData:
        return QStringLiteral("customer_data");
    case Check::OrdersData:
        return QStringLiteral("orders_data");
    case Check::PicturesData:
        return QStringLiteral("pictures_data");
    case Check::Manifest:
        return QStringLiteral("manifest");
    case Check::PictureCount:
        return QStringLiteral("picture_count");
    case Check::PicturePaths:
        return QStringLiteral("picture_paths");
    }
    return {};
}

// Works on the stored bytes rather than the decoded name, and refuses both separators on every
// platform. "../a.jpg" is refused for its slash, while "..a.jpg" passes as a plain name.
QString OrderFolderCheck::nameRefusal(const QByteArray& name)
{
    QString reason;
    if (name.isEmpty() || name == "." || name == "..")
        reason = QStringLiteral("not a file name");
    else if (name.contains('\0'))
        reason = QStringLiteral("it holds a NUL byte");
    else if (name.contains('/') || name.contains('\\'))
        reason = QStringLiteral("it holds a folder separator");
    if (reason.isEmpty())
        return {};
    // Both values go into one arg() call so that a "%2" inside the name is not taken for the
    // placeholder of the reason.
    return QStringLiteral("refused packaged name \"%1\": %2").arg(escaped(name), reason);
}

QString OrderFolderCheck::linkInside(const QString& folder)
{
    // Hidden brings in dot names, and System brings in links whose target is missing, which Qt
    // otherwise leaves out on Unix. Only the folder's direct entries are listed; subfolders are
    // not entered.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            return entry.fileName();
    }
    return {};
}

bool OrderFolderCheck::fail(Check check, const QString& message, int code)
{
    m_failed = check;
    m_code = code;
    m_message = message;
    return false;
}

bool OrderFolderCheck::checkPictures(bool compressed, const std::atomic_bool* stop)
{
    PicturesDataReader reader;
    // Holds the reader by reference, so the error text is the one at the moment of failure, not at
    // this line.
    const auto damaged = [this, &reader] { return fail(Check::PicturesData, reader.error()); };
    if (!reader.open(QDir(m_folder).filePath(QStringLiteral("pictures.data")), compressed))
        return damaged();
    for (qint32 i = 0; i < reader.count(); ++i) {
        PicturesDataReader::Entry entry;
        if (!reader.readHeader(entry))
            return damaged();
        // Judged before the body is read, so a bad name ends the check without going through its
        // picture. It is reported under PicturePaths although pictures.data is still being read.
        const QString refusal = nameRefusal(entry.packagedNameBytes);
        if (!refusal.isEmpty())
            return fail(Check::PicturePaths, refusal);
        // The content is not kept; the callback only says whether to go on, and without a stop
        // flag it always does. A false result can therefore mean a raised flag or damaged data,
        // and the flag is looked at again to tell them apart.
        if (!reader.readBody(entry, [stop](const QByteArray&) { return !stop || !*stop; }))
            return stop && *stop ? fail(Check::PicturesData, QStringLiteral("the check was stopped")) : damaged();
        m_packagedNames << entry.packagedName;
    }
    // The loop reads exactly count() entries, so it cannot tell by itself whether the file ends
    // after the last one.
    if (!reader.atCleanEnd())
        return damaged();
    return true;
}

bool OrderFolderCheck::checkManifest(const OrderFolder& folder)
{
    for (const QString& name : {QStringLiteral("pictures.data"), QStringLiteral("orders.data")}) {
        QString expected;
        // There is no early exit, so if a name is listed twice the last entry counts. An empty
        // value is treated like a missing entry.
        for (const CustomerDataFile::ManifestEntry& entry : folder.manifest()) {
            if (entry.name == name)
                expected = entry.value;
        }
        if (expected.isEmpty())
            return fail(Check::Manifest, QStringLiteral("no digest of %1").arg(name));
        const QString actual = Digest::ofFile(Digest::Md5, QDir(m_folder).filePath(name));
        if (actual != expected)
            return fail(Check::Manifest, QStringLiteral("%1 does not match its digest").arg(name));
    }
    return true;
}

bool OrderFolderCheck::checkPaths()
{
    const QSet<QString> paths = picturePaths(m_order);
    const QSet<QString> packaged(m_packagedNames.cbegin(), m_packagedNames.cend());
    // A set smaller than the list means a name was packaged twice: a, a, b gives 2 against 3. With
    // both sizes equal, finding every path among the packaged names below also proves that no
    // packaged picture is unused.
    if (packaged.size() != m_packagedNames.size() || paths.size() != m_packagedNames.size())
        return fail(Check::PictureCount, QStringLiteral("pictures.data holds %1 pictures, orders.data names %2")
                                             .arg(m_packagedNames.size())
                                             .arg(paths.size()));
    for (const QString& path : paths) {
        if (!packaged.contains(path))
            return fail(Check::PicturePaths, QStringLiteral("%1 is not a packaged picture").arg(path));
    }
    return true;
}
