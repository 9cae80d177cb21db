/*
 * Checks the free-space decision made for packaging and the message shown when packaging fails. No
 * package is built: a failure is either set on the order directly or caused by checkPicture, and
 * PackagingCheck::failureText then turns the order's stored code and detail into text.
 */
#include "ModelFixture.h"
#include "config/Language.h"
#include "order/Order.h"
#include "order/PackagingCheck.h"

#include <QFile>
#include <QTest>

class tst_PackagingCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enoughSpace_data()
    {
        QTest::addColumn<qint64>("available");
        QTest::addColumn<qint64>("needed");
        QTest::addColumn<bool>("enough");

        // The space is enough when available + 100000 is greater than needed. So 99999 passes with
        // nothing free, exactly 100000 does not, and 1000 free gives 101000, far below 500000.
        QTest::newRow("allowance covers the gap") << qint64(0) << qint64(99999) << true;
        QTest::newRow("exactly free plus allowance") << qint64(0) << qint64(100000) << false;
        QTest::newRow("plenty") << qint64(1000000) << qint64(5000) << true;
        QTest::newRow("far too little") << qint64(1000) << qint64(500000) << false;
    }

    void enoughSpace()
    {
        QFETCH(qint64, available);
        QFETCH(qint64, needed);
        QFETCH(bool, enough);
        QCOMPARE(PackagingCheck::enoughSpace(available, needed), enough);
    }

    void unknownVolumePasses()
    {
        // With no figure for the free space the check must not block packaging, even for 2^40
        // bytes.
        QVERIFY(PackagingCheck::enoughSpace(std::nullopt, qint64(1) << 40));
    }

    void failureText_data()
    {
        QTest::addColumn<qint32>("code");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("expected");

        const QString head = QStringLiteral("Packaging failed!\r\r");
        QTest::newRow("no space") << qint32(Order::NoSpace) << QString() << head + QStringLiteral("Not enught free space");
        QTest::newRow("folder") << qint32(Order::FolderNotCreated) << QString() << head + QStringLiteral("Can not create output directory");
        QTest::newRow("cancelled") << qint32(Order::Cancelled) << QString() << head + QStringLiteral("Aborted by user");
        // A code without wording of its own falls back to "Undefined error". A detail, if there is
        // one, follows after a single carriage return.
        QTest::newRow("other") << qint32(42) << QString() << head + QStringLiteral("Undefined error");
        QTest::newRow("other with its cause")
            << qint32(Order::WriteFailed) << QStringLiteral("cannot write x") << head + QStringLiteral("Undefined error\rcannot write x");
    }

    void failureText()
    {
        QFETCH(qint32, code);
        QFETCH(QString, detail);
        QFETCH(QString, expected);

        Order order;
        order.setFailure(code, detail);
        QCOMPARE(PackagingCheck::failureText(order, Language()), expected);
    }

    void missingPictureNamesItsPath()
    {
        ModelFixture::PictureFolder folder;
        Order order;
        PhotoSize* size = ModelFixture::addPhotoSize(order.priceList(), 1, 100);
        QVERIFY(order.addPhoto(folder.picture, size, true, false, 1, nullptr));
        QVERIFY(QFile::remove(folder.picture));
        // Starts as true so that the test notices if checkPicture leaves it untouched.
        bool ok = true;
        QVERIFY(!order.checkPicture(0, ok));
        QVERIFY(!ok);
        // checkPicture has stored the failure in the order, path included, so no setFailure call
        // is needed here.
        QCOMPARE(PackagingCheck::failureText(order, Language()),
                 QStringLiteral("Packaging failed!\r\rFile not found\r") + folder.picture);
    }
};

QTEST_GUILESS_MAIN(tst_PackagingCheck)
#include "tst_PackagingCheck.moc"
