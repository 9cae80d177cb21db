// libFuzzer target: a hostile language file read as the programs read it.
// Every section and key the file made must be found again by its name in
// another letter case (the first of the sections with that name).
#include "FuzzInputFile.h"
#include "config/IniSection.h"
#include "config/Language.h"

#include <cstdlib>

namespace {
// Names match with only A to Z folded, so only those change case here.
QString swapAsciiCase(const QString& name)
{
    QString swapped = name;
    for (QChar& c : swapped) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return swapped;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Language language;
    if (!language.load(fuzzInputFile(QStringLiteral("fuzz.lang"), fuzzInputBytes(data, size))))
        std::abort();
    language.localeName();
    for (const auto& section : language.store().sections()) {
        // Of sections with one name, and of keys, the first wins.
        if (language.store().findSection(swapAsciiCase(section->name())) != section.get())
            continue;
        for (const auto& key : section->keys()) {
            // U+FFFF never comes out of windows-1250 text.
            const QString absent(QChar(0xFFFF));
            if (language.text(swapAsciiCase(section->name()), swapAsciiCase(key->name()), absent) == absent)
                std::abort();
        }
    }
    return 0;
}
