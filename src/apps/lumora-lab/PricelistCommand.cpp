/*
 * Converts price lists between their binary form and JSON: one action loads a list and prints it,
 * the other reads a JSON source and writes the binary file. Both first settle arguments and input
 * paths, and they return at the first problem with a non-zero exit code.
 */
#include "LabArguments.h"
#include "LabCommands.h"
#include "LabHelp.h"
#include "LabOutput.h"
#include "LabSource.h"

#include "catalogue/CatalogueFile.h"
#include "catalogue/CatalogueLoader.h"
#include "catalogue/PriceListJson.h"
#include "catalogue/PriceListWriter.h"
#include "catalogue/PriceList.h"
#include "io/FormatError.h"

#include <QFileInfo>

namespace {
int dump(const QStringList& words)
{
    LabArguments args(QStringLiteral("pricelist dump"), words);
    const QString designs = args.option(QStringLiteral("--designs"));
    const QStringList operands = args.operands({ QStringLiteral("FILE") });
    if (!args.ok())
        return args.usageError();
    // Taken only after the usage check, since first() needs a list that is not empty.
    const QString file = operands.first();
    // A result of 0 means the file is there and the command goes on; anything else is the exit
    // code.
    if (const int missing = LabOutput::failWhenMissing(file))
        return missing;
    if (!designs.isEmpty() && !QFileInfo(designs).isDir())
        return LabOutput::fail(QStringLiteral("%1: not a folder").arg(designs));
    PriceList list;
    // This text stands when the list is loaded together with a designs folder, because that call
    // is not handed `error`.
    QString error = QStringLiteral("not a readable price list");
    const bool loaded = designs.isEmpty() ? list.loadFromFile(file, &error)
                                          : CatalogueLoader::load(list, file, designs, {});
    if (!loaded)
        return LabOutput::fail(QStringLiteral("%1: %2").arg(file, error));
    LabOutput::printJson(PriceListJson::toJson(list, !designs.isEmpty()));
    return 0;
}

int build(const QStringList& words)
{
    LabArguments args(QStringLiteral("pricelist build"), words);
    const QString output = args.requiredOption(QStringLiteral("-o"), QStringLiteral("FILE"));
    const QStringList operands = args.operands({ QStringLiteral("SRC.json") });
    if (!args.ok())
        return args.usageError();
    const QString source = operands.first();
    if (const int missing = LabOutput::failWhenMissing(source))
        return missing;
    QJsonObject json;
    QString error;
    if (!LabSource::readObject(source, json, error))
        return LabOutput::fail(error);
    PriceList list;
    try {
        // The source's own folder goes along with the JSON. A FormatError from the conversion
        // becomes a message that starts with the source path, and nothing has been written by
        // then.
        PriceListJson::fromJson(json, LabSource::folderOf(source), list);
    } catch (const FormatError& e) {
        return LabOutput::fail(QStringLiteral("%1: %2").arg(source, QString::fromStdString(e.what())));
    }
    if (!LabSource::writeCatalogueFile(output, PriceListWriter::compose(list), CatalogueFile::PriceListInflateLimit, error))
        return LabOutput::fail(error);
    return 0;
}
}

int runPricelistCommand(const QStringList& args)
{
    // value(0) gives an empty string when there are no words, so a bare "pricelist" ends at
    // unknownCommand() instead of reading past the list.
    const QString action = args.value(0);
    if (action == QStringLiteral("dump"))
        return dump(args.mid(1));
    if (action == QStringLiteral("build"))
        return build(args.mid(1));
    return LabHelp::unknownCommand(QStringLiteral("pricelist"), action);
}
