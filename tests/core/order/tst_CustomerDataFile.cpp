/*
 * Tests how a customer is packed into customer.data and read back. A Customer goes through build()
 * into a container, which is a header, a directory of tagged entries and then the values; the
 * container is deflated into the file, and OrderFolder inflates and parses it again. The tests pin
 * the byte layout, compare a written customer with the one read, and patch single directory fields
 * to see which error code results. Folder tests need orders.data and pictures.data in place as
 * well, because checkFolder() looks for all three files.
 */
#include "TestSupport.h"
#include "catalogue/TaggedContainer.h"
#include "io/ByteWriter.h"
#include "io/Zlib.h"
#include "order/CustomerDataFile.h"
#include "order/OrderFolder.h"
#include "order/Customer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {
void fillAddress(Address& data, const QString& prefix)
{
    data.setName(prefix + QStringLiteral(" Őrsi Ágnes"));
    // Five characters on purpose: the field holds four, so the layout and round trip tests expect
    // "9026" back.
    data.setZipCode(QStringLiteral("90261"));
    data.setCity(QStringLiteral("Győr"));
    data.setStreet(QStringLiteral("Árpád út 12/b"));
}

void fillCustomer(Customer& customer)
{
    fillAddress(customer.address(), QStringLiteral("own"));
    fillAddress(customer.transportAddress(), QStringLiteral("delivery"));
    fillAddress(customer.billAddress(), QStringLiteral("bill"));
    customer.setPhone(QStringLiteral("+36 96 123 456"));
    customer.setEmail(QStringLiteral("ágnes@példa.hu"));
    customer.setTransportIndex(61);
    customer.setPartnerId(4711);
    customer.setOrderID(QStringLiteral("AB3-4CDE-F5G"));
    customer.setCreditID(QStringLiteral("K1234567890"));
    customer.setCouponCode(QStringLiteral("KUPON-ŰŐ"));
    customer.setNeedBill(true);
}

// An order folder holding the three data files; customer.data from `container`.
void writeFolder(const QString& folder, const QByteArray& container)
{
    TestSupport::writeFile(folder + QStringLiteral("/orders.data"), Zlib::deflate(QByteArray(16, '\0')));
    TestSupport::writeFile(folder + QStringLiteral("/pictures.data"), QByteArray(4, '\0'));
    TestSupport::writeFile(folder + QStringLiteral("/customer.data"), Zlib::deflate(container));
}

// The common starting point of the layout, folder and damage tests. It has exactly one manifest
// entry and non-empty texts, and the offsets and sizes expected below depend on that.
QByteArray validContainer()
{
    Customer customer;
    fillCustomer(customer);
    return CustomerDataFile::build(customer, 1500.5, true,
        { { QStringLiteral("orders.data"), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e") } });
}

// Position of directory entry i.
qint64 entryAt(int i)
{
    return TaggedContainer::HeaderSize + i * TaggedContainer::EntrySize;
}
}

class tst_CustomerDataFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void containerLayout()
    {
        const QByteArray data = validContainer();
        // After the two letters come the version, 0x012c = 300, and the number of directory
        // entries, 0x0010 = 16, both little-endian.
        QCOMPARE(data.left(6), QByteArray("ZQ\x2c\x01\x10\x00", 6));
        const QList<qint16> directory { 10, 0, 13, 12, 3, 2, 1, 4, 5, 16, 6, 7, 8, 14, 15, 11 };
        for (int i = 0; i < directory.size(); ++i)
            QCOMPARE(qFromLittleEndian<qint16>(data.constData() + entryAt(i)), directory.at(i));

        TaggedContainer container(data);
        // The values lie in another order than their directory entries. Walking them in this
        // order, each offset must be larger than the one before, which also proves that no two
        // non-empty values start at the same place.
        const QList<qint16> valueOrder { 10, 1, 7, 8, 14, 15, 4, 5, 16, 6, 0, 13, 12, 3, 2, 11 };
        qint32 previous = 0;
        for (qint16 tag : valueOrder) {
            // Tag 12 is an empty list: tag 3 starts where it does.
            if (tag == 3)
                QCOMPARE(container.tagOffset(tag), previous);
            else
                QVERIFY2(container.tagOffset(tag) > previous, qPrintable(QString::number(tag)));
            previous = container.tagOffset(tag);
        }
        // Tag 13 holds the manifest. With its single entry it takes 296 bytes, measured up to tag
        // 12, the next value.
        QCOMPARE(container.tagOffset(12) - container.tagOffset(13), 296);
        QCOMPARE(container.seekTag(10), 1);
        // Tag 10 stores the size of the whole container in 4 bytes, and tag 1 follows directly
        // after it.
        QCOMPARE(container.reader().readInt32(), data.size());
        QCOMPARE(container.tagOffset(1), container.tagOffset(10) + 4);
        // The size of a text is its character count: "+36 96 123 456" has 14.
        QCOMPARE(container.tagSize(7), 14);
        // One address takes 773 bytes: 256 for the name, 5 for the zip code (a length byte and 4
        // characters) and 512 for city and street together.
        QCOMPARE(container.tagOffset(5) - container.tagOffset(4), 773);
        QCOMPARE(container.tagSize(0), 12);
        QCOMPARE(container.seekTag(11), 1);
        QCOMPARE(container.reader().readUInt8(), quint8(1));
        // Tag 11 is a single byte and the last value, so reading it must end exactly at the end of
        // the container.
        QCOMPARE(container.reader().remaining(), 0);
        // The delivery zip code keeps 4 characters; names are windows-1250.
        QCOMPARE(data.mid(container.tagOffset(5) + 256, 5), QByteArray("\x04" "9026"));
        QVERIFY(data.contains("\xd5rsi \xc1gnes"));
    }

    // Total, flag and manifest come back in the summary, the rest in the customer. The values
    // differ from those of validContainer(), so the flag is tested as 0 here and as 1 in the
    // folder test.
    void roundTrip()
    {
        Customer written;
        fillCustomer(written);
        const QList<CustomerDataFile::ManifestEntry> manifest {
            { QStringLiteral("pictures.data"), QStringLiteral("0123456789abcdef0123456789abcdef") } };
        Customer read;
        CustomerDataFile::Summary summary;
        QCOMPARE(CustomerDataFile::read(CustomerDataFile::build(written, 2990.25, false, manifest), read, summary),
                 CustomerDataFile::ReadResult::Ok);
        QCOMPARE(summary.version, qint16(300));
        QCOMPARE(summary.picturesCompressed, quint8(0));
        QCOMPARE(summary.orderTotal, 2990.25);
        QCOMPARE(summary.manifest.size(), 1);
        QCOMPARE(summary.manifest.at(0).value, manifest.at(0).value);
        QCOMPARE(read.address().name(), written.address().name());
        // Compared with the shortened text, not with the written customer, because the fifth digit
        // is lost on writing.
        QCOMPARE(read.address().zipCode(), QStringLiteral("9026"));
        QCOMPARE(read.transportAddress().name(), written.transportAddress().name());
        QCOMPARE(read.billAddress().street(), written.billAddress().street());
        QCOMPARE(read.phone(), written.phone());
        QCOMPARE(read.email(), written.email());
        QCOMPARE(read.creditID(), written.creditID());
        QCOMPARE(read.couponCode(), written.couponCode());
        QCOMPARE(read.orderID(), written.orderID());
        QCOMPARE(read.partnerId(), 4711);
        QCOMPARE(read.transportIndex(), 61);
        QVERIFY(read.needBill());
    }

    // An empty text keeps its directory entry but adds no bytes, so tag 8 starts at the same
    // offset as the empty tag 7. Reading must accept such entries and give empty texts, and the
    // unset transport index must survive as -1.
    void emptyTextsHaveNoBytes()
    {
        Customer customer;
        const QByteArray data = CustomerDataFile::build(customer, 0, false, {});
        TaggedContainer container(data);
        QCOMPARE(container.tagSize(7), 0);
        QCOMPARE(container.tagSize(15), 0);
        QCOMPARE(container.tagOffset(8), container.tagOffset(7));
        Customer read;
        CustomerDataFile::Summary summary;
        QCOMPARE(CustomerDataFile::read(data, read, summary), CustomerDataFile::ReadResult::Ok);
        QVERIFY(read.phone().isEmpty());
        QVERIFY(read.couponCode().isEmpty());
        QVERIFY(read.orderID().isEmpty());
        QCOMPARE(read.transportIndex(), -1);
    }

    void longTextsAreCutAtTheReaderLimit()
    {
        Customer customer;
        // In windows-1250 an é is one byte, so the limit of 1000 bytes keeps exactly 1000 of the
        // 1500 characters.
        customer.setEmail(QString(1500, u'é'));
        const QByteArray data = CustomerDataFile::build(customer, 0, false, {});
        QCOMPARE(TaggedContainer(data).tagSize(8), 1000);
        Customer read;
        CustomerDataFile::Summary summary;
        QCOMPARE(CustomerDataFile::read(data, read, summary), CustomerDataFile::ReadResult::Ok);
        QCOMPARE(read.email(), QString(1000, u'é'));
    }

    // Both data files are written before customer.data, because the manifest holds digests of what
    // is on disk at that moment. Changing either file afterwards would make its entry stale.
    void folderManifestMatchesTheFiles()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        TestSupport::writeFile(folder + QStringLiteral("/orders.data"), Zlib::deflate(QByteArray(16, '\0')));
        TestSupport::writeFile(folder + QStringLiteral("/pictures.data"), QByteArray(5000, 'p'));
        Customer customer;
        fillCustomer(customer);
        QVERIFY(CustomerDataFile::writeToFolder(folder, customer, 1200, true));

        const QString file = folder + QStringLiteral("/customer.data");
        // A second, independent zlib decoder reads the file. Python ends with a non-zero exit code
        // when decompress() throws, so the exit code tells whether the stream is well formed.
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     { QStringLiteral("-c"),
                       QStringLiteral("import zlib,sys; zlib.decompress(open(sys.argv[1],'rb').read())"), file });
        QVERIFY(python.waitForFinished());
        QCOMPARE(python.exitCode(), 0);

        OrderFolder center;
        QVERIFY(center.checkFolder(folder));
        QVERIFY(center.readCustomerFile(folder));
        QCOMPARE(center.manifest().size(), 2);
        // The manifest lists pictures.data first, and this order is part of the check.
        const QStringList names { QStringLiteral("pictures.data"), QStringLiteral("orders.data") };
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(center.manifest().at(i).name, names.at(i));
            // The digest covers the bytes as stored, so for orders.data it is the MD5 of the
            // deflated stream and not of its 16 zero bytes.
            const QByteArray bytes = TestSupport::readFile(folder + u'/' + names.at(i));
            QCOMPARE(center.manifest().at(i).value,
                     QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
        }
        QCOMPARE(center.orderTotal(), 1200.0);
        QCOMPARE(center.picturesCompressed(), quint8(1));
        QCOMPARE(center.customer().address().city(), QStringLiteral("Győr"));
        QCOMPARE(center.customerSize(), QFileInfo(file).size());
        QCOMPARE(center.picturesSize(), 5000);
        QCOMPARE(center.summarySize(), 0);
    }

    // A file that does not exist is skipped without an error, so a manifest may have fewer than
    // two entries.
    void missingFileLeavesItsEntryOut()
    {
        QTemporaryDir dir;
        TestSupport::writeFile(dir.filePath(QStringLiteral("orders.data")), "o");
        const auto manifest = CustomerDataFile::folderManifest(dir.path());
        QCOMPARE(manifest.size(), 1);
        QCOMPARE(manifest.at(0).name, QStringLiteral("orders.data"));
    }

    void folderErrors_data()
    {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<int>("code");
        // An empty name stands for removing the whole folder. Each missing part has its own code,
        // so the caller can tell which one it is.
        QTest::newRow("folder") << QString() << 10001;
        QTest::newRow("customer.data") << QStringLiteral("customer.data") << 10002;
        QTest::newRow("orders.data") << QStringLiteral("orders.data") << 10003;
        QTest::newRow("pictures.data") << QStringLiteral("pictures.data") << 10004;
    }

    void folderErrors()
    {
        QFETCH(QString, remove);
        QFETCH(int, code);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("ORDER"));
        writeFolder(folder, validContainer());
        if (remove.isEmpty())
            QVERIFY(QDir(folder).removeRecursively());
        else
            QVERIFY(QFile::remove(folder + u'/' + remove));
        OrderFolder center;
        QVERIFY(!center.checkFolder(folder));
        QCOMPARE(center.errorCode(), code);
    }

    // Containers that must be refused (code) or accepted (0).
    void hostileContainers_data()
    {
        QTest::addColumn<QByteArray>("container");
        QTest::addColumn<int>("code");
        const QByteArray valid = validContainer();
        TaggedContainer directory(valid);
        // Gives a copy of the valid container with one 32-bit value replaced at an absolute byte
        // position. The original stays intact for the next row.
        const auto patched = [&valid](qint64 at, qint32 value) {
            QByteArray data = valid;
            qToLittleEndian(value, data.data() + at);
            return data;
        };
        // Writes the real size into tag 10 again. Without it a shortened container would already
        // fail the size check with 10006 and not reach the check the row is meant for.
        const auto withLength = [](QByteArray data) {
            TaggedContainer c(data);
            qToLittleEndian(static_cast<qint32>(data.size()), data.data() + c.tagOffset(10));
            return data;
        };
        QByteArray badMagic = valid;
        badMagic[0] = 'X';
        // Copied from badMagic so that these two rows differ in the version alone: other letters
        // are accepted with version 300 but refused with 299.
        QByteArray oldVersion = badMagic;
        oldVersion[2] = 0x2b; // 299
        QTest::newRow("valid") << valid << 0;
        QTest::newRow("other magic, version 300") << badMagic << 0;
        QTest::newRow("other magic, version 299") << oldVersion << 10005;
        QTest::newRow("tag 10 one short") << patched(directory.tagOffset(10), qint32(valid.size() - 1)) << 10006;
        // Bytes +6 to +9 of an entry are the offset, and an offset of 0 makes the tag count as
        // absent. Without tag 10 the size cannot be confirmed.
        QTest::newRow("tag 10 absent") << patched(entryAt(0) + 6, 0) << 10006;
        QTest::newRow("empty") << QByteArray() << 10005;
        QTest::newRow("three bytes") << QByteArray("ZQ\x2c", 3) << 10005;
        // The header announces 0x7fff = 32767 entries, but the data ends right after the header.
        QTest::newRow("directory past the end") << QByteArray("ZQ\x2c\x01\xff\x7f", 6) << 10006;
        // Entry 2 is tag 13, the manifest. A count that the data cannot hold is an error, while
        // the negative count in the next row is accepted.
        QTest::newRow("huge manifest count") << patched(entryAt(2) + 2, 0x7fffffff) << 10005;
        QTest::newRow("negative manifest count") << patched(entryAt(2) + 2, -5) << 0;
        // Entry 11 is tag 7, the phone. Its count is cut to the 1000 byte text limit, and that
        // many bytes are still there, so reading succeeds.
        QTest::newRow("huge phone count, 1000 bytes taken") << patched(entryAt(11) + 2, 0x7fffffff) << 0;
        // The offset itself is inside the container, but just 2 bytes follow it and the phone
        // needs 14.
        QTest::newRow("phone past the end") << patched(entryAt(11) + 6, qint32(valid.size() - 2)) << 10005;
        // Entry 7 is tag 4, an address. 0x7ffffff0 plus the 773 bytes of an address is more than a
        // signed 32-bit number can hold, so this row also covers a bounds check that adds the two.
        QTest::newRow("address past the end") << patched(entryAt(7) + 6, 0x7ffffff0) << 10005;
        QTest::newRow("address at the last byte") << patched(entryAt(7) + 6, qint32(valid.size() - 1)) << 10005;
        // Entry 16 would be the first one after the directory, so the cut keeps the full directory
        // and 4 more bytes, the room of tag 10's value. All other offsets then point past the end.
        QTest::newRow("cut after the directory") << withLength(valid.left(entryAt(16) + 4)) << 10005;
    }

    void hostileContainers()
    {
        QFETCH(QByteArray, container);
        QFETCH(int, code);
        QTemporaryDir dir;
        writeFolder(dir.path(), container);
        OrderFolder center;
        // checkFolder() accepts the folder whatever customer.data contains; damage shows when the
        // file is read.
        QVERIFY(center.checkFolder(dir.path()));
        QCOMPARE(center.readCustomerFile(dir.path()), code == 0);
        QCOMPARE(center.errorCode(), code);
    }

    void damagedStreamIsRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray stream = Zlib::deflate(validContainer());
        QTest::newRow("not zlib") << QByteArray("ZQ\x2c\x01 plain bytes");
        QTest::newRow("cut stream") << stream.left(stream.size() / 2);
        QTest::newRow("empty file") << QByteArray();
        // A long run of one letter deflates to a small file, so the limit has to be applied to the
        // expanded size. One byte above it is refused.
        QTest::newRow("expands past the limit") << Zlib::deflate(QByteArray(OrderFolder::MaxCustomerData + 1, 'z'));
    }

    void damagedStreamIsRefused()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        // Sets up the folder first; customer.data is then overwritten with the raw bytes of the
        // row, which are not deflated again.
        writeFolder(dir.path(), {});
        TestSupport::writeFile(dir.filePath(QStringLiteral("customer.data")), file);
        OrderFolder center;
        QVERIFY(!center.readCustomerFile(dir.path()));
        // All kinds of stream damage give the same code, so the caller cannot tell a cut file from
        // an oversized one.
        QCOMPARE(center.errorCode(), 10005);
    }
};

QTEST_GUILESS_MAIN(tst_CustomerDataFile)
#include "tst_CustomerDataFile.moc"
