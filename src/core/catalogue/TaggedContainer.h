#pragma once

#include "io/ByteReader.h"

#include <QByteArray>

// A tagged container held in memory with a read position: magic (2 bytes),
// version (2 bytes), Int16 entry count N, N directory entries of 10 bytes
// (Int16 tag, Int32 size or count, Int32 offset from the container start),
// then the data blocks in any order. An offset of 0 or less marks an absent
// tag; the first entry with a tag wins.
class TaggedContainer {
public:
    static constexpr qint64 HeaderSize = 6;
    static constexpr qint64 EntrySize = 10;

    explicit TaggedContainer(QByteArray data = {});
    TaggedContainer(const TaggedContainer&) = delete;
    TaggedContainer& operator=(const TaggedContainer&) = delete;

    const QByteArray& data() const { return m_data; }
    // The stream that seekTag positions; reads through it are bounds-checked.
    ByteReader& reader() { return m_reader; }

    // The 2-byte magic and version; shorter when the data is.
    QByteArray magic() const { return m_data.left(2); }
    QByteArray version() const { return m_data.mid(2, 2); }

    // Throws FormatError unless the entry count and every directory entry lie
    // inside the data. The helpers below treat an unreadable directory as
    // "tag absent" or -1; a reader calls this first to refuse a cut header.
    void requireDirectory() const;

    // Offset of the first entry with `tag`; 0 when no entry has it, -1 when
    // the directory cannot be read that far. Leaves the position alone.
    qint32 tagOffset(qint16 tag) const;
    // Size field of the first entry with `tag`; 0 when none, -1 when the
    // directory cannot be read. Leaves the position alone.
    qint32 tagSize(qint16 tag) const;
    // -1 (position unchanged) when the tag is absent (offset <= 0); else the
    // tag's size, with the position at the tag's data. An offset beyond the
    // data leaves the position at the end, so that any read from there fails.
    qint32 seekTag(qint16 tag);
    // Overwrites the offset field of the first entry with `tag` and moves the
    // position to the end; false when no readable entry has the tag.
    bool setTagOffset(qint16 tag, qint32 value);

private:
    // Position of the first directory entry with `tag`: 0 none, -1 unreadable.
    qint64 entryPosition(qint16 tag) const;
    qint32 entryField(qint16 tag, qint64 fieldOffset) const;

    QByteArray m_data;
    ByteReader m_reader;
};
