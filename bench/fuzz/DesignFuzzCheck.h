#pragma once

// Shared body of the design fuzz targets: the reader over a hostile container.
// A design that parses must compose back to a container that parses to the
// same bytes, and its JSON form must build those bytes. `load` attaches the
// container to a price list that has a type with id 1.
#include "catalogue/CatalogueFile.h"
#include "catalogue/DesignJson.h"
#include "catalogue/PriceList.h"
#include "io/FormatError.h"
#include "io/Zlib.h"

#include <cstdint>
#include <cstdlib>

template <typename File, typename Load>
void checkDesign(const QByteArray& container, Load load)
{
    PriceList list;
    const bool loaded = load(list, container);
    QByteArray written;
    try {
        written = File::compose(File::parse(container));
    } catch (const FormatError&) {
        if (loaded)
            std::abort();
        return;
    }
    if (!loaded || File::compose(File::parse(written)) != written)
        std::abort();
    QByteArray fromJson;
    try {
        fromJson = DesignJson::containerFromJson(DesignJson::containerToJson(written), {});
    } catch (const FormatError&) {
        return; // texts JSON cannot carry (undefined code points)
    }
    if (fromJson != written)
        std::abort();
}

// The input as a container, and inflated as a design file is.
template <typename File, typename Load>
int fuzzDesign(const std::uint8_t* data, std::size_t size, Load load)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size));
    checkDesign<File>(bytes, load);
    if (const auto inflated = Zlib::inflate(bytes, CatalogueFile::InflateLimit))
        checkDesign<File>(*inflated, load);
    return 0;
}
