#include "LabArguments.h"
#include "LabCommands.h"
#include "LabHelp.h"
#include "LabOutput.h"

#include "config/Language.h"
#include "config/TextCatalogue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace {

QJsonObject keyObject(const QString& section, const QString& key)
{
    return QJsonObject { { QStringLiteral("section"), section }, { QStringLiteral("key"), key } };
}

QJsonArray missingKeys(const IniFile& store)
{
    QJsonArray missing;
    for (const TextCatalogue::Entry& entry : TextCatalogue::entries()) {
        const QString section = QString::fromLatin1(entry.section);
        const QString key = QString::fromLatin1(entry.key);
        if (!store.findKey(section, key))
            missing.append(keyObject(section, key));
    }
    return missing;
}

// Keys of the file that no program looks up, each reported once.
QJsonArray unknownKeys(const IniFile& store)
{
    QJsonArray unknown;
    QSet<QString> reported;
    for (const auto& section : store.sections()) {
        for (const auto& key : section->keys()) {
            const QString id = section->name().toUpper() + QLatin1Char('\n') + key->name().toUpper();
            if (TextCatalogue::find(section->name(), key->name()) || reported.contains(id))
                continue;
            reported.insert(id);
            unknown.append(keyObject(section->name(), key->name()));
        }
    }
    return unknown;
}

}

// lang check FILE: the catalogue keys the file lacks and the file's keys
// that no program looks up. Exit 0 when nothing is missing.
int runLangCommand(const QStringList& args)
{
    if (args.value(0) != QLatin1String("check"))
        return LabHelp::unknownCommand(QStringLiteral("lang"), args.value(0));
    LabArguments arguments(QStringLiteral("lang check"), args.mid(1));
    const QStringList operands = arguments.operands({ QStringLiteral("FILE") });
    if (!arguments.ok())
        return arguments.usageError();
    const QString file = operands.first();
    if (const int missing = LabOutput::failWhenMissing(file))
        return missing;
    Language language;
    if (!language.load(file))
        return LabOutput::fail(QStringLiteral("cannot read language file: ") + file);
    const QJsonArray missing = missingKeys(language.store());
    LabOutput::printJson(QJsonObject {
        { QStringLiteral("file"), file },
        { QStringLiteral("missing"), missing },
        { QStringLiteral("unknown"), unknownKeys(language.store()) },
    });
    return missing.isEmpty() ? 0 : 1;
}
