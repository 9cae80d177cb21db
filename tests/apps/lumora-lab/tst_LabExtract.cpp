/*
 * Packages one small order twice, with pictures.data plain and as zlib, then runs the lab tool's
 * order extract command on copies and checks its exit code, its output and what is left on disk.
 * Each test row works in its own numbered case folder, so damage done by one row does not reach
 * the next. The helpers lean on the layout of unpacked pictures.data: a little-endian 32-bit
 * picture count, then for each picture a 516-byte header followed by the picture's bytes. Tests
 * that alter an order unpack that data, edit it, pack it again in the order's own form and, unless
 * the digest is what they test, reseal customer.data last.
 */
#include "LabOrderFixture.h"
#include "TestSupport.h"
#include "io/ByteReader.h"
#include "io/Cp1250.h"
#include "io/Zlib.h"
#include "order/CustomerDataFile.h"
#include "order/OrderDataFile.h"
#include "order/OrderFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <functional>

using TestSupport::LabResult;
using TestSupport::readFile;
using TestSupport::runLab;

namespace {
// Turns the unpacked pictures.data of an order into the bytes stored as the
// file; the flag says whether the order stores pictures.data as zlib.
using Damage = std::function<QByteArray(const QByteArray& unpacked, bool compressed)>;

QString picturesPath(const QString& order)
{
    return QDir(order).filePath(QStringLiteral("pictures.data"));
}

// The storage form is recorded in customer.data, not deduced from pictures.data, so the answer
// holds even after that file was damaged. An unreadable customer.data also gives false.
bool picturesCompressed(const QString& order)
{
    OrderFolder folder;
    return folder.readCustomerFile(order) && folder.picturesCompressed() != 0;
}

// Chooses the form by customer.data, so call it before the stored bytes stop matching that flag. A
// stream that fails to inflate yields an empty array.
QByteArray unpackedPictures(const QString& order)
{
    const QByteArray stored = readFile(picturesPath(order));
    return picturesCompressed(order) ? Zlib::inflate(stored).value_or(QByteArray()) : stored;
}

// Counterpart of unpackedPictures: edits are made on unpacked bytes and pass through here, so that
// a zlib order still gets a zlib stream.
QByteArray packed(const QByteArray& unpacked, bool compressed)
{
    return compressed ? Zlib::deflate(unpacked) : unpacked;
}

// Rewrites customer.data with the digests of the files as they are now, so
// that only the damage under test is wrong with the order.
void reseal(const QString& order)
{
    // The customer, the total and the compression flag are read back and written unchanged. Call
    // this after the last write to the order's other files, because a later write would leave a
    // stale digest. A failing QVERIFY returns from this helper, not from the calling test.
    OrderFolder folder;
    QVERIFY(folder.readCustomerFile(order));
    QVERIFY(CustomerDataFile::writeToFolder(order, folder.customer(), folder.orderTotal(),
                                            folder.picturesCompressed() != 0));
}

// Takes the array by value, so the caller's bytes stay as they were. Four bytes must exist at the
// offset, since the value overwrites and does not extend.
QByteArray withInt32(QByteArray data, qint64 offset, qint32 value)
{
    qToLittleEndian(value, data.data() + offset);
    return data;
}

// Offset of entry `index`'s 516-byte header in unpacked pictures.data.
qint64 entryOffset(const QByteArray& unpacked, int index)
{
    // Starts behind the 4-byte count. Each step adds the header and the byte count stored 256
    // bytes into it: if picture 0 has 1000 bytes, entry 1 starts at 4 + 516 + 1000 = 1520. The
    // sizes are trusted as read, so pass undamaged data.
    qint64 offset = 4;
    for (int i = 0; i < index; ++i)
        offset += 516 + qFromLittleEndian<qint32>(unpacked.constData() + offset + 256);
    return offset;
}

// `unpacked` with the packaged name of the header at `offset` set to `name`.
QByteArray withPackagedName(QByteArray unpacked, qint64 offset, const QByteArray& name)
{
    // The field is a length byte, up to 255 name bytes, and zeros to the end: "extra.jpg" gives 9,
    // its nine bytes, then 246 zeros. As 256 bytes replace 256, the offsets of later entries do
    // not move.
    QByteArray field(256, '\0');
    field[0] = static_cast<char>(name.size());
    field.replace(1, name.size(), name);
    return unpacked.replace(offset, 256, field);
}

// Returns the stored bytes undecoded; callers that compare with paths or file names pass them
// through Cp1250 first.
QByteArray packagedName(const QByteArray& unpacked, int index)
{
    ByteReader in(unpacked);
    in.seek(entryOffset(unpacked, index));
    return in.readShortStringBytes();
}

// Gives picture `index` the stored name `name` in pictures.data and in the
// paths of orders.data, then reseals the order.
void renamePicture(const QString& order, int index, const QByteArray& name)
{
    // One copy of the original bytes serves for both the old name and the edit, so the old name is
    // still known after pictures.data has been overwritten.
    const QByteArray unpacked = unpackedPictures(order);
    const QString oldName = Cp1250::decode(packagedName(unpacked, index));
    TestSupport::writeFile(picturesPath(order), packed(withPackagedName(unpacked, entryOffset(unpacked, index), name),
                                                       picturesCompressed(order)));

    const QString ordersPath = QDir(order).filePath(QStringLiteral("orders.data"));
    OrderData orders;
    QVERIFY(OrderDataFile::load(ordersPath, orders));
    // Each photo that carries the old name is changed, not just the first match. Were one left
    // behind, orders.data and pictures.data would disagree and the order could be refused for that
    // instead of for its new name.
    for (OrderData::Photo& photo : orders.photos) {
        if (photo.path == oldName)
            photo.path = Cp1250::decode(name);
    }
    // Both files have changed by now, so the resealing has to come after this save.
    QVERIFY(OrderDataFile::save(ordersPath, orders));
    reseal(order);
}

QStringList entriesOf(const QString& folder)
{
    // Hidden and System widen the listing: without System, Qt leaves out dangling links, and the
    // test that plants one would see an empty folder. A folder that does not exist gives an empty
    // list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}
}

// The packaged orders are made once and then only copied; the case folder changes before each row.
class tst_LabExtract : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_fixture.make(m_dir.path()));
        for (const bool compressed : {false, true}) {
            const QString out = m_dir.filePath(compressed ? QStringLiteral("zlib") : QStringLiteral("plain"));
            QStringList args = m_fixture.packageArguments(out);
            // The option runs opposite to the flag: 0 asks for zlib, 1 for plain storage. The
            // comparison at the end of the loop confirms it from customer.data, so a swapped
            // meaning cannot turn the later rows into tests of the wrong form.
            args << QStringLiteral("--ziptype") << (compressed ? QStringLiteral("0") : QStringLiteral("1"));
            const LabResult result = runLab(args);
            QCOMPARE(result.exitCode, 0);
            // The flag doubles as the index: element 0 is the plain order, element 1 the zlib one.
            m_orders[compressed] = QJsonDocument::fromJson(result.out).object().value(QStringLiteral("folder")).toString();
            QCOMPARE(picturesCompressed(m_orders[compressed]), compressed);
        }
    }

    void init()
    {
        // Qt Test calls init before each data row, not once per function, so two rows of one test
        // get different folders. The counter is raised first, which makes the first one case1.
        m_case = m_dir.filePath(QStringLiteral("case%1").arg(++m_cases));
        QVERIFY(QDir().mkpath(m_case));
    }

    void extractsEveryPicture_data()
    {
        // Two rows cover both storage forms and both target states, without the other two
        // combinations.
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("zlib, new folder") << true << false;
        QTest::newRow("plain, empty folder") << false << true;
    }

    void extractsEveryPicture()
    {
        QFETCH(bool, compressed);
        QFETCH(bool, targetExists);
        const QString order = copyOrder(compressed);
        // Two levels are missing when the row does not create the target, so the command has to
        // make the parent folder as well.
        const QString target = m_case + QStringLiteral("/new/pictures");
        if (targetExists)
            QVERIFY(QDir().mkpath(target));

        const LabResult result = extract(order, target);
        QCOMPARE(result.exitCode, 0);
        const QJsonArray written = QJsonDocument::fromJson(result.out).array();
        QCOMPARE(written.size(), 2);
        QStringList names;
        for (const QJsonValue& value : written) {
            const QJsonObject entry = value.toObject();
            const QString name = entry.value(QStringLiteral("packaged_name")).toString();
            const QString path = entry.value(QStringLiteral("path")).toString();
            names << name;
            QCOMPARE(path, QDir(target).filePath(name));
            // The output gives two names: packaged_name is the one inside the order and on disk,
            // file_name the one of the source picture in pics. The second leads back to the bytes
            // to compare with.
            const QByteArray original =
                readFile(m_dir.filePath(QStringLiteral("pics/") + entry.value(QStringLiteral("file_name")).toString()));
            QCOMPARE(readFile(path), original);
            QCOMPARE(entry.value(QStringLiteral("size")).toInt(), original.size());
        }
        // The command's order need not be alphabetical, while entriesOf sorts by name. Equality
        // also shows that nothing besides the reported pictures was written.
        names.sort();
        QCOMPARE(entriesOf(target), names);
    }

    void refusesATargetInUse_data()
    {
        // The dangling link needs its own row, because an existence check that follows links
        // reports such an entry as absent.
        QTest::addColumn<QString>("occupant");
        QTest::newRow("file of a picture's name") << QStringLiteral("file");
        QTest::newRow("link to a file outside") << QStringLiteral("link");
        QTest::newRow("dangling link") << QStringLiteral("dangling link");
    }

    void refusesATargetInUse()
    {
        QFETCH(QString, occupant);
        const QString order = copyOrder(true);
        const QString target = m_case + QStringLiteral("/target");
        QVERIFY(QDir().mkpath(target));
        const QString victim = m_case + QStringLiteral("/victim.jpg");
        const QString nowhere = m_case + QStringLiteral("/nowhere.jpg");
        TestSupport::writeFile(victim, "keep me");
        // The occupant takes the name of the first picture, so a write to that path would
        // overwrite the file, reach victim.jpg through the link or create nowhere.jpg through the
        // dangling one.
        const QString name = Cp1250::decode(packagedName(unpackedPictures(order), 0));
        const QString occupied = QDir(target).filePath(name);
        if (occupant == QStringLiteral("file"))
            TestSupport::writeFile(occupied, "keep me");
        else
            QVERIFY(QFile::link(occupant == QStringLiteral("link") ? victim : nowhere, occupied));

        const LabResult result = extract(order, target);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("is not empty"), result.err.constData());
        QCOMPARE(readFile(victim), QByteArray("keep me"));
        // This is the file the dangling link points to; it would exist if the command had written
        // through the link.
        QVERIFY(!QFileInfo::exists(nowhere));
        QCOMPARE(entriesOf(target), QStringList{name});
        if (occupant == QStringLiteral("file"))
            QCOMPARE(readFile(occupied), QByteArray("keep me"));
    }

    void refusesADamagedOrder_data()
    {
        // The parts of `failure` are looked for one by one, because the offsets and sizes between
        // them depend on the fixture's pictures. Rows with `resealed` set carry a matching digest,
        // so the refusal must come from a later check than the manifest.
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("resealed");
        QTest::addColumn<QStringList>("failure");
        // The fixture has two pictures. A count of 1 leaves the second one as bytes after the last
        // picture; a count of 3 makes the reader look for a header where the data ends.
        const Damage countOne = [](const QByteArray& data, bool z) { return packed(withInt32(data, 0, 1), z); };
        const Damage countThree = [](const QByteArray& data, bool z) { return packed(withInt32(data, 0, 3), z); };
        // Offset 260 is 4 for the count plus 256 into the first header, the place of the first
        // picture's byte count. 0x7fffffff is 2147483647, the largest value the signed field can
        // hold.
        const Damage hugeSize = [](const QByteArray& data, bool z) {
            return packed(withInt32(data, 260, 0x7fffffff), z);
        };
        // A third picture: the second again under another name.
        const Damage thirdPicture = [](const QByteArray& data, bool z) {
            // Taking everything from entry 1 to the end gives one whole entry, as the second
            // picture is the last. Its name field is then at offset 0. The result is well formed
            // with three pictures, so the mismatch with the two in orders.data is what remains to
            // be found.
            const QByteArray second = data.mid(entryOffset(data, 1));
            return packed(withInt32(data, 0, 3) + withPackagedName(second, 0, "extra.jpg"), z);
        };
        // The last byte belongs to the last picture's content, so count and headers stay intact.
        // XOR with a nonzero value is sure to change it.
        const Damage changedByte = [](const QByteArray& data, bool z) {
            QByteArray changed = data;
            changed[changed.size() - 1] = static_cast<char>(changed.back() ^ 0x55);
            return packed(changed, z);
        };
        QTest::newRow("count lowered")
            << true << countOne << true
            << QStringList{QStringLiteral("(pictures_data): "), QStringLiteral("pictures.data: damaged at byte "),
                           QStringLiteral(" of the unpacked data: bytes follow the last picture")};
        QTest::newRow("count raised")
            << false << countThree << true
            << QStringList{QStringLiteral("(pictures_data): "), QStringLiteral("pictures.data: damaged at byte "),
                           QStringLiteral(": a picture header is cut short")};
        QTest::newRow("picture orders.data does not name")
            << true << thirdPicture << true
            << QStringList{QStringLiteral("(picture_count): pictures.data holds 3 pictures, orders.data names 2")};
        QTest::newRow("digest not matching")
            << true << changedByte << false
            << QStringList{QStringLiteral("(manifest): pictures.data does not match its digest")};
        // The same damage is expected to read differently by form: for a plain file the message
        // gives offset 260 and the size of the file, for zlib it says that the picture is cut
        // short in the unpacked data.
        QTest::newRow("byte count beyond the file")
            << false << hugeSize << true
            << QStringList{QStringLiteral("(pictures_data): "),
                           QStringLiteral("pictures.data: damaged at byte 260: picture "),
                           QStringLiteral(" declares 2147483647 bytes, the file holds ")};
        QTest::newRow("byte count beyond the unpacked data")
            << true << hugeSize << true
            << QStringList{QStringLiteral("(pictures_data): "), QStringLiteral("pictures.data: damaged at byte "),
                           QStringLiteral(" of the unpacked data: picture "), QStringLiteral(" is cut short")};
        // Stores the unpacked bytes although customer.data still declares zlib; resealing keeps
        // that flag and renews the digest.
        QTest::newRow("not a zlib stream")
            << true << Damage([](const QByteArray& data, bool) { return data; }) << true
            << QStringList{QStringLiteral("(pictures_data): "),
                           QStringLiteral("pictures.data: not a pictures.data file (not a zlib stream)")};
        // 50001 is one above the limit, while the data still holds two pictures. The message
        // expected is the one about the limit, not the one about a header cut short.
        QTest::newRow("more pictures than an order holds")
            << true << Damage([](const QByteArray& data, bool z) { return packed(withInt32(data, 0, 50001), z); }) << true
            << QStringList{QStringLiteral("(pictures_data): "),
                           QStringLiteral("pictures.data: not a pictures.data file (50001 pictures, more than an order may hold (50000))")};
        // Two bytes are fewer than the four the count takes.
        QTest::newRow("no picture count")
            << false << Damage([](const QByteArray&, bool) { return QByteArray("\x02\x00", 2); }) << true
            << QStringList{QStringLiteral("(pictures_data): "),
                           QStringLiteral("pictures.data: not a pictures.data file (no picture count)")};
    }

    void refusesADamagedOrder()
    {
        QFETCH(bool, compressed);
        QFETCH(Damage, damage);
        QFETCH(bool, resealed);
        QFETCH(QStringList, failure);
        const QString order = copyOrder(compressed);
        // The argument is evaluated first, so the original is read before the file is overwritten.
        // Resealing follows, since it takes the digest from what is on disk.
        TestSupport::writeFile(picturesPath(order), damage(unpackedPictures(order), compressed));
        if (resealed)
            reseal(order);
        const QString target = m_case + QStringLiteral("/target");

        const LabResult result = extract(order, target);
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        const QString error = QString::fromUtf8(result.err);
        QVERIFY2(error.contains(QStringLiteral("%1: not a valid order folder (").arg(order)), result.err.constData());
        for (const QString& part : failure)
            QVERIFY2(error.contains(part), qPrintable(part + QStringLiteral(" not in: ") + error));
        // A refused order must not leave even an empty target folder.
        QVERIFY(!QFileInfo::exists(target));
    }

    void refusesUnsafeNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("failure");
        // The length 7 is passed because the constructor would otherwise stop at the NUL and store
        // just "a". The message shows that byte as \x00, and the backslash further down as \x5c.
        QTest::newRow("NUL byte") << QByteArray("a\0b.jpg", 7)
                                  << QStringLiteral("refused packaged name \"a\\x00b.jpg\": it holds a NUL byte");
        QTest::newRow("slash") << QByteArray("../escaped.jpg")
                               << QStringLiteral("refused packaged name \"../escaped.jpg\": it holds a folder separator");
        QTest::newRow("backslash") << QByteArray("..\\escaped.jpg")
                                   << QStringLiteral("\"..\\x5cescaped.jpg\": it holds a folder separator");
        QTest::newRow("dot") << QByteArray(".") << QStringLiteral("refused packaged name \".\": not a file name");
        QTest::newRow("dot dot") << QByteArray("..") << QStringLiteral("refused packaged name \"..\": not a file name");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("refused packaged name \"\": not a file name");
    }

    // The second picture is renamed, so a first one would already be written.
    void refusesUnsafeNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, failure);
        const QString order = copyOrder(true);
        // orders.data gets the same name and the digests are renewed, so the order is consistent
        // and the name itself is the ground for refusal.
        renamePicture(order, 1, name);
        const QString target = m_case + QStringLiteral("/target");

        const LabResult result = extract(order, target);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(QString::fromUtf8(result.err).contains(failure), result.err.constData());
        // Looks at the case folder instead of the target: "../escaped.jpg" would land here, beside
        // the order. It also shows that the target was not created, so the first picture was not
        // written either.
        QCOMPARE(entriesOf(m_case), QStringList{QStringLiteral("order")});
    }

    void keepsAWindows1250Name()
    {
        const QString order = copyOrder(false);
        // In Windows-1250 0xFF is U+02D9 and 0xE9 is U+00E9, the two characters expected below.
        // The bytes are not valid UTF-8, so a name passed on undecoded would not match.
        renamePicture(order, 1, QByteArray("x\xFF\xE9.jpg"));
        const QString target = m_case + QStringLiteral("/target");

        const LabResult result = extract(order, target);
        QCOMPARE(result.exitCode, 0);
        const QString name = QStringLiteral("x\u02D9\u00E9.jpg");
        // Index 1 is the renamed picture, so the output has to follow the order of pictures.data.
        const QJsonObject entry = QJsonDocument::fromJson(result.out).array().at(1).toObject();
        QCOMPARE(entry.value(QStringLiteral("packaged_name")).toString(), name);
        QCOMPARE(entry.value(QStringLiteral("path")).toString(), QDir(target).filePath(name));
        QVERIFY(entriesOf(target).contains(name));
        QCOMPARE(readFile(QDir(target).filePath(name)),
                 readFile(m_dir.filePath(QStringLiteral("pics/") + entry.value(QStringLiteral("file_name")).toString())));
    }

    void reportsWhatFailed_data()
    {
        QTest::addColumn<QString>("orderName");
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<QString>("failure");
        // "file" is a regular file that the test creates, so a folder below it cannot be made and
        // the system answers "Not a directory".
        QTest::newRow("target below a file") << QStringLiteral("order") << QStringLiteral("file/target")
                                             << QStringLiteral("cannot create the folder %1/file/target: Not a directory");
        QTest::newRow("target is a file") << QStringLiteral("order") << QStringLiteral("file")
                                          << QStringLiteral("cannot open %1/file: Not a directory");
        QTest::newRow("no order folder")
            << QStringLiteral("none") << QStringLiteral("target")
            << QStringLiteral("%1/none: not a valid order folder (folder, error code 10001): a package file is missing");
    }

    // `failure` holds the case folder as %1.
    void reportsWhatFailed()
    {
        QFETCH(QString, orderName);
        QFETCH(QString, targetName);
        QFETCH(QString, failure);
        // Run for its effect: the rows name the order themselves, and "none" stays a path that
        // does not exist.
        copyOrder(true);
        TestSupport::writeFile(m_case + QStringLiteral("/file"), "keep me");

        const LabResult result = extract(m_case + u'/' + orderName, m_case + u'/' + targetName);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(QString::fromUtf8(result.err).contains(failure.arg(m_case)), result.err.constData());
        QCOMPARE(readFile(m_case + QStringLiteral("/file")), QByteArray("keep me"));
    }

private:
    // The copy is always called "order" inside the case folder. The rows of reportsWhatFailed and
    // the listing in refusesUnsafeNames rely on that name.
    QString copyOrder(bool compressed)
    {
        const QString order = m_case + QStringLiteral("/order");
        TestSupport::copyFolder(m_orders[compressed], order);
        return order;
    }

    LabResult extract(const QString& order, const QString& target)
    {
        return runLab({QStringLiteral("order"), QStringLiteral("extract"), order, QStringLiteral("-o"), target});
    }

    QTemporaryDir m_dir;
    LabOrderFixture m_fixture;
    QString m_orders[2];
    QString m_case;
    // Not reset between tests, which keeps the case folder names distinct for the whole run.
    int m_cases = 0;
};

QTEST_GUILESS_MAIN(tst_LabExtract)
#include "tst_LabExtract.moc"
