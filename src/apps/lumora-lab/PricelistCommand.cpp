#include "LabCommands.h"
#include "LabOutput.h"
#include "LabSource.h"

#include "catalogue/CatalogueLoader.h"
#include "catalogue/PriceListJson.h"
#include "catalogue/PriceListWriter.h"
#include "catalogue/PriceList.h"
#include "io/FormatError.h"

#include <QFileInfo>

namespace {
const QString Synopsis = QStringLiteral(
    "pricelist dump FILE [--designs DIR] | pricelist build SRC.json -o FILE");

int dump(QStringList args)
{
    const QString designs = LabOutput::takeOption(args, QStringLiteral("--designs"));
    if (args.size() != 1)
        return LabOutput::usage(Synopsis);
    const QString file = args.first();
    if (!designs.isEmpty() && !QFileInfo(designs).isDir())
        return LabOutput::fail(QStringLiteral("%1: not a folder").arg(designs));
    PriceList list;
    QString error = QStringLiteral("not a readable price list");
    const bool loaded = designs.isEmpty() ? list.loadFromFile(file, &error)
                                          : CatalogueLoader::load(list, file, designs, {});
    if (!loaded)
        return LabOutput::fail(QStringLiteral("%1: %2").arg(file, error));
    LabOutput::printJson(PriceListJson::toJson(list, !designs.isEmpty()));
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
    PriceList list;
    try {
        PriceListJson::fromJson(json, LabSource::folderOf(source), list);
    } catch (const FormatError& e) {
        return LabOutput::fail(QStringLiteral("%1: %2").arg(source, QString::fromStdString(e.what())));
    }
    if (!LabSource::writeCatalogueFile(output, PriceListWriter::compose(list), error))
        return LabOutput::fail(error);
    return 0;
}
}

int runPricelistCommand(const QStringList& args)
{
    const QString action = args.value(0);
    if (action == QStringLiteral("dump"))
        return dump(args.mid(1));
    if (action == QStringLiteral("build"))
        return build(args.mid(1));
    return LabOutput::usage(Synopsis);
}
