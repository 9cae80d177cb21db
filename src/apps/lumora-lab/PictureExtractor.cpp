/*
 * Unpacks the pictures of an order folder into a target folder, after the whole order folder has
 * passed its check. Each entry of pictures.data is read in sequence, header before body, and its
 * body is streamed into a newly created file. The first failure stores its text in m_error and
 * ends the run before keep() is reached.
 */
#include "PictureExtractor.h"

#include "ExtractionFolder.h"
#include "order/OrderFolderCheck.h"
#include "order/PicturesDataReader.h"

#include "order/OrderFolder.h"

#include <QDir>
#include <QJsonObject>

bool PictureExtractor::run()
{
    if (!checkFolder())
        return false;
    OrderFolder order;
    // This OrderFolder is new, so it has to read the customer file itself before it can tell how
    // pictures.data is stored.
    order.readCustomerFile(m_folder);
    PicturesDataReader reader;
    if (!reader.open(QDir(m_folder).filePath(QStringLiteral("pictures.data")), order.picturesCompressed() != 0))
        return fail(reader.error());
    ExtractionFolder target;
    if (!target.open(m_target))
        return fail(target.error());
    for (qint32 i = 0; i < reader.count(); ++i) {
        if (!extractPicture(reader, target))
            return false;
    }
    if (!reader.atCleanEnd())
        return fail(reader.error());
    // Reached only when every entry is written and the reader confirms a clean end.
    target.keep();
    return true;
}

bool PictureExtractor::fail(const QString& error)
{
    m_error = error;
    return false;
}

bool PictureExtractor::checkFolder()
{
    OrderFolderCheck check(m_folder);
    if (check.run())
        return true;
    QString failed = OrderFolderCheck::checkName(check.failedCheck());
    // Code 0 stands for a check without a code of its own, so it is left out of the message.
    if (const int code = check.errorCode())
        failed += QStringLiteral(", error code %1").arg(code);
    return fail(QStringLiteral("%1: not a valid order folder (%2): %3").arg(m_folder, failed, check.message()));
}

bool PictureExtractor::extractPicture(PicturesDataReader& reader, ExtractionFolder& target)
{
    PicturesDataReader::Entry entry;
    if (!reader.readHeader(entry))
        return fail(reader.error());
    // The name is judged before any file is created under it.
    const QString refusal = OrderFolderCheck::nameRefusal(entry.packagedNameBytes);
    if (!refusal.isEmpty())
        return fail(refusal);
    const std::unique_ptr<QFile> file = target.create(entry.packagedName);
    if (!file)
        return fail(target.error());
    const QString path = QDir(m_target).filePath(entry.packagedName);
    // A short write counts as a failure, not only an error return.
    const auto write = [&file](const QByteArray& block) { return file->write(block) == block.size(); };
    if (!reader.readBody(entry, write)) {
        // readBody() can fail on either side, so the file's own error is looked at first to tell a
        // failed write from bad input.
        if (file->error() != QFileDevice::NoError)
            return fail(QStringLiteral("cannot write %1: %2").arg(path, file->errorString()));
        return fail(reader.error());
    }
    // Listed only once the body has been read and written, so a picture that fails midway does not
    // appear.
    m_written.append(QJsonObject{{QStringLiteral("packaged_name"), entry.packagedName},
                                 {QStringLiteral("file_name"), entry.fileName},
                                 {QStringLiteral("size"), entry.size},
                                 {QStringLiteral("path"), path}});
    return true;
}
