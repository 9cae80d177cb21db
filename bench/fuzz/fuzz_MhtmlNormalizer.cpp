// libFuzzer target: the web-archive normaliser over hostile archives. An
// archive it accepts comes out in a form that it accepts again unchanged,
// with CR LF line ends only.
#include "io/MhtmlNormalizer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView archive(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto normalized = MhtmlNormalizer::normalize(archive);
    if (!normalized)
        return 0;
    if (normalized->count('\n') != normalized->count("\r\n"))
        std::abort();
    if (MhtmlNormalizer::normalize(*normalized) != normalized)
        std::abort();
    return 0;
}
