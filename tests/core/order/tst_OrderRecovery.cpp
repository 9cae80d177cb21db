/*
 * Takes one order through adding, saving, changing and clearing, calling OrderRecovery::update
 * after each step and checking whether recovery.zqs is there. The same call both writes and
 * removes the file, so it has to follow every change of state. A second test makes the folder
 * unusable and expects update and read to report the failure.
 */
#include "ModelFixture.h"
#include "order/Order.h"
#include "order/OrderData.h"
#include "order/OrderRecovery.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ModelFixture;

// The recovery file holds the order only while it has unsaved changes.
class tst_OrderRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsTheOrdersSavedState()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString picture = writePicture(dir.filePath(QStringLiteral("kép.jpg")), QSize(300, 200));
        // This folder does not exist yet; the first update with something to store has to create
        // it.
        const OrderRecovery recovery(dir.filePath(QStringLiteral("Lumora 3")));
        QCOMPARE(recovery.filePath(), dir.filePath(QStringLiteral("Lumora 3/recovery.zqs")));
        Order order;
        PhotoSize* size = addPhotoSize(order.priceList(), 1, 35);

        QVERIFY(recovery.update(order));
        QVERIFY(!recovery.exists());
        order.addPhoto(picture, size, true, false, 2, nullptr);
        QVERIFY(recovery.update(order));
        QVERIFY(recovery.exists());
        OrderData data;
        QVERIFY(recovery.read(data));
        QCOMPARE(data.photos.size(), 1);
        QCOMPARE(data.photos[0].path, picture);
        QCOMPARE(data.photos[0].copies, 2);

        order.markSaved();
        QVERIFY(recovery.update(order));
        QVERIFY(!recovery.exists());
        // A new quantity alone makes a saved order unsaved again, so the file must return.
        order.photos().items(0)->setQuantity(3);
        QVERIFY(recovery.update(order));
        QVERIFY(recovery.exists());
        order.clearOrder();
        QVERIFY(recovery.update(order));
        QVERIFY(!recovery.exists());
    }

    void unwritableFolderIsReported()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString blocker = dir.filePath(QStringLiteral("file"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The folder's path belongs to a regular file, so nothing can be created below it,
        // whatever rights the user running the test has.
        const OrderRecovery recovery(blocker);
        Order order;
        order.addPhoto(writePicture(dir.filePath(QStringLiteral("a.jpg")), QSize(30, 20)),
                       addPhotoSize(order.priceList(), 1, 35), true, false, 1, nullptr);
        AtomicFile::Failure failure;
        QVERIFY(!recovery.update(order, &failure));
        QVERIFY(failure.text.contains(QStringLiteral("recovery.zqs")));
        OrderData data;
        QString error;
        QVERIFY(!recovery.read(data, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_OrderRecovery)
#include "tst_OrderRecovery.moc"
