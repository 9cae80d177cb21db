/*
 * Checks the tagged container format from both sides, writer and reader. A container is a six-byte
 * header (magic, version, entry count), a directory of ten-byte entries (tag, size, value offset)
 * and then the values. With TaggedContainerWriter the entries come first; each beginValue then
 * records the current end of the data as that tag's offset. TaggedContainer finds values through
 * the directory alone, so their physical order does not matter.
 */
#include "catalogue/TaggedContainerWriter.h"
#include "catalogue/TaggedContainer.h"
#include "io/ByteWriter.h"
#include "io/FormatError.h"

#include <QTest>

namespace {
// A directory in the order 3, 1, 2 whose values lie in the order 2, 3, 1;
// tag 1 is listed twice (the first entry wins) and tag 9 is absent.
QByteArray shuffledContainer()
{
    TaggedContainerWriter writer("ZQ", "30");
    // The size is stored as given and need not be a byte count: tags 1 and 2 say 1, yet each holds
    // a four-byte integer.
    writer.addEntry(3, 4);
    writer.addEntry(1, 1);
    writer.addEntry(2, 1);
    writer.addEntry(1, 77);
    writer.addEntry(9, 5);
    writer.beginValue(2).writeInt32(222);
    writer.beginValue(3).writeBytes("abcd");
    writer.beginValue(1).writeInt32(111);
    return writer.data();
}
}

class tst_TaggedContainer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writerLaysOutHeaderDirectoryAndValues()
    {
        const QByteArray bytes = shuffledContainer();
        QCOMPARE(bytes.left(6), QByteArray("ZQ30\x05\x00", 6));
        // entry 0: tag 3, size 4, offset of its value (after tag 2's 4 bytes)
        const qint64 values = TaggedContainer::HeaderSize + 5 * TaggedContainer::EntrySize;
        ByteWriter expected;
        expected.writeInt16(3);
        expected.writeInt32(4);
        expected.writeInt32(static_cast<qint32>(values + 4));
        QCOMPARE(bytes.mid(6, 10), expected.data());
        QCOMPARE(bytes.size(), values + 12);
    }

    void helpersFollowTheDirectory()
    {
        TaggedContainer container(shuffledContainer());
        const qint64 values = TaggedContainer::HeaderSize + 5 * TaggedContainer::EntrySize;
        QCOMPARE(container.magic(), QByteArray("ZQ"));
        QCOMPARE(container.version(), QByteArray("30"));
        // Values lie at 56 (tag 2), 60 (tag 3) and 64 (tag 1). A listed tag without a value and an
        // unlisted tag both report offset 0.
        QCOMPARE(container.tagOffset(1), values + 8);
        QCOMPARE(container.tagSize(1), 1); // first of the two entries
        QCOMPARE(container.tagOffset(9), 0);
        QCOMPARE(container.tagOffset(42), 0);
        QCOMPARE(container.tagSize(42), 0);

        // seekTag returns the size and leaves the reader on the value. For a tag with no value it
        // returns -1 and does not move the reader.
        QCOMPARE(container.seekTag(2), 1);
        QCOMPARE(container.reader().readInt32(), 222);
        QCOMPARE(container.seekTag(3), 4);
        QCOMPARE(container.reader().readBytes(4), QByteArray("abcd"));
        const qint64 before = container.reader().pos();
        QCOMPARE(container.seekTag(9), -1);
        QCOMPARE(container.reader().pos(), before);
    }

    void damagedDirectory_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // -1 means the directory cannot be read in full, 0 that it can but lacks the tag. A count
        // of -1 is treated as no entries, while 32767 entries in nine bytes is damage.
        QTest::addColumn<qint32>("offset");
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("no count") << QByteArray("ZQ30") << -1;
        QTest::newRow("no entries") << QByteArray("ZQ30\x00\x00", 6) << 0;
        QTest::newRow("negative count") << QByteArray("ZQ30\xff\xff", 6) << 0;
        QTest::newRow("count beyond data") << QByteArray("ZQ30\xff\x7f\x02\x00\x01", 9) << -1;
        QTest::newRow("truncated entry") << QByteArray("ZQ30\x01\x00\x01\x00\x04\x00\x00\x00\x10", 13) << -1;
    }

    void damagedDirectory()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint32, offset);
        TaggedContainer container(bytes);
        QCOMPARE(container.tagOffset(1), offset);
        QCOMPARE(container.seekTag(1), -1);
        if (offset < 0)
            QVERIFY_THROWS_EXCEPTION(FormatError, container.requireDirectory());
        else
            container.requireDirectory();
    }

    void offsetBeyondTheDataFailsOnRead()
    {
        TaggedContainerWriter writer("ZQ", "30");
        writer.addEntry(1, 1);
        writer.beginValue(1).writeInt32(5);
        QByteArray bytes = writer.data();
        bytes[12] = '\x7f'; // offset 0x7f000010
        TaggedContainer container(bytes);
        // seekTag does not check the offset against the data; the failure comes with the first
        // read.
        QCOMPARE(container.seekTag(1), 1);
        QVERIFY_THROWS_EXCEPTION(FormatError, container.reader().readInt32());
    }

    void setTagOffsetPatchesFirstEntryAndMovesToEnd()
    {
        TaggedContainer container(shuffledContainer());
        QVERIFY(container.setTagOffset(1, 1234));
        QCOMPARE(container.tagOffset(1), 1234);
        QCOMPARE(container.reader().pos(), container.data().size());
        QVERIFY(!container.setTagOffset(42, 1));
        TaggedContainer empty;
        QVERIFY(!empty.setTagOffset(1, 1));
    }

    void writerRejectsUnknownTagAndLateEntries()
    {
        TaggedContainerWriter writer("ZQ", QByteArray("\x2c\x01", 2));
        writer.addEntry(10, 1);
        QVERIFY_THROWS_EXCEPTION(FormatError, writer.beginValue(11));
        // Entries are refused from here on, even though the beginValue just before it failed.
        QVERIFY_THROWS_EXCEPTION(FormatError, writer.addEntry(12, 0));
        QCOMPARE(writer.valueOffset(10), 0);
        writer.beginValue(10).writeInt32(0);
        // One entry: 6 + 10 = 16.
        QCOMPARE(writer.valueOffset(10), 16);
        QCOMPARE(writer.data().mid(2, 2), QByteArray("\x2c\x01", 2));
    }
};

QTEST_GUILESS_MAIN(tst_TaggedContainer)
#include "tst_TaggedContainer.moc"
