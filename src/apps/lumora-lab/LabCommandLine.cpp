/*
 * Converts argv to strings that Qt can work with and turns them back for printing. fromArgv()
 * fills a table from descriptor path to user's name, and shown() and shownJson() search their text
 * for paths in that table. An argument without raw bytes never enters it, so in an ordinary run
 * the text is returned unchanged.
 */
#include "LabCommandLine.h"

#include "io/LocalFileName.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace {
QHash<QString, QString>& namesByDescriptorPath()
{
    static QHash<QString, QString> names;
    return names;
}

// `text` as it stands between the quotes of a JSON string.
QString jsonStringContent(const QString& text)
{
    // The compact array is ["..."], so two bytes are cut at each end: a"b becomes ["a\"b"] and
    // leaves a\"b.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(2, array.size() - 4));
}

QString descriptorPath(const QByteArray& bytes, int flags)
{
    // O_PATH needs no read permission on the file. The descriptor is left open because the path
    // works only as long as the number stays in use.
    const int descriptor = ::open(bytes.constData(), O_PATH | O_CLOEXEC | flags);
    if (descriptor < 0)
        return {};
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(descriptor);
    namesByDescriptorPath().insert(path, LocalFileName::decode(bytes));
    return path;
}

// A name to be created keeps its own bytes; only an existing folder above
// it is reached through a descriptor, so that Qt can make it.
QString argument(const QByteArray& bytes)
{
    const QString name = LocalFileName::decode(bytes);
    if (!LocalFileName::hasRawBytes(name))
        return name;
    const QString existing = descriptorPath(bytes, 0);
    if (!existing.isEmpty())
        return existing;
    const qsizetype slash = bytes.lastIndexOf('/');
    // No folder part, or only the root: nothing to replace.
    if (slash <= 0)
        return name;
    const QByteArray parent = bytes.left(slash);
    if (!LocalFileName::hasRawBytes(LocalFileName::decode(parent)))
        return name;
    const QString folder = descriptorPath(parent, O_DIRECTORY);
    if (folder.isEmpty())
        return name;
    // mid(slash) keeps the slash, so a new file "out" in a folder held by descriptor 5 becomes
    // /proc/self/fd/5/out.
    return folder + LocalFileName::decode(bytes.mid(slash));
}

}

QStringList LabCommandLine::fromArgv(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(argument(QByteArray(argv[i])));
    return arguments;
}

QString LabCommandLine::shown(const QString& text)
{
    return replaceDescriptorPaths(text, false);
}

QByteArray LabCommandLine::shownJson(const QByteArray& json)
{
    // Spares large JSON the conversion to QString and back when there is nothing to replace.
    if (namesByDescriptorPath().isEmpty() || !json.contains("/proc/self/fd/"))
        return json;
    return replaceDescriptorPaths(QString::fromUtf8(json), true).toUtf8();
}

QString LabCommandLine::replaceDescriptorPaths(const QString& text, bool inJson)
{
    const auto& names = namesByDescriptorPath();
    if (names.isEmpty())
        return text;
    // \d+ takes the whole number, so descriptor 12 is not mistaken for 1.
    static const QRegularExpression descriptorPath(QStringLiteral("/proc/self/fd/\\d+"));
    QString result;
    qsizetype copied = 0;
    for (auto match = descriptorPath.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const auto name = names.constFind(found.captured());
        // Not a path from the table: `copied` stays put, and the text goes over unchanged with the
        // next piece.
        if (name == names.constEnd())
            continue;
        result += QStringView(text).mid(copied, found.capturedStart() - copied);
        result += inJson ? jsonStringContent(*name) : *name;
        copied = found.capturedEnd();
    }
    result += QStringView(text).mid(copied);
    return result;
}
