/*
 * Looks up tags by walking the directory in the held bytes. The offset and size queries share
 * entryField, which builds on entryPosition; both use readers of their own, so only seekTag and
 * setTagOffset move m_reader. FormatError is turned into -1 in these lookups, while
 * requireDirectory lets it out.
 */
#include "catalogue/TaggedContainer.h"

#include "io/FormatError.h"

#include <QtEndian>

TaggedContainer::TaggedContainer(QByteArray data)
    : m_data(std::move(data))
    , m_reader(m_data)
{
}

void TaggedContainer::requireDirectory() const
{
    ByteReader header(m_data);
    header.seek(4);
    // A negative count is taken as an empty directory.
    header.requireRecords(qMax<qint16>(header.readInt16(), 0), EntrySize);
}

qint64 TaggedContainer::entryPosition(qint16 tag) const
{
    try {
        ByteReader walker(m_data);
        walker.seek(4);
        const qint16 count = walker.readInt16();
        for (qint16 i = 0; i < count; ++i) {
            const qint64 at = walker.pos();
            if (walker.readInt16() == tag)
                return at;
            walker.skip(EntrySize - 2);
        }
        // Zero is free to mean "none", because the first entry starts at byte 6.
        return 0;
    } catch (const FormatError&) {
        return -1;
    }
}

qint32 TaggedContainer::entryField(qint16 tag, qint64 fieldOffset) const
{
    const qint64 at = entryPosition(tag);
    // Passes both the 0 and the -1 of entryPosition on to the caller unchanged.
    if (at <= 0)
        return static_cast<qint32>(at);
    try {
        ByteReader entry(m_data);
        entry.seek(at + fieldOffset);
        return entry.readInt32();
    } catch (const FormatError&) {
        return -1;
    }
}

qint32 TaggedContainer::tagOffset(qint16 tag) const
{
    // Within an entry the tag takes bytes 0 to 1, the size 2 to 5 and the offset 6 to 9.
    return entryField(tag, 6);
}

qint32 TaggedContainer::tagSize(qint16 tag) const
{
    return entryField(tag, 2);
}

qint32 TaggedContainer::seekTag(qint16 tag)
{
    const qint32 offset = tagOffset(tag);
    if (offset <= 0)
        return -1;
    m_reader.seek(qMin<qint64>(offset, m_data.size()));
    return tagSize(tag);
}

bool TaggedContainer::setTagOffset(qint16 tag, qint32 value)
{
    const qint64 at = entryPosition(tag);
    // The write below goes through a raw pointer without bounds checks, so the whole entry must
    // lie inside the data.
    if (at <= 0 || at + EntrySize > m_data.size())
        return false;
    qToLittleEndian(value, m_data.data() + at + 6);
    m_reader.seek(m_data.size());
    return true;
}
