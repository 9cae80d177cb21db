/*
 * Builds the container in one growing buffer. Entries are collected until beginValue, data or
 * writer is first called; that call writes the header with zero offsets and closes the directory.
 * Each beginValue then patches the real offset into its entry and returns the shared writer, so
 * one value must be complete before the next is begun.
 */
#include "catalogue/TaggedContainerWriter.h"

#include "catalogue/TaggedContainer.h"
#include "io/FormatError.h"

#include <limits>

namespace {
// Forces the exact field width: "Z" becomes 'Z' and a zero byte, and longer input is cut.
QByteArray twoBytes(const QByteArray& bytes)
{
    QByteArray result = bytes.left(2);
    result.append(2 - result.size(), '\0');
    return result;
}
}

TaggedContainerWriter::TaggedContainerWriter(const QByteArray& magic, const QByteArray& version)
    : m_magic(twoBytes(magic))
    , m_version(twoBytes(version))
{
}

void TaggedContainerWriter::addEntry(qint16 tag, qint32 size)
{
    // Another entry would shift the values already placed behind the directory.
    if (m_headerWritten)
        throw FormatError("directory entry added after the first value");
    // The count is stored as Int16, so 32767 entries are the most that fit.
    if (m_entries.size() >= static_cast<size_t>(std::numeric_limits<qint16>::max()))
        throw FormatError("too many directory entries");
    m_entries.push_back({ tag, size, 0 });
}

void TaggedContainerWriter::writeHeader()
{
    m_out.writeBytes(m_magic);
    m_out.writeBytes(m_version);
    m_out.writeInt16(static_cast<qint16>(m_entries.size()));
    for (const Entry& entry : m_entries) {
        m_out.writeInt16(entry.tag);
        m_out.writeInt32(entry.size);
        // Placeholder for beginValue to patch; a value never begun keeps it and reads as absent.
        m_out.writeInt32(0);
    }
    m_headerWritten = true;
}

ByteWriter& TaggedContainerWriter::beginValue(qint16 tag)
{
    if (!m_headerWritten)
        writeHeader();
    // With duplicate tags the first entry gets the offset, matching the lookup in TaggedContainer.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].tag != tag)
            continue;
        const qint64 offset = m_out.pos();
        if (offset > std::numeric_limits<qint32>::max())
            throw FormatError("container larger than 2 GiB");
        m_entries[i].offset = offset;
        // The entry's offset field lies 6 bytes into it: for i = 2 that is 6 + 20 + 6 = 32.
        const qint64 field = TaggedContainer::HeaderSize
            + static_cast<qint64>(i) * TaggedContainer::EntrySize + 6;
        m_out.patchInt32(field, static_cast<qint32>(offset));
        return m_out;
    }
    throw FormatError("tag not in the directory");
}

qint64 TaggedContainerWriter::valueOffset(qint16 tag) const
{
    for (const Entry& entry : m_entries)
        if (entry.tag == tag)
            return entry.offset;
    return 0;
}

QByteArray TaggedContainerWriter::data()
{
    // Even without values the result has a full header; after this call addEntry throws.
    if (!m_headerWritten)
        writeHeader();
    return m_out.data();
}

ByteWriter& TaggedContainerWriter::writer()
{
    if (!m_headerWritten)
        writeHeader();
    return m_out;
}
