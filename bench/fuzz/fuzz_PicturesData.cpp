// libFuzzer target: the pictures.data walker of lumora-lab, driven as
// "order extract" drives it, over a hostile plain file, the same bytes as
// one zlib stream, and the bytes taken for a (damaged) zlib stream. An entry
// that reads gives exactly its byte count in blocks of at most 64 KiB.
#include "FuzzInputFile.h"
#include "order/PicturesDataReader.h"
#include "io/Zlib.h"

#include <cstdlib>

namespace {
void walk(const QString& path, bool compressed)
{
    PicturesDataReader reader;
    if (!reader.open(path, compressed))
        return;
    for (qint32 i = 0; i < reader.count(); ++i) {
        PicturesDataReader::Entry entry;
        if (!reader.readHeader(entry))
            return;
        qint64 received = 0;
        const auto sink = [&received](const QByteArray& block) {
            if (block.isEmpty() || block.size() > 64 * 1024)
                std::abort();
            received += block.size();
            return true;
        };
        if (!reader.readBody(entry, sink))
            return;
        if (received != entry.size)
            std::abort();
    }
    reader.atCleanEnd();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzzInputBytes(data, size);
    const QString path = fuzzInputFile(QStringLiteral("pictures.data"), bytes);
    walk(path, false);
    walk(path, true);
    walk(fuzzInputFile(QStringLiteral("pictures.data"), Zlib::deflate(bytes, 1)), true);
    return 0;
}
