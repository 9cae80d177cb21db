#pragma once

// Shared body of the design fuzz targets: the reader over a hostile container.
// A design that parses must compose back to a container that parses to the
// same bytes, and its JSON form must build those bytes. `load` attaches the
// container to a price list that has a type with id 1.
#include "catalogue/DesignJson.h"
#include "catalogue/PriceList.h"
#include "io/FormatError.h"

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
