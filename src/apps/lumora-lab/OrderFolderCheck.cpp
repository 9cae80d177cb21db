/*
 * Checks a packaged order folder stage by stage and stops at the first stage that fails, leaving
 * the outcome in m_result. The stages depend on their order: the customer file tells how
 * pictures.data is stored and supplies the manifest, orders.data fills m_order, and
 * checkPictures() collects m_packagedNames. Only then can checkPaths() compare the two sides. A
 * failing stage goes through fail(), whose false return travels straight up to the caller of
 * run().
 */
#include "OrderFolderCheck.h"

#include "PicturesDataReader.h"

#include "digest/Digest.h"
#include "order/OrderDataFile.h"
#include "order/OrderFolder.h"

#include <QDir>
#include <QSet>

namespace {
// Collects the distinct paths over all four product kinds, so a picture used by a photo and again
// on an album page counts once. checkPaths() relies on this when it compares counts.
QSet<QString> picturePaths(const OrderData& order)
{
    QSet<QString> paths;
    const auto add = [&paths](const QString& path) {
        // An empty path names no picture; counting it would make the set one larger than the
        // packaged names.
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
}

bool OrderFolderCheck::run()
{
    // "valid" starts as false and turns true only after the last check, so an early return needs
    // no cleanup here.
    m_result = {{QStringLiteral("valid"), false}, {QStringLiteral("folder"), m_folder}};
    OrderFolder center;
    if (!center.checkFolder(m_folder))
        return fail(QStringLiteral("folder"), QStringLiteral("a package file is missing"), center.errorCode());
    if (!center.readCustomerFile(m_folder))
        return fail(QStringLiteral("customer_data"), QStringLiteral("customer.data is not valid"),
                    center.errorCode());
    if (!OrderDataFile::load(QDir(m_folder).filePath(QStringLiteral("orders.data")), m_order))
        return fail(QStringLiteral("orders_data"), QStringLiteral("orders.data cannot be read"));
    if (!checkPictures(center.picturesCompressed() != 0))
        return false;
    QJsonObject manifest;
    // A name listed twice keeps its last value, since insert() replaces the earlier one.
    for (const CustomerDataFile::ManifestEntry& entry : center.manifest())
        manifest.insert(entry.name, entry.value);
    if (!checkManifest(manifest) || !checkPaths())
        return false;
    m_result.insert(QStringLiteral("valid"), true);
    m_result.insert(QStringLiteral("order_id"), center.customer().orderID());
    m_result.insert(QStringLiteral("pictures"), m_packagedNames.size());
    return true;
}

bool OrderFolderCheck::fail(const QString& check, const QString& message, int code)
{
    m_result.insert(QStringLiteral("check"), check);
    m_result.insert(QStringLiteral("error_code"), code);
    m_result.insert(QStringLiteral("message"), message);
    return false;
}

bool OrderFolderCheck::checkPictures(bool compressed)
{
    PicturesDataReader reader;
    // The error text is fetched when the lambda is called, so it belongs to the step that has just
    // failed.
    const auto damaged = [this, &reader] { return fail(QStringLiteral("pictures_data"), reader.error()); };
    if (!reader.open(QDir(m_folder).filePath(QStringLiteral("pictures.data")), compressed))
        return damaged();
    for (qint32 i = 0; i < reader.count(); ++i) {
        PicturesDataReader::Entry entry;
        // The empty callback means the body is read through without being stored; the names are
        // all that is kept.
        if (!reader.readHeader(entry) || !reader.readBody(entry, {}))
            return damaged();
        m_packagedNames << entry.packagedName;
    }
    if (!reader.atCleanEnd())
        return damaged();
    return true;
}

bool OrderFolderCheck::checkManifest(const QJsonObject& manifest)
{
    for (const QString& name : {QStringLiteral("pictures.data"), QStringLiteral("orders.data")}) {
        const QString expected = manifest.value(name).toString();
        // A missing entry and an empty digest both end here, so neither can pass as a match.
        if (expected.isEmpty())
            return fail(QStringLiteral("manifest"), QStringLiteral("no digest of %1").arg(name));
        const QString actual = Digest::ofFile(Digest::Md5, QDir(m_folder).filePath(name));
        if (actual != expected)
            return fail(QStringLiteral("manifest"), QStringLiteral("%1 does not match its digest").arg(name));
    }
    return true;
}

bool OrderFolderCheck::checkPaths()
{
    const QSet<QString> paths = picturePaths(m_order);
    const QSet<QString> packaged(m_packagedNames.cbegin(), m_packagedNames.cend());
    // The first comparison catches a name packaged twice: a, b, b gives a set of 2 against a list
    // of 3. The second catches a differing number of pictures.
    if (packaged.size() != m_packagedNames.size() || paths.size() != m_packagedNames.size())
        return fail(QStringLiteral("picture_count"),
                    QStringLiteral("pictures.data holds %1 pictures, orders.data names %2")
                        .arg(m_packagedNames.size())
                        .arg(paths.size()));
    // With equal counts and no duplicates, finding every path among the packaged names also proves
    // that no packaged picture goes unused.
    for (const QString& path : paths) {
        if (!packaged.contains(path))
            return fail(QStringLiteral("picture_paths"), QStringLiteral("%1 is not a packaged picture").arg(path));
    }
    return true;
}
