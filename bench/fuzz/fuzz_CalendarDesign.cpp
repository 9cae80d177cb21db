// libFuzzer target: the calendar design reader over hostile containers and
// compressed files.
#include "DesignFuzzCheck.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/CalendarDesignFile.h"
#include "io/Zlib.h"

#include <cstdint>

namespace {
void loadAndCheck(const QByteArray& container)
{
    checkDesign<CalendarDesignFile>(container, [](PriceList& list, const QByteArray& bytes) {
        list.calendarTypes.push_back(std::make_unique<CalendarType>());
        list.calendarTypes.back()->id = 1;
        return list.loadCalendarDesign(bytes);
    });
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
