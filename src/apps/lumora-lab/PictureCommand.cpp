/*
 * Implements two picture subcommands: one reports on a picture file as JSON, the other writes its
 * JPEG conversion to a chosen path. Both parse their words, stop when the file is missing, and
 * then ask refusal() whether an order would take it. They treat a refusal differently: info()
 * prints it as part of a successful report, while convert() fails with it. The return values are
 * exit codes, with 0 for success.
 */
#include "LabArguments.h"
#include "LabCommands.h"
#include "LabHelp.h"
#include "LabOutput.h"

#include "imaging/JpegConverter.h"
#include "imaging/PictureFormat.h"
#include "io/AtomicFile.h"
#include "io/RegularFile.h"
#include "order/PictureFactsCache.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QJsonObject>

namespace {

// Why an order would not take the file; empty when it would.
QString refusal(const QString& path, const PictureFacts& facts)
{
    // The tests run from cheap to costly. The extension decides first, then the facts already
    // gathered, and the file is opened only to find out which reason to give for a refusal.
    const PictureFormat::Kind kind = PictureFormat::ofPath(path);
    if (kind == PictureFormat::Kind::None)
        return QStringLiteral("not a picture format an order takes (by its extension)");
    if (facts.supported)
        return {};
    QFile file;
    if (!RegularFile::open(path, file))
        return QStringLiteral("the file cannot be opened");
    // Only formats that get converted are tested for being cut short. A damaged file of a format
    // sent as is gets the general message below.
    if (!PictureFormat::sentAsIs(kind) && PictureFormat::isCut(kind, file))
        return QStringLiteral("the file is damaged: it is cut short");
    return QStringLiteral("the file is damaged or not a picture: it cannot be read");
}

QString profileOf(const QString& path)
{
    // Declared before the reader, which only borrows the device, so the file is still there until
    // the reader is gone.
    QFile file;
    if (!RegularFile::open(path, file))
        return {};
    QImageReader reader(&file);
    // Decodes the whole picture to get at its colour space. A failed read gives a null image with
    // no valid colour space, and so an empty profile.
    const QColorSpace space = reader.read().colorSpace();
    return space.isValid() ? space.description() : QString();
}

int info(const QStringList& words)
{
    LabArguments args(QStringLiteral("picture info"), words);
    const QStringList operands = args.operands({QStringLiteral("FILE")});
    // operands.first() below needs a non-empty list, so the arguments have to be accepted before
    // it is touched.
    if (!args.ok())
        return args.usageError();
    const QString file = operands.first();
    if (const int missing = LabOutput::failWhenMissing(file))
        return missing;
    const PictureFacts facts = PictureFactsCache::of(file);
    const QString why = refusal(file, facts);
    const PictureFormat::Kind kind = PictureFormat::ofPath(file);
    QJsonObject json {{QStringLiteral("file"), file},
                      {QStringLiteral("format"), PictureFormat::name(kind)},
                      {QStringLiteral("bytes"), facts.fileSize},
                      {QStringLiteral("supported"), why.isEmpty()}};
    // A refused picture gets a reason in place of sizes and profile, and the command still returns
    // 0. Scripts have to look at "supported", not at the exit code.
    if (!why.isEmpty()) {
        json.insert(QStringLiteral("reason"), why);
    } else {
        json.insert(QStringLiteral("width"), facts.displaySize.width());
        json.insert(QStringLiteral("height"), facts.displaySize.height());
        json.insert(QStringLiteral("profile"), profileOf(file));
        json.insert(QStringLiteral("sent_as"), PictureFormat::sentAsIs(kind) ? QStringLiteral("as is")
                                                                            : QStringLiteral("JPEG"));
        // A picture can be supported and damaged at once, so this is reported apart from the
        // refusal.
        json.insert(QStringLiteral("damaged"), facts.damaged);
    }
    LabOutput::printJson(json);
    return 0;
}

int convert(const QStringList& words)
{
    LabArguments args(QStringLiteral("picture convert"), words);
    const QString target = args.requiredOption(QStringLiteral("-o"), QStringLiteral("OUT.jpg"));
    const QStringList operands = args.operands({QStringLiteral("FILE")});
    if (!args.ok())
        return args.usageError();
    const QString file = operands.first();
    if (const int missing = LabOutput::failWhenMissing(file))
        return missing;
    const QString why = refusal(file, PictureFactsCache::of(file));
    if (!why.isEmpty())
        return LabOutput::fail(QStringLiteral("%1: %2").arg(file, why));
    // Formats that are sent unchanged end here with an error, and no output file is written.
    if (!PictureFormat::converted(file))
        return LabOutput::fail(QStringLiteral("%1: a %2 is sent as it is; nothing to convert")
                                   .arg(file, PictureFormat::name(PictureFormat::ofPath(file))));
    QString error;
    // The JPEG is made completely in memory before the target is touched, so a failed conversion
    // leaves an existing output file as it was.
    const QByteArray jpeg = JpegConverter::convert(file, &error);
    if (jpeg.isEmpty())
        return LabOutput::fail(QStringLiteral("%1: %2").arg(file, error));
    AtomicFile::Failure failure;
    if (!AtomicFile::write(target, jpeg, &failure))
        return LabOutput::fail(failure.text);
    // Taken from the finished JPEG and not from the source, so the printed size is that of the
    // file just written.
    const QSize size = QImage::fromData(jpeg, "JPEG").size();
    LabOutput::printJson(QJsonObject {{QStringLiteral("file"), file},
                                      {QStringLiteral("output"), target},
                                      {QStringLiteral("bytes"), jpeg.size()},
                                      {QStringLiteral("width"), size.width()},
                                      {QStringLiteral("height"), size.height()}});
    return 0;
}

}

// picture info FILE | picture convert FILE -o OUT.jpg: what orderdesk sees
// of a picture, and the JPEG packaging sends for it.
int runPictureCommand(const QStringList& args)
{
    // value(0) gives an empty string when no word follows, which then ends as an unknown command
    // instead of an out-of-range access.
    const QString action = args.value(0);
    if (action == QLatin1String("info"))
        return info(args.mid(1));
    if (action == QLatin1String("convert"))
        return convert(args.mid(1));
    return LabHelp::unknownCommand(QStringLiteral("picture"), action);
}
