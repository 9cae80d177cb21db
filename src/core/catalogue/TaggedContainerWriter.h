#pragma once

#include "io/ByteWriter.h"

#include <QByteArray>
#include <vector>

// Builds a tagged container (layout in TaggedContainer.h). Declare every
// directory entry first, in directory order, with its size or count; then
// write the values in any order: beginValue() sets the tag's offset to the
// current end and returns the writer to append the value to. An entry whose
// value is never begun keeps offset 0 (absent).
class TaggedContainerWriter {
public:
    // `magic` and `version` are written as their first 2 bytes each (zero
    // padded), e.g. "ZQ" and "30", or the Int16 300 as "\x2c\x01".
    TaggedContainerWriter(const QByteArray& magic, const QByteArray& version);

    void addEntry(qint16 tag, qint32 size);
    // Writes the header and directory on first use. Throws FormatError when
    // no entry has the tag.
    ByteWriter& beginValue(qint16 tag);
    // Position of the tag's value, 0 while it is not begun.
    qint64 valueOffset(qint16 tag) const;
    // The container written so far (header and directory included).
    QByteArray data();
    ByteWriter& writer();

private:
    struct Entry {
        qint16 tag;
        qint32 size;
        qint64 offset;
    };
    void writeHeader();

    QByteArray m_magic;
    QByteArray m_version;
    std::vector<Entry> m_entries;
    ByteWriter m_out;
    bool m_headerWritten = false;
};
