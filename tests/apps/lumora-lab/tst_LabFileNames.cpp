/*
 * Runs the lab tool with file names that are not valid UTF-8 and checks that it opens, creates and
 * reports them byte for byte. Setup builds an order and a price list and gives them such names
 * through POSIX calls, since a QString may not carry these bytes unchanged. From there on paths
 * are kept as QByteArray, handed over with runLabBytes and checked with stat. The rows share these
 * files, and cleanup has to remove the folder by its bytes as well.
 */
#include "LabOrderFixture.h"
#include "TestSupport.h"
#include "io/LocalFileName.h"
#include "order/OrderList.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using TestSupport::LabResult;
using TestSupport::runLab;
using TestSupport::runLabBytes;

namespace {
// Arguments hold "{root}" for the temporary folder, as bytes.
QByteArrayList expanded(const QByteArrayList& args, const QByteArray& root)
{
    // The loop variable is a copy because replace works in place. With a root of /tmp/x,
    // "{root}/pricelist.json" becomes "/tmp/x/pricelist.json"; arguments without the placeholder
    // pass through unchanged.
    QByteArrayList result;
    for (QByteArray arg : args)
        result << arg.replace("{root}", root);
    return result;
}

// Hands the bytes straight to the system, with no conversion to QString that could alter them. It
// follows links, and a failure of stat for whatever reason counts as absent.
bool exists(const QByteArray& path)
{
    struct stat info {};
    return ::stat(path.constData(), &info) == 0;
}
}

// File names that are not UTF-8 (a Latin-2 camera folder, byte 0xFF) are
// read and written under exactly the bytes the user gave.
class tst_LabFileNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = QFile::encodeName(m_dir.path());
        LabOrderFixture& fixture = m_fixture;
        QVERIFY(fixture.make(m_dir.path()));
        const LabResult packaged = runLab(fixture.packageArguments(m_dir.filePath(QStringLiteral("out"))));
        QCOMPARE(packaged.exitCode, 0);
        const QString folder = QJsonDocument::fromJson(packaged.out).object().value(QStringLiteral("folder")).toString();
        // The order is packaged under an ordinary name and renamed afterwards, so setup does not
        // depend on the behaviour under test. The byte 0xFF never occurs in UTF-8, so the new name
        // cannot be taken for it.
        QCOMPARE(::rename(QFile::encodeName(folder).constData(), m_root + "/rendel\xe9s\xff"), 0);
        const QByteArray priceList = TestSupport::readFile(fixture.appDir + QStringLiteral("/lumora.zq3"));
        QFile raw;
        // O_EXCL makes the call fail if the name is already there, so the file is sure to be a new
        // one. QFile gets the open descriptor instead of a name, and AutoCloseHandle lets
        // raw.close() close it.
        const int fd = ::open(m_root + "/\xe1rlista\xff.zq3", O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QVERIFY(raw.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(raw.write(priceList), priceList.size());
        raw.close();
        // The dump serves as input for the pricelist build rows, which thus need no JSON of their
        // own.
        const LabResult dump = runLab({ QStringLiteral("pricelist"), QStringLiteral("dump"), fixture.appDir + QStringLiteral("/lumora.zq3") });
        QCOMPARE(dump.exitCode, 0);
        TestSupport::writeFile(m_dir.filePath(QStringLiteral("pricelist.json")), dump.out);
    }

    void reachesTheNameGiven_data()
    {
        // An empty `created` or `errorNames` means that the row has nothing to check there.
        QTest::addColumn<QByteArrayList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("created");
        QTest::addColumn<QByteArray>("errorNames");
        const QByteArray order = "{root}/rendel\xe9s\xff";
        const QByteArray priceList = "{root}/\xe1rlista\xff.zq3";
        QTest::newRow("pricelist dump") << QByteArrayList { "pricelist", "dump", priceList } << 0 << QByteArray() << QByteArray();
        QTest::newRow("order verify") << QByteArrayList { "order", "verify", order } << 0 << QByteArray() << QByteArray();
        QTest::newRow("order dump") << QByteArrayList { "order", "dump", order } << 0 << QByteArray() << QByteArray();
        // The parent folder with the odd name does not exist yet, so both levels have to be
        // created under the right bytes.
        QTest::newRow("order extract") << QByteArrayList { "order", "extract", order, "-o", "{root}/k\xe9pek\xff/new" } << 0
                                       << QByteArray("{root}/k\xe9pek\xff/new") << QByteArray();
        QTest::newRow("pricelist build")
            << QByteArrayList { "pricelist", "build", "{root}/pricelist.json", "-o", "{root}/\xfe\xfe.zq3" } << 0
            << QByteArray("{root}/\xfe\xfe.zq3") << QByteArray();
        // Adds a file to the shared order folder, which is why it stands after the rows that
        // verify, dump and extract that order.
        QTest::newRow("pricelist build into a folder with such a name")
            << QByteArrayList { "pricelist", "build", "{root}/pricelist.json", "-o", order + "/\xfd.zq3" } << 0
            << QByteArray(order + "/\xfd.zq3") << QByteArray();
        QTest::newRow("missing file is named")
            << QByteArrayList { "pricelist", "dump", "{root}/nincs\xff.zq3" } << 1 << QByteArray()
            << QByteArray("{root}/nincs\xff.zq3");
        // The order is its own target here, a folder that is sure to hold something.
        QTest::newRow("extract into a folder that is not empty is named")
            << QByteArrayList { "order", "extract", order, "-o", order } << 1 << QByteArray() << order;
    }

    void reachesTheNameGiven()
    {
        QFETCH(QByteArrayList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, created);
        QFETCH(QByteArray, errorNames);
        const LabResult result = runLabBytes(expanded(args, m_root));
        QVERIFY2(result.exitCode == exitCode, result.err.constData());
        // The fetched values are local copies, so filling in the root here leaves the row's data
        // as it was.
        if (!created.isEmpty())
            QVERIFY(exists(created.replace("{root}", m_root)));
        if (!errorNames.isEmpty())
            QVERIFY2(result.err.contains(errorNames.replace("{root}", m_root)), result.err.constData());
    }

    // The order list names a packaged folder by its own bytes, not by the
    // path the tool reached it through.
    void packagedFolderIsListedByItsBytes()
    {
        const QByteArray out = m_root + "/kimenet\xff";
        QCOMPARE(::mkdir(out.constData(), 0700), 0);
        QByteArrayList args;
        // packageArguments takes a QString, so an ASCII marker stands in for the folder and is
        // exchanged for the raw bytes here. The other arguments are encoded as usual.
        for (const QString& arg : m_fixture.packageArguments(QStringLiteral("{out}")))
            args << (arg == u"{out}" ? out : QFile::encodeName(arg));
        const LabResult result = runLabBytes(args);
        QVERIFY2(result.exitCode == 0, result.err.constData());
        const QByteArray id = QJsonDocument::fromJson(result.out).object().value(QStringLiteral("order_id")).toString().toUtf8();
        QByteArrayList listed;
        // Keys are turned back into bytes before the comparison; comparing them as text could hide
        // a changed byte.
        for (const OrderList::Entry& entry : OrderList(m_fixture.orderList).entries(OrderList::Packed))
            listed << LocalFileName::encode(entry.key);
        // The list may hold other packaged orders too, so the expected path, the output folder
        // followed by the order id, has to be among the entries, not the sole one.
        QVERIFY2(listed.contains(out + '/' + id), listed.join('\n').constData());
    }

    // Qt's own removal cannot reach these names.
    void cleanupTestCase()
    {
        // With an error code remove_all reports a failure there instead of throwing, so trouble
        // while tidying up does not fail the tests.
        std::error_code ignored;
        std::filesystem::remove_all(m_root.toStdString(), ignored);
    }

private:
    QTemporaryDir m_dir;
    // The path of m_dir as bytes, set in initTestCase; the paths with odd names are built from it.
    QByteArray m_root;
    LabOrderFixture m_fixture;
};

QTEST_GUILESS_MAIN(tst_LabFileNames)
#include "tst_LabFileNames.moc"
