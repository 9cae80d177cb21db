// libFuzzer target: the album design reader over hostile containers and
// compressed files.
#include "DesignFuzzCheck.h"
#include "catalogue/AlbumDesignFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzDesign<AlbumDesignFile>(data, size, [](PriceList& list, const QByteArray& bytes) {
        list.albumTypes.push_back(std::make_unique<AlbumType>());
        list.albumTypes.back()->id = 1;
        return list.loadAlbumDesign(bytes);
    });
}
