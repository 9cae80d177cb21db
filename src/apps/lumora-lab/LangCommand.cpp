#include "LabArguments.h"
#include "LabCommands.h"
#include "LabHelp.h"
#include "LabOutput.h"

#include "config/Language.h"
#include "config/TextCatalogue.h"

#include <QHash>
#include <QSet>

namespace {

// Appends {"key", "section"} to the elements of a JSON array.
void appendKey(QByteArray& elements, const QString& section, const QString& key)
{
    elements += elements.isEmpty() ? "\n        " : ",\n        ";
    elements += "{\"key\": " + LabOutput::jsonString(key) + ", \"section\": " + LabOutput::jsonString(section) + '}';
}

// The JSON array of the elements.
QByteArray jsonArray(const QByteArray& elements)
{
    return elements.isEmpty() ? QByteArray("[]") : '[' + elements + "\n    ]";
}

QByteArray missingKeys(const IniFile& store)
{
    QByteArray missing;
    for (const TextCatalogue::Entry& entry : TextCatalogue::entries()) {
        const QString section = QString::fromLatin1(entry.section);
        const QString key = QString::fromLatin1(entry.key);
        if (!store.findKey(section, key))
            appendKey(missing, section, key);
    }
    return missing;
}

// The folded names of the sections that the file holds more than once.
QSet<QString> repeatedSections(const IniFile& store)
{
    QHash<QString, int> counts;
    for (const auto& section : store.sections())
        ++counts[IniSection::foldedName(section->name())];
    QSet<QString> repeated;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > 1)
            repeated.insert(count.key());
    }
    return repeated;
}

// Keys of the file that no program looks up, each reported once, as the
// elements of a JSON array. A file may hold millions of them, so the text is
// written directly instead of through a QJsonArray.
QByteArray unknownKeys(const IniFile& store)
{
    QByteArray json;
    const QSet<QString> repeated = repeatedSections(store);
    // Keys of repeated sections met so far; in any other section a key was
    // met before when the section finds an earlier one of its name.
    QSet<QString> keysOfRepeated;
    const auto seen = [&](const IniSection& section, const IniKey& key) {
        const QString folded = IniSection::foldedName(section.name());
        if (!repeated.contains(folded))
            return section.findKey(key.name()) != &key;
        const QString id = folded + QLatin1Char('\n') + IniSection::foldedName(key.name());
        const bool met = keysOfRepeated.contains(id);
        keysOfRepeated.insert(id);
        return met;
    };
    for (const auto& section : store.sections()) {
        for (const auto& key : section->keys()) {
            if (TextCatalogue::find(section->name(), key->name()) || seen(*section, *key))
                continue;
            appendKey(json, section->name(), key->name());
        }
    }
    return json;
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
    const QByteArray missing = missingKeys(language.store());
    LabOutput::printJsonText("{\n    \"file\": " + LabOutput::jsonString(file) + ",\n    \"missing\": " + jsonArray(missing)
                             + ",\n    \"unknown\": " + jsonArray(unknownKeys(language.store())) + "\n}\n");
    return missing.isEmpty() ? 0 : 1;
}
