// libFuzzer target: the album design reader over hostile containers and
// compressed files. A design that parses must compose back to a container
// that parses to the same bytes, and its JSON form must build those bytes.
#include "catalogue/AlbumTemplateFile.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/DesignJson.h"
#include "catalogue/TzqPriceList.h"
#include "io/FormatError.h"
#include "io/Zlib.h"

#include <cstdint>
#include <cstdlib>

namespace {
void loadAndCheck(const QByteArray& container)
{
    TzqPriceList list;
    list.albumTypes.push_back(std::make_unique<TzqAlbumType>());
    list.albumTypes.back()->id = 1;
    const bool loaded = list.loadAlbumTemplate(container);
    QByteArray written;
    try {
        written = AlbumTemplateFile::compose(AlbumTemplateFile::parse(container));
    } catch (const FormatError&) {
        if (loaded)
            std::abort();
        return;
    }
    if (!loaded || AlbumTemplateFile::compose(AlbumTemplateFile::parse(written)) != written)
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
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size));
    loadAndCheck(bytes);
    if (const auto inflated = Zlib::inflate(bytes, CatalogueFile::InflateLimit))
        loadAndCheck(*inflated);
    return 0;
}
