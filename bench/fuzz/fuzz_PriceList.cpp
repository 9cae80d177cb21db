// libFuzzer target: the price list reader over hostile containers and over
// hostile compressed files. A container that loads must write back and load
// again to the same bytes, and its JSON form must build the same bytes.
#include "catalogue/CatalogueFile.h"
#include "catalogue/PriceListJson.h"
#include "catalogue/PriceListWriter.h"
#include "catalogue/PriceList.h"
#include "io/FormatError.h"
#include "io/Zlib.h"

#include <cstdint>
#include <cstdlib>

namespace {
void loadAndCheck(const QByteArray& container)
{
    PriceList list;
    if (!list.loadFromContainer(container))
        return;
    const QByteArray written = PriceListWriter::compose(list);
    PriceList again;
    if (!again.loadFromContainer(written) || PriceListWriter::compose(again) != written)
        std::abort();
    PriceList fromJson;
    try {
        PriceListJson::fromJson(PriceListJson::toJson(again, false), {}, fromJson);
    } catch (const FormatError&) {
        return; // texts or numbers JSON cannot carry (undefined code points, NaN)
    }
    if (PriceListWriter::compose(fromJson) != written)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size));
    loadAndCheck(bytes);
    if (const auto inflated = Zlib::inflate(bytes, CatalogueFile::PriceListInflateLimit))
        loadAndCheck(*inflated);
    return 0;
}
