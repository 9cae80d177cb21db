/*
 * Packages one order at the start and uses its folder as the source for testing OrderFolderCopy.
 * The tests read that folder without changing it and copy into targets of their own: an ordinary
 * folder, one for a source that is not an order, and a file system too small for the package. A
 * copy has to be complete or leave nothing behind, hidden files included.
 */
#include "ModelFixture.h"
#include "TestSupport.h"
#include "order/Order.h"
#include "order/OrderFolderCopy.h"
#include "order/OrderPackager.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns true if the program ends normally with exit code 0 within ten seconds. A program that
// cannot be started also gives false, because waitForFinished then fails.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}

class tst_OrderFolderCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // The added noise makes the package larger than the 128 KiB (131072 bytes) file system in
        // fullDiskLeavesNothing, so the copy there has to run out of space.
        QVERIFY(TestSupport::padWithNoise(m_pictures.picture, 300000));
        PhotoSize* size = ModelFixture::addPhotoSize(m_order.priceList(), 1, 100);
        QVERIFY(m_order.addPhoto(m_pictures.picture, size, true, false, 1, nullptr));
        m_order.setCompressPictures(false);
        OrderPackager packager(m_order);
        QVERIFY(packager.package(m_root.filePath(QStringLiteral("orders"))));
        m_folder = packager.folder();
    }

    void copiesAWholeOrder()
    {
        QTemporaryDir target;
        QString error;
        QVERIFY2(OrderFolderCopy::copy(m_folder, target.path(), &error), qPrintable(error));
        // The copy is a subfolder of the target with the source folder's own name, which is the
        // order's id.
        const QString copy = target.filePath(QFileInfo(m_folder).fileName());
        for (const QString& name : QDir(m_folder).entryList(QDir::Files))
            QCOMPARE(TestSupport::readFile(copy + QLatin1Char('/') + name), TestSupport::readFile(m_folder + QLatin1Char('/') + name));
        // Exactly one entry, with hidden ones counted, shows that no temporary folder is left
        // beside the copy.
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);

        // A second copy to the same target is refused, because the folder is already there.
        QVERIFY(!OrderFolderCopy::copy(m_folder, target.path(), &error));
        QVERIFY(error.contains(QStringLiteral("already exists")));
    }

    void refusesAFolderThatIsNoOrder()
    {
        QTemporaryDir source;
        QTemporaryDir target;
        QVERIFY(!OrderFolderCopy::copy(source.path(), target.path()));
        QVERIFY(QDir(target.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void fullDiskLeavesNothing()
    {
        const QString mountPoint = m_root.filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(mountPoint));
        // Mounting usually needs root rights, so the test is skipped where it fails.
        if (!run(QStringLiteral("mount"), { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                            QStringLiteral("size=128k"), QStringLiteral("tmpfs"), mountPoint }))
            QSKIP("no small file system can be mounted here");
        QString error;
        const bool copied = OrderFolderCopy::copy(m_folder, mountPoint, &error);
        // The leftovers are listed before unmounting, and the checks wait until after it, because
        // a failing QVERIFY would return and leave the file system mounted.
        const QStringList left = QDir(mountPoint).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        run(QStringLiteral("umount"), { mountPoint });
        QVERIFY(!copied);
        QVERIFY(!error.isEmpty());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }

private:
    QTemporaryDir m_root;
    ModelFixture::PictureFolder m_pictures;
    Order m_order;
    QString m_folder;
};

QTEST_GUILESS_MAIN(tst_OrderFolderCopy)
#include "tst_OrderFolderCopy.moc"
