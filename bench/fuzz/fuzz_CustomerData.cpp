// libFuzzer target: the customer.data reader over hostile containers and
// over hostile compressed files. A container that reads must build and read
// again to the same customer.
#include "io/Zlib.h"
#include "order/Customer.h"
#include "order/CustomerDataFile.h"

#include <cstdint>
#include <cstdlib>

namespace {
void readAndCheck(const QByteArray& container)
{
    Customer customer;
    CustomerDataFile::Summary summary;
    // A refused container is a normal outcome for hostile input, so it ends the check without an
    // abort.
    if (CustomerDataFile::read(container, customer, summary) != CustomerDataFile::ReadResult::Ok)
        return;
    // The order total, compression choice and manifest come from the summary; any nonzero
    // picturesCompressed becomes true.
    const QByteArray written = CustomerDataFile::build(customer, summary.orderTotal, summary.picturesCompressed != 0,
                                                       summary.manifest);
    Customer again;
    CustomerDataFile::Summary againSummary;
    // The second build is compared with the first, not with the input, so an accepted container
    // may differ from its rebuilt form. A failed read aborts before anything is built from it.
    if (CustomerDataFile::read(written, again, againSummary) != CustomerDataFile::ReadResult::Ok
        || CustomerDataFile::build(again, againSummary.orderTotal, againSummary.picturesCompressed != 0,
                                   againSummary.manifest)
            != written)
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Wraps the fuzzer's buffer without copying, so bytes must not outlive this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     static_cast<qsizetype>(size));
    readAndCheck(bytes);
    if (const auto inflated = Zlib::inflate(bytes, qint64(1) << 20))
        readAndCheck(*inflated);
    return 0;
}
