/*
 * Turns a design file into JSON and back. dump reads the container out of the catalogue file,
 * converts it and prints the JSON with its images; build reads the JSON, converts it to a
 * container and writes that as a catalogue file. Both directions use the same DesignInflateLimit,
 * and the first step that fails ends the command with one message.
 */
#include "LabArguments.h"
#include "LabCommands.h"
#include "LabHelp.h"
#include "LabOutput.h"
#include "LabSource.h"

#include "catalogue/CatalogueFile.h"
#include "catalogue/DesignJson.h"
#include "io/FormatError.h"

namespace {
int dump(const QStringList& words)
{
    LabArguments args(QStringLiteral("design dump"), words);
    const QStringList operands = args.operands({ QStringLiteral("FILE") });
    if (!args.ok())
        return args.usageError();
    const QString file = operands.first();
    // Zero means the file is there; any other value is already the exit code to return.
    if (const int missing = LabOutput::failWhenMissing(file))
        return missing;
    QString error;
    std::optional<QByteArray> container = CatalogueFile::read(file, &error, CatalogueFile::DesignInflateLimit);
    if (!container)
        return LabOutput::fail(QStringLiteral("%1: %2").arg(file, error));
    // Reading reports failure by an empty optional, converting by throwing FormatError; both end
    // as a message that starts with the file name.
    try {
        DesignJson::Images images;
        const QJsonObject json = DesignJson::containerToJson(*container, &images);
        // Nothing below needs the container, so its memory is released before the JSON is printed.
        container.reset();
        LabOutput::printJson(json, images);
    } catch (const FormatError& e) {
        return LabOutput::fail(QStringLiteral("%1: %2").arg(file, QString::fromStdString(e.what())));
    }
    return 0;
}

int build(const QStringList& words)
{
    LabArguments args(QStringLiteral("design build"), words);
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
    // Declared outside the try block because it is written after it. The output is not touched
    // until the conversion has succeeded, so a faulty source leaves an existing output file as it
    // was.
    QByteArray container;
    try {
        container = DesignJson::containerFromJson(json, LabSource::folderOf(source));
    } catch (const FormatError& e) {
        return LabOutput::fail(QStringLiteral("%1: %2").arg(source, QString::fromStdString(e.what())));
    }
    if (!LabSource::writeCatalogueFile(output, container, CatalogueFile::DesignInflateLimit, error))
        return LabOutput::fail(error);
    return 0;
}
}

int runDesignCommand(const QStringList& args)
{
    // Empty when no word was given, which leads to unknownCommand.
    const QString action = args.value(0);
    if (action == QStringLiteral("dump"))
        return dump(args.mid(1));
    if (action == QStringLiteral("build"))
        return build(args.mid(1));
    return LabHelp::unknownCommand(QStringLiteral("design"), action);
}
