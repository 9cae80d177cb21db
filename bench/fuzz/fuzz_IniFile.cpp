// libFuzzer target: the INI store over hostile language files, order lists
// (INI text) and settings files (XML text, plain or one zlib stream). A
// document that loads must save and load again to the same document, and
// every section the INI text made must be found by its name.
#include "config/IniFile.h"
#include "config/IniSection.h"
#include "io/Cp1250.h"
#include "io/Zlib.h"

#include <QRegularExpression>
#include <cstdint>
#include <cstdlib>

namespace {
QStringList linesOf(const QByteArray& bytes)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    return Cp1250::decode(bytes).split(lineEnd);
}

void checkIniText(const QStringList& lines)
{
    IniFile store;
    store.loadIniText(lines);
    for (const auto& section : store.sections()) {
        if (!store.findSection(section->name()))
            std::abort();
        for (const auto& key : section->keys()) {
            if (!section->findKey(key->name()))
                std::abort();
        }
    }
}

void checkXmlText(const QStringList& lines)
{
    IniFile store;
    if (!store.loadXmlText(lines))
        return;
    QStringList saved;
    store.saveXmlText(saved);
    IniFile again;
    if (!again.loadXmlText(saved))
        std::abort();
    QStringList savedAgain;
    again.saveXmlText(savedAgain);
    if (savedAgain != saved)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size));
    const QStringList lines = linesOf(bytes);
    checkIniText(lines);
    checkXmlText(lines);
    if (const auto inflated = Zlib::inflate(bytes, IniFile::maxXmlBytes))
        checkXmlText(linesOf(*inflated));
    return 0;
}
