// libFuzzer target: the calendar design reader over hostile containers and
// compressed files.
#include "DesignFuzzCheck.h"
#include "catalogue/CalendarDesignFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzDesign<CalendarDesignFile>(data, size, [](PriceList& list, const QByteArray& bytes) {
        list.calendarTypes.push_back(std::make_unique<CalendarType>());
        list.calendarTypes.back()->id = 1;
        return list.loadCalendarDesign(bytes);
    });
}
