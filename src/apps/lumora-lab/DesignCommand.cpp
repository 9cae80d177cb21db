#include "LabCommands.h"
#include "LabOutput.h"
#include "LabSource.h"

#include "catalogue/CatalogueFile.h"
#include "catalogue/DesignJson.h"
#include "io/FormatError.h"

namespace {
const QString Synopsis = QStringLiteral("design dump FILE | design build SRC.json -o FILE");

int dump(const QStringList& args)
{
    if (args.size() != 1)
        return LabOutput::usage(Synopsis);
    const QString file = args.first();
    QString error;
    std::optional<QByteArray> container = CatalogueFile::read(file, &error);
    if (!container)
        return LabOutput::fail(QStringLiteral("%1: %2").arg(file, error));
    try {
        DesignJson::Images images;
        const QJsonObject json = DesignJson::containerToJson(*container, &images);
        container.reset();
        LabOutput::printJson(json, images);
    } catch (const FormatError& e) {
        return LabOutput::fail(QStringLiteral("%1: %2").arg(file, QString::fromStdString(e.what())));
    }
    return 0;
}

int build(QStringList args)
{
    const QString output = LabOutput::takeOption(args, QStringLiteral("-o"));
    if (args.size() != 1 || output.isEmpty())
        return LabOutput::usage(Synopsis);
    const QString source = args.first();
    QJsonObject json;
    QString error;
    if (!LabSource::readObject(source, json, error))
        return LabOutput::fail(error);
    QByteArray container;
    try {
        container = DesignJson::containerFromJson(json, LabSource::folderOf(source));
    } catch (const FormatError& e) {
        return LabOutput::fail(QStringLiteral("%1: %2").arg(source, QString::fromStdString(e.what())));
    }
    if (!LabSource::writeCatalogueFile(output, container, error))
        return LabOutput::fail(error);
    return 0;
}
}

int runDesignCommand(const QStringList& args)
{
    const QString action = args.value(0);
    if (action == QStringLiteral("dump"))
        return dump(args.mid(1));
    if (action == QStringLiteral("build"))
        return build(args.mid(1));
    return LabOutput::usage(Synopsis);
}
