#include "PictureExtractor.h"

#include "ExtractionFolder.h"
#include "OrderFolderCheck.h"
#include "PicturesDataReader.h"

#include "order/OrderFolder.h"

#include <QDir>
#include <QJsonObject>

namespace {
// Why a stored packaged name cannot be a file name of the target folder;
// empty when it can.
QString nameRefusal(const QByteArray& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return QStringLiteral("not a file name");
    if (name.contains('\0'))
        return QStringLiteral("it holds a NUL byte");
    if (name.contains('/') || name.contains('\\'))
        return QStringLiteral("it holds a folder separator");
    return {};
}

// The bytes as printable ASCII, any other byte as \xNN.
QString escaped(const QByteArray& bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<quint8>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\')
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}
}

bool PictureExtractor::run()
{
    if (!checkFolder())
        return false;
    OrderFolder order;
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
    const QJsonObject& result = check.result();
    QString failed = result.value(QStringLiteral("check")).toString();
    if (const int code = result.value(QStringLiteral("error_code")).toInt())
        failed += QStringLiteral(", error code %1").arg(code);
    return fail(QStringLiteral("%1: not a valid order folder (%2): %3")
                    .arg(m_folder, failed, result.value(QStringLiteral("message")).toString()));
}

bool PictureExtractor::extractPicture(PicturesDataReader& reader, ExtractionFolder& target)
{
    PicturesDataReader::Entry entry;
    if (!reader.readHeader(entry))
        return fail(reader.error());
    const QString refusal = nameRefusal(entry.packagedNameBytes);
    if (!refusal.isEmpty())
        return fail(QStringLiteral("refused packaged name \"%1\": %2").arg(escaped(entry.packagedNameBytes), refusal));
    const std::unique_ptr<QFile> file = target.create(entry.packagedName);
    if (!file)
        return fail(target.error());
    const QString path = QDir(m_target).filePath(entry.packagedName);
    const auto write = [&file](const QByteArray& block) { return file->write(block) == block.size(); };
    if (!reader.readBody(entry, write)) {
        if (file->error() != QFileDevice::NoError)
            return fail(QStringLiteral("cannot write %1: %2").arg(path, file->errorString()));
        return fail(reader.error());
    }
    m_written.append(QJsonObject{{QStringLiteral("packaged_name"), entry.packagedName},
                                 {QStringLiteral("file_name"), entry.fileName},
                                 {QStringLiteral("size"), entry.size},
                                 {QStringLiteral("path"), path}});
    return true;
}
