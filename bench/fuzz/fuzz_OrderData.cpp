// libFuzzer target: the orders.data reader over hostile records and over
// hostile compressed files. What parses must serialise and parse again to
// the same bytes.
#include "io/FormatError.h"
#include "io/Zlib.h"
#include "order/OrderDataFile.h"

#include <cstdint>
#include <cstdlib>

namespace {
void parseAndCheck(const QByteArray& data)
{
    OrderData order;
    try {
        order = OrderDataFile::parse(data);
    } catch (const FormatError&) {
        return;
    }
    const QByteArray written = OrderDataFile::serialize(order);
    try {
        if (OrderDataFile::serialize(OrderDataFile::parse(written)) != written)
            std::abort();
    } catch (const FormatError&) {
        std::abort();
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size));
    parseAndCheck(bytes);
    if (const auto inflated = Zlib::inflate(bytes, OrderDataFile::MaxSize))
        parseAndCheck(*inflated);
    return 0;
}
