/*
 * Converts the map of delivery regions to its INI text and back. Both directions run the text
 * through MapFile::parse before they produce output, so text that does not parse is neither
 * printed nor packed. The functions return the exit code: 0, 1 for a failed file, or 2 for an
 * unknown action.
 */
#include "LabArguments.h"
#include "LabCommands.h"
#include "LabHelp.h"
#include "LabOutput.h"

#include "catalogue/MapFile.h"
#include "io/AtomicFile.h"
#include "io/RegularFile.h"

#include <cstdio>

namespace {

// Prints nothing on standard output until the file has been read and parsed, so a failure leaves
// it empty.
int dump(const QStringList& words)
{
    LabArguments args(QStringLiteral("map dump"), words);
    const QStringList operands = args.operands({ QStringLiteral("FILE") });
    if (!args.ok())
        return args.usageError();
    const QString file = operands.first();
    if (const int missing = LabOutput::failWhenMissing(file))
        return missing;
    QString error;
    const auto text = MapFile::readText(file, true, &error);
    if (!text)
        return LabOutput::fail(QStringLiteral("%1: %2").arg(file, error));
    // Only a map's text is printed: another zlib file (a price list, a
    // design) would otherwise come out as binary.
    if (!MapFile::parse(*text, &error))
        return LabOutput::fail(QStringLiteral("%1: not a valid map: %2").arg(file, error));
    // The text is written as read, not rebuilt from the parse result, which serves as a check
    // alone.
    const QByteArray utf8 = text->toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
    return 0;
}

int build(const QStringList& words)
{
    LabArguments args(QStringLiteral("map build"), words);
    const QString target = args.requiredOption(QStringLiteral("-o"), QStringLiteral("FILE"));
    const QStringList operands = args.operands({ QStringLiteral("INI") });
    if (!args.ok())
        return args.usageError();
    const QString source = operands.first();
    if (const int missing = LabOutput::failWhenMissing(source))
        return missing;
    QString error;
    // The size is bounded by MapFile::MaxTextBytes at the read, before the text is decoded.
    const std::optional<QByteArray> bytes = RegularFile::read(source, MapFile::MaxTextBytes, &error);
    if (!bytes)
        return LabOutput::fail(QStringLiteral("%1: %2").arg(source, error));
    const QString text = QString::fromUtf8(*bytes);
    // Comes before the write, so a faulty source leaves an existing target as it is.
    if (!MapFile::parse(text, &error))
        return LabOutput::fail(QStringLiteral("%1: not a valid map: %2").arg(source, error));
    AtomicFile::Failure failure;
    if (!AtomicFile::write(target, MapFile::build(text), &failure))
        return LabOutput::fail(failure.text);
    return 0;
}

}

// map dump FILE | map build INI -o FILE: the map of delivery regions and
// its INI text.
int runMapCommand(const QStringList& args)
{
    // Empty when no word was typed, which unknownCommand reports as a missing command.
    const QString action = args.value(0);
    if (action == QLatin1String("dump"))
        return dump(args.mid(1));
    if (action == QLatin1String("build"))
        return build(args.mid(1));
    return LabHelp::unknownCommand(QStringLiteral("map"), action);
}
