// libFuzzer target: the map of delivery regions over hostile INI text and
// hostile compressed files. A text that parses must build into a file whose
// text parses again to as many regions.
#include "catalogue/MapFile.h"
#include "io/Cp1250.h"
#include "io/Zlib.h"

#include <cstdint>
#include <cstdlib>

namespace {
void parseAndCheck(const QString& text)
{
    const auto map = MapFile::parse(text);
    if (!map)
        return;
    const auto inflated = Zlib::inflate(MapFile::build(text), MapFile::MaxTextBytes);
    if (!inflated)
        std::abort();
    const auto again = MapFile::parse(Cp1250::decode(*inflated));
    if (!again || again->regions.size() != map->regions.size())
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size));
    parseAndCheck(Cp1250::decode(bytes));
    if (const auto inflated = Zlib::inflate(bytes, qint64(1) << 20))
        parseAndCheck(Cp1250::decode(*inflated));
    return 0;
}
