/*
 * Imports the file tree of a written session into a fresh libisofs image and compares the MD5 of
 * each file read back with the expected one. verify() leads: for each order expectedDigests()
 * collects the reference values and digestOnDisc() hashes the file's stream. The first mismatch,
 * read failure or cancel ends the run. The source stays the caller's and must remain valid until
 * verify() returns.
 */
#include "backend/DiscVerifier.h"
#include "backend/BurnHeaders.h"
#include "backend/BurnLibrary.h"

#include "digest/Digest.h"
#include "order/OrderFolder.h"

#include <QByteArray>
#include <QFile>
#include <QHash>

namespace {
// Manifest entries win; a file the manifest lacks is hashed from the source folder. Lower case on
// insertion makes the keys fit the lower-case fileNames().
QHash<QString, QString> expectedDigests(const DiscOrder& order)
{
    QHash<QString, QString> digests;
    OrderFolder folder;
    if (folder.readCustomerFile(order.folder())) {
        for (const auto& entry : folder.manifest())
            digests.insert(entry.name.toLower(), entry.value.toLower());
    }
    for (const QString& name : DiscOrder::fileNames()) {
        if (!digests.contains(name))
            digests.insert(name, Digest::ofFile(Digest::Md5, order.sourcePath(name)));
    }
    return digests;
}

// The MD5 of a file of the image; empty when it is missing or unreadable.
QString digestOnDisc(IsoImage* image, const QString& discPath, const std::atomic_bool& stop)
{
    IsoNode* node = nullptr;
    // libisofs looks paths up from the root, so "A1/orders.data" becomes "/A1/orders.data".
    const QByteArray path = QFile::encodeName(QLatin1Char('/') + discPath);
    // The cast to IsoFile below is valid only for a regular file node, hence the test of the type.
    if (iso_tree_path_to_node(image, path.constData(), &node) != 1 || iso_node_get_type(node) != LIBISO_FILE)
        return {};
    IsoStream* stream = iso_file_get_stream(reinterpret_cast<IsoFile*>(node));
    if (!stream || iso_stream_open(stream) < 0)
        return {};
    Digest digest(Digest::Md5);
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    int count = 0;
    while (!stop && (count = iso_stream_read(stream, buffer.data(), size_t(buffer.size()))) > 0)
        digest.addData(QByteArrayView(buffer.constData(), count));
    iso_stream_close(stream);
    // A count of 0 is the normal end of the stream. After an error or a stop the digest covers
    // only part of the file and is dropped.
    return count < 0 || stop ? QString() : digest.hexResult();
}
}

QString DiscVerifier::verify(iso_data_source* source, quint32 startBlock, const DiscLayout& layout,
                             const std::atomic_bool& stop)
{
    if (!source)
        return QStringLiteral("The written data cannot be read back.");
    IsoImage* image = nullptr;
    if (iso_image_new(nullptr, &image) < 0)
        return QStringLiteral("The written data cannot be read back.");
    IsoReadOpts* options = nullptr;
    iso_read_opts_new(&options, 0);
    iso_read_opts_set_start_block(options, startBlock);
    const int imported = iso_image_import(image, source, options, nullptr);
    iso_read_opts_free(options);
    QString difference;
    if (imported < 0)
        difference = QStringLiteral("The written file system cannot be read: ") + BurnLibrary::isoErrorText(imported);
    // A break in the inner loop leaves only that loop; the filled `difference` then ends this one.
    for (int i = 0; difference.isEmpty() && i < layout.orders().size(); ++i) {
        const DiscOrder& order = layout.orders()[i];
        const QHash<QString, QString> expected = expectedDigests(order);
        for (const QString& name : DiscOrder::fileNames()) {
            const QString found = digestOnDisc(image, order.discPath(name), stop);
            // Tested before the empty result, because a stop also yields an empty digest and would
            // otherwise be reported as an unreadable file.
            if (stop) {
                difference = QStringLiteral("The check was cancelled.");
                break;
            }
            if (found.isEmpty()) {
                difference = QStringLiteral("%1 cannot be read back.").arg(order.discPath(name));
                break;
            }
            if (found != expected.value(name)) {
                difference = QStringLiteral("%1 differs from the order (MD5 %2, expected %3).")
                                 .arg(order.discPath(name), found, expected.value(name));
                break;
            }
        }
    }
    iso_image_unref(image);
    return difference;
}
