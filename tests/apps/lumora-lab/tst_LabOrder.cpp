/*
 * Runs the lab program's order commands (package, verify, dump, extract and price) and judges them
 * by exit code, printed JSON, error text and the files they leave. One fixture prepares a saved
 * order, customer data, pictures and a program folder in a temporary directory, and has to be
 * ready before the first test. Most tests package the saved order into a shared output folder,
 * take the folder name from the printed JSON and hand it to a second command. Folders and list
 * entries pile up there from test to test, so a test looks only at the folder its own run printed.
 */
#include "LabOrderFixture.h"
#include "ModelFixture.h"
#include "TestSupport.h"
#include "order/CustomerDataFile.h"
#include "order/Order.h"
#include "order/OrderFolder.h"
#include "order/OrderDataFile.h"
#include "order/OrderList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixture;
using TestSupport::runLab;

namespace {
// Output that is not a JSON object gives an empty object here. The failure then shows in the
// caller, where a missing key reads as an empty string, 0 or false.
QJsonObject jsonOf(const QByteArray& out)
{
    return QJsonDocument::fromJson(out).object();
}

// Inflates the file with Python's zlib; true when it is one whole zlib stream.
bool pythonInflates(const QString& path)
{
    // The path goes in as an argument and not as part of the Python text, so spaces and quotes in
    // it need no escaping. zlib.decompress raises an exception on a damaged or cut-off stream,
    // which ends Python with a non-zero exit code.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zlib; zlib.decompress(open(sys.argv[1], 'rb').read())"), path});
    return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// Gives lower-case hex, the form in which the dump prints manifest values, so the two compare as
// plain strings.
QString md5Of(const QString& path)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(TestSupport::readFile(path), QCryptographicHash::Md5).toHex());
}
}

// Qt Test calls the private slots in the order they are declared, and calls a slot ending in _data
// first to get the rows for the test of the same name.
class tst_LabOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A failed check here makes Qt Test skip the tests, so they can rely on a complete fixture
        // without checking it again.
        QVERIFY(m_dir.isValid());
        QVERIFY(m_fixture.make(m_dir.path()));
        m_appDir = m_fixture.appDir;
        m_pictures = m_fixture.pictures;
        m_saved = m_fixture.saved;
        m_customer = m_fixture.customer;
    }

    void packageThenVerify()
    {
        // No extra arguments, so this covers the default zip type; the dump further down shows
        // that it compresses the pictures.
        const QJsonObject packaged = package({});
        const QString folder = packaged.value(QStringLiteral("folder")).toString();
        QCOMPARE(QFileInfo(folder).fileName(), packaged.value(QStringLiteral("order_id")).toString());
        for (const char* name : {"orders.data", "customer.data", "pictures.data", "megrendeles.html"})
            QVERIFY2(QFile::exists(QDir(folder).filePath(QString::fromLatin1(name))), name);

        const TestSupport::LabResult verify = runLab({QStringLiteral("order"), QStringLiteral("verify"), folder});
        QCOMPARE(verify.exitCode, 0);
        QCOMPARE(jsonOf(verify.out).value(QStringLiteral("valid")).toBool(), true);
        // Counts the packed pictures, not the photo lines: the same order has three photos in the
        // dump below.
        QCOMPARE(jsonOf(verify.out).value(QStringLiteral("pictures")).toInt(), 2);

        // A second zlib implementation reads the files, so an error shared by the program's own
        // writer and reader would still show. The HTML summary is not a zlib stream and is left
        // out.
        for (const char* name : {"orders.data", "customer.data", "pictures.data"})
            QVERIFY2(pythonInflates(QDir(folder).filePath(QString::fromLatin1(name))), name);

        const TestSupport::LabResult dump = runLab({QStringLiteral("order"), QStringLiteral("dump"), folder});
        QCOMPARE(dump.exitCode, 0);
        const QJsonObject json = jsonOf(dump.out);
        const QJsonArray manifest = json.value(QStringLiteral("manifest")).toArray();
        QCOMPARE(manifest.size(), 2);
        // Each manifest entry names a file of the folder and holds the MD5 of its bytes as they
        // are on disk, so the hash is taken from the packed file without inflating it. The size
        // check above keeps this loop from passing on an empty manifest.
        for (const QJsonValue& entry : manifest) {
            const QString name = entry.toObject().value(QStringLiteral("name")).toString();
            QCOMPARE(entry.toObject().value(QStringLiteral("value")).toString(), md5Of(QDir(folder).filePath(name)));
        }
        const QJsonObject customer = json.value(QStringLiteral("customer")).toObject();
        QCOMPARE(customer.value(QStringLiteral("partner_id")).toInt(), 4711);
        QCOMPARE(customer.value(QStringLiteral("name")).toString(), QStringLiteral("Kiss Éva"));
        QCOMPARE(json.value(QStringLiteral("pictures_compressed")).toBool(), true);
        QCOMPARE(json.value(QStringLiteral("orders")).toObject().value(QStringLiteral("photos")).toArray().size(), 3);
    }

    // With the program folder the order total of customer.data is priced
    // again from the packaged items; a total that differs fails the check,
    // which the plain check does not look at.
    void verifyPricesThePackagedItems()
    {
        const QString folder = package({}).value(QStringLiteral("folder")).toString();
        const QStringList withPrices {QStringLiteral("order"), QStringLiteral("verify"), folder,
                                      QStringLiteral("--app-dir"), m_appDir};
        const TestSupport::LabResult priced = runLab(withPrices);
        QVERIFY2(priced.exitCode == 0, priced.out.constData());
        const QJsonObject json = jsonOf(priced.out);
        // Without this check the next comparison would also hold if both totals were missing,
        // since each would then read as 0.
        QVERIFY(json.value(QStringLiteral("order_total")).toDouble() > 0);
        QCOMPARE(json.value(QStringLiteral("computed_order_total")).toDouble(),
                 json.value(QStringLiteral("order_total")).toDouble());

        const QString customerFile = QDir(folder).filePath(QStringLiteral("customer.data"));
        // Reads customer.data back so that it can be written again with one value changed.
        OrderFolder center;
        QVERIFY(center.readCustomerFile(folder));
        // Customer, compression flag and manifest go back as they were read, and the files the
        // manifest covers are untouched. Only the total can make the priced check fail.
        QVERIFY(CustomerDataFile::save(customerFile, center.customer(), center.orderTotal() + 13790,
                                       center.picturesCompressed() != 0, center.manifest()));
        const TestSupport::LabResult tampered = runLab(withPrices);
        QCOMPARE(tampered.exitCode, 1);
        const QJsonObject failed = jsonOf(tampered.out);
        QCOMPARE(failed.value(QStringLiteral("valid")).toBool(), false);
        QCOMPARE(failed.value(QStringLiteral("check")).toString(), QStringLiteral("order_total"));
        // The object still holds the total it read before the rewrite, so the stored value is that
        // plus 13790 while the computed one is the original.
        QCOMPARE(failed.value(QStringLiteral("order_total")).toDouble(), center.orderTotal() + 13790);
        QCOMPARE(failed.value(QStringLiteral("computed_order_total")).toDouble(), center.orderTotal());
        QCOMPARE(runLab({QStringLiteral("order"), QStringLiteral("verify"), folder}).exitCode, 0);
    }

    void zipTypeAutomaticWithJpegs()
    {
        const QString folder = package({QStringLiteral("--ziptype"), QStringLiteral("2")})
                                   .value(QStringLiteral("folder"))
                                   .toString();
        const QByteArray pictures = TestSupport::readFile(QDir(folder).filePath(QStringLiteral("pictures.data")));
        // The length 4 is needed because the literal holds zero bytes; without it the array would
        // end after the first byte. A first byte of 02 also rules out compression, since the low
        // four bits of a zlib stream's first byte are 8.
        QCOMPARE(pictures.left(4), QByteArray("\x02\x00\x00\x00", 4));
        const QJsonObject dump = jsonOf(runLab({QStringLiteral("order"), QStringLiteral("dump"), folder}).out);
        QCOMPARE(dump.value(QStringLiteral("pictures_compressed")).toBool(), false);
        QCOMPARE(runLab({QStringLiteral("order"), QStringLiteral("verify"), folder}).exitCode, 0);
    }

    void extractGivesThePictures()
    {
        const QString folder = package({}).value(QStringLiteral("folder")).toString();
        const QString out = m_dir.filePath(QStringLiteral("extracted"));
        const TestSupport::LabResult extract =
            runLab({QStringLiteral("order"), QStringLiteral("extract"), folder, QStringLiteral("-o"), out});
        QCOMPARE(extract.exitCode, 0);
        const QJsonArray entries = QJsonDocument::fromJson(extract.out).array();
        QCOMPARE(entries.size(), 2);
        for (const QJsonValue& entry : entries) {
            const QJsonObject object = entry.toObject();
            // The extracted file may have another path, so the original is found by the reported
            // file name in the fixture's picture folder, and the two are compared byte for byte.
            const QString original = m_dir.filePath(QStringLiteral("pics/") + object.value(QStringLiteral("file_name")).toString());
            QCOMPARE(TestSupport::readFile(object.value(QStringLiteral("path")).toString()),
                     TestSupport::readFile(original));
        }
    }

    // The code column is both the expected error code and the choice of damage: 10002 and 10003
    // remove the file, 10005 replaces its content, and 0 changes its last byte.
    void damagedFolder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("check");
        QTest::addColumn<int>("code");
        QTest::newRow("customer.data missing") << QStringLiteral("customer.data") << QStringLiteral("folder") << 10002;
        QTest::newRow("orders.data missing") << QStringLiteral("orders.data") << QStringLiteral("folder") << 10003;
        QTest::newRow("pictures.data changed") << QStringLiteral("pictures.data") << QStringLiteral("manifest") << 0;
        QTest::newRow("customer.data damaged") << QStringLiteral("customer.data") << QStringLiteral("customer_data") << 10005;
    }

    void damagedFolder()
    {
        QFETCH(QString, file);
        QFETCH(QString, check);
        QFETCH(int, code);
        // Type 1 stores the pictures uncompressed, so a changed byte in pictures.data does not
        // break a zlib stream and it is the manifest hash that has to catch it.
        const QString folder = package({QStringLiteral("--ziptype"), QStringLiteral("1")})
                                   .value(QStringLiteral("folder"))
                                   .toString();
        const QString path = QDir(folder).filePath(file);
        if (code == 10002 || code == 10003) {
            QVERIFY(QFile::remove(path));
        } else {
            QByteArray bytes = TestSupport::readFile(path);
            // XOR with a non-zero value is sure to change the byte, for example FF to AA, and
            // keeps the file size. The file must not be empty, as the index would then be -1.
            bytes[bytes.size() - 1] = static_cast<char>(bytes.at(bytes.size() - 1) ^ 0x55);
            if (code == 10005)
                bytes = "not a zlib stream";
            TestSupport::writeFile(path, bytes);
        }
        const TestSupport::LabResult verify = runLab({QStringLiteral("order"), QStringLiteral("verify"), folder});
        QCOMPARE(verify.exitCode, 1);
        const QJsonObject json = jsonOf(verify.out);
        QCOMPARE(json.value(QStringLiteral("valid")).toBool(), false);
        QCOMPARE(json.value(QStringLiteral("check")).toString(), check);
        // An absent error_code also reads as 0, which is what the manifest row expects.
        QCOMPARE(json.value(QStringLiteral("error_code")).toInt(), code);
    }

    void twoPackagesTwoFolders()
    {
        const QJsonObject first = package({});
        const QJsonObject second = package({QStringLiteral("--name"), QStringLiteral("Nyár")});
        QVERIFY(first.value(QStringLiteral("folder")) != second.value(QStringLiteral("folder")));
        QVERIFY(first.value(QStringLiteral("order_id")) != second.value(QStringLiteral("order_id")));
        // The list is read after both runs, so it also shows that the second entry did not replace
        // the first. Entries are looked up by folder path; the title is the bare order id, or the
        // given name followed by the id in brackets.
        const OrderList list(m_dir.filePath(QStringLiteral("data/Lumora 3/orders.list")));
        const QString firstId = first.value(QStringLiteral("order_id")).toString();
        const QString secondId = second.value(QStringLiteral("order_id")).toString();
        QCOMPARE(list.title(OrderList::Packed, first.value(QStringLiteral("folder")).toString()), firstId);
        QCOMPARE(list.title(OrderList::Packed, second.value(QStringLiteral("folder")).toString()),
                 QStringLiteral("Nyár [%1]").arg(secondId));
    }

    // The order list cannot be written: the complete folder stays and is
    // printed, so it can still be sent; the error names the list.
    void unwrittenListPrintsTheFolder()
    {
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const QString blockedHome = m_dir.filePath(QStringLiteral("blocked"));
        // Makes a directory at the very path of the list file, so that no file can be written
        // there.
        QVERIFY(QDir().mkpath(blockedHome + QStringLiteral("/Lumora 3/orders.list")));
        qputenv("XDG_DATA_HOME", blockedHome.toUtf8());
        const TestSupport::LabResult result = runLab(m_fixture.packageArguments(m_dir.filePath(QStringLiteral("out"))));
        // Put back before the first check, because a failing check leaves the function and later
        // tests would then run with the blocked data folder.
        qputenv("XDG_DATA_HOME", dataHome);
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains("orders.list"));
        // The folder is read from standard output although the run exits with 1. The helper
        // package() is not used here because it expects exit code 0.
        const QString folder = jsonOf(result.out).value(QStringLiteral("folder")).toString();
        QVERIFY(!folder.isEmpty());
        QCOMPARE(runLab({QStringLiteral("order"), QStringLiteral("verify"), folder}).exitCode, 0);
    }

    void leftOutProductsAreNamed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("sizeId");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing picture") << m_dir.filePath(QStringLiteral("pics/gone.jpg")) << 1
                                         << QStringLiteral("the picture file is missing");
        QTest::newRow("relative path") << QStringLiteral("pics/one.jpg") << 1
                                       << QStringLiteral("the picture is not given by a full path");
        QTest::newRow("unknown size") << m_pictures.at(1) << 77 << QStringLiteral("the price list has no size 77");
    }

    // A product that cannot be loaded stops packaging and pricing, named
    // with its reason; --allow-missing goes on with the rest.
    void leftOutProductsAreNamed()
    {
        QFETCH(QString, path);
        QFETCH(int, sizeId);
        QFETCH(QString, reason);
        // The first photo is good and the second is the row's bad one, so the expected message
        // says photo 2, counted from 1.
        const QString saved = savedOrder({{m_pictures.at(0), 1}, {path, sizeId}});
        const QString line = QStringLiteral("left out: photo 2 (%1): %2").arg(path, reason);
        const QStringList price{QStringLiteral("order"), QStringLiteral("price"), saved, QStringLiteral("--app-dir"),
                                m_appDir};
        // This local list hides the member function package() for the rest of the test.
        const QStringList package = m_fixture.packageArguments(m_dir.filePath(QStringLiteral("out")), saved);
        for (const QStringList& arguments : {price, package}) {
            const TestSupport::LabResult refused = runLab(arguments);
            QCOMPARE(refused.exitCode, 1);
            QVERIFY2(QString::fromUtf8(refused.err).contains(line), refused.err.constData());
            // The same command with --allow-missing must succeed and still name what it left out.
            const TestSupport::LabResult allowed = runLab(arguments + QStringList{QStringLiteral("--allow-missing")});
            QCOMPARE(allowed.exitCode, 0);
            QVERIFY(QString::fromUtf8(allowed.err).contains(line));
        }
    }

    void unreadableSavedOrderSaysWhy_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("none.zqs"))
                                 << QStringLiteral("no such file");
        // This device gives zeros without end, so it has to be refused by its file type; reading
        // it to the end would not finish.
        QTest::newRow("device") << QStringLiteral("/dev/zero") << QStringLiteral("not a regular file");
        // The customer file exists and can be read but is not compressed, so the run gets past the
        // file checks and fails on the content.
        QTest::newRow("not compressed") << m_customer << QStringLiteral("not a complete zlib stream");
    }

    void unreadableSavedOrderSaysWhy()
    {
        QFETCH(QString, saved);
        QFETCH(QString, reason);
        const TestSupport::LabResult result
            = runLab({QStringLiteral("order"), QStringLiteral("price"), saved, QStringLiteral("--app-dir"), m_appDir});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(QString::fromUtf8(result.err).contains(saved + QStringLiteral(": ") + reason), result.err.constData());
    }

    // Nothing left to order: no folder that the lab would accept as an order.
    void nothingToOrderIsRefused()
    {
        // The only photo is missing, so --allow-missing leaves an order with no items, which is
        // refused in spite of the option.
        const QString saved = savedOrder({{m_dir.filePath(QStringLiteral("pics/gone.jpg")), 1}});
        const TestSupport::LabResult result
            = runLab(m_fixture.packageArguments(m_dir.filePath(QStringLiteral("out")), saved)
                     + QStringList{QStringLiteral("--allow-missing")});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains("1007 Nothing to order"));
    }

    void packageIntoAFileFails()
    {
        // A plain file stands where the output directory should go, so the directory cannot be
        // created.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        TestSupport::writeFile(blocker, "x");
        const TestSupport::LabResult result =
            runLab({QStringLiteral("order"), QStringLiteral("package"), m_saved, QStringLiteral("--app-dir"), m_appDir,
                    QStringLiteral("--customer"), m_customer, QStringLiteral("--out"), blocker});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains("1002 Can not create output directory"));
    }

    void price()
    {
        const TestSupport::LabResult result =
            runLab({QStringLiteral("order"), QStringLiteral("price"), m_saved, QStringLiteral("--app-dir"), m_appDir,
                    QStringLiteral("--transport"), QStringLiteral("61")});
        QCOMPARE(result.exitCode, 0);
        const QJsonObject json = jsonOf(result.out);
        const QJsonArray photos = json.value(QStringLiteral("groups")).toObject().value(QStringLiteral("photos")).toArray();
        // Three photo lines give two groups here, the first with quantity 2, so the price output
        // adds up copies and does not repeat lines.
        QCOMPARE(photos.size(), 2);
        QCOMPARE(photos.at(0).toObject().value(QStringLiteral("quantity")).toInt(), 2);
        // 2 × 35 + 2 × 120 = 310 for the items; with 990 for transport the grand total is 1300.
        QCOMPARE(json.value(QStringLiteral("items_total")).toDouble(), 2 * 35.0 + 2 * 120.0);
        QCOMPARE(json.value(QStringLiteral("transport_price")).toDouble(), 990.0);
        QCOMPARE(json.value(QStringLiteral("grand_total")).toDouble(), 310.0 + 990.0);
        QCOMPARE(json.value(QStringLiteral("currency")).toString(), QStringLiteral("Ft"));
    }

private:
    // A saved order of one photo line per (path, size id), one copy each.
    QString savedOrder(const QList<QPair<QString, int>>& photos)
    {
        // The file name is the same for each call, so a new order overwrites the one before. Use
        // the returned path before calling this again.
        OrderData data;
        for (const auto& [path, sizeId] : photos) {
            OrderData::Photo photo;
            photo.path = path;
            photo.sizeId = sizeId;
            photo.copies = 1;
            data.photos.append(photo);
        }
        const QString file = m_dir.filePath(QStringLiteral("partial.zqs"));
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // value, hence the lambda. A failure is recorded, but this function goes on and returns
        // the path.
        [&] { QVERIFY(OrderDataFile::save(file, data)); }();
        return file;
    }

    // Packages the fixture's saved order into the shared output folder and returns the printed
    // JSON, from which callers take the folder and order_id. The extra arguments are appended
    // last.
    QJsonObject package(const QStringList& extra)
    {
        const TestSupport::LabResult result =
            runLab(QStringList{QStringLiteral("order"), QStringLiteral("package"), m_saved, QStringLiteral("--app-dir"),
                               m_appDir, QStringLiteral("--customer"), m_customer, QStringLiteral("--out"),
                               m_dir.filePath(QStringLiteral("out"))}
                   + extra);
        // In a lambda for the same reason as in savedOrder(): a wrong exit code marks the test as
        // failed, yet the caller still gets whatever JSON was printed.
        [&] { QCOMPARE(result.exitCode, 0); }();
        return jsonOf(result.out);
    }

    // Holds the files the tests create and removes them when the test object is destroyed.
    QTemporaryDir m_dir;
    LabOrderFixture m_fixture;
    QString m_appDir;
    QStringList m_pictures;
    QString m_saved;
    QString m_customer;
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_LabOrder)
#include "tst_LabOrder.moc"
