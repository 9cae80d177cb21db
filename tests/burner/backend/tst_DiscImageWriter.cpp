/*
 * Writes orders into disc image files with DiscImageWriter and checks both the image and what is
 * left in the target folder. A test builds order folders in a temporary directory, collects them
 * in a DiscLayout and calls start(), whose result tells at once whether the work was accepted. An
 * accepted write goes on in the event loop and ends with the finished signal, which waitForImage
 * turns into a result. A refused, failed or cancelled write must leave no partial file behind and
 * must not touch an image that was there before.
 */
#include "backend/DiscImageWriter.h"

#include "DiscOrderFixture.h"
#include "DiscReadBack.h"
#include "TmpfsMount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Takes the last part of each path as the order's id, so a folder ending in /ABC-DEFG-HJK gets the
// id ABC-DEFG-HJK. The folders keep the order of the list.
DiscLayout layoutOf(const QStringList& folders)
{
    DiscLayout layout;
    for (const QString& folder : folders)
        layout.addOrder(DiscOrder(QString(), folder, QFileInfo(folder).fileName()));
    return layout;
}

// Call this straight after a start() that succeeded. The spy is attached only here, so it catches
// the end because finished is delivered while wait() runs the event loop; events handled in
// between could let the signal pass unseen, and the wait would then run its full 120 seconds. A
// timeout comes back as a failed result, so callers see it in their own comparison.
RecorderResult waitForImage(DiscImageWriter& writer)
{
    QSignalSpy finished(&writer, &DiscImageWriter::finished);
    if (!finished.wait(120000))
        return RecorderResult::failed(QStringLiteral("no end within two minutes"));
    return finished.first().first().value<RecorderResult>();
}

// Hidden and system entries are included so that a temporary file left by a stopped write shows up
// too. Folders are not listed, and the names come back sorted.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
}

class tst_DiscImageWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void imageHoldsTheDiscTree()
    {
        QTemporaryDir dir;
        const QString first = DiscOrderFixture::make(dir.path(), QStringLiteral("ABC-DEFG-HJK"), 250000);
        const QString second = DiscOrderFixture::make(dir.path(), QStringLiteral("MNP-QRST-VWX"), 70000);
        DiscImageWriter writer;
        const QString image = dir.filePath(QStringLiteral("orders.iso"));
        QSignalSpy progress(&writer, &DiscImageWriter::progress);
        QVERIFY(writer.start(layoutOf({ first, second }), image, true).ok());
        const RecorderResult result = waitForImage(writer);
        QVERIFY2(result.ok(), qPrintable(result.message));
        QVERIFY(!progress.isEmpty());
        // The last progress signal must report the full size, so a bar fed by it ends at its
        // maximum, and the file on disk has exactly that many bytes.
        QCOMPARE(progress.last().at(0).toLongLong(), writer.imageBytes());
        QCOMPARE(QFileInfo(image).size(), writer.imageBytes());

        const QStringList expected
            = DiscOrderFixture::discFiles({ QStringLiteral("ABC-DEFG-HJK"), QStringLiteral("MNP-QRST-VWX") });
        // The image carries two directory trees over the same data. Each is read back on its own,
        // since names could be right in one and wrong in the other.
        for (const bool joliet : { true, false }) {
            const QString out = dir.filePath(joliet ? QStringLiteral("joliet") : QStringLiteral("rockridge"));
            const QStringList files = DiscReadBack::extract(image, out, joliet);
            QCOMPARE(files, expected);
            // The extracted names are relative, starting with the order's folder. As the fixture
            // made those folders right below dir, the same relative name finds both the source and
            // the copy.
            for (const QString& file : files)
                QVERIFY2(DiscReadBack::sameBytes(dir.filePath(file), QDir(out).filePath(file)), qPrintable(file));
        }
    }

    void fullTargetDiskLeavesNoImage()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("usb")));
        // Declared after dir, so it is destroyed before the temporary directory that contains its
        // folder. The 3 MiB order below cannot fit into this 1 MiB, and start() itself has to say
        // so, without any wait for finished.
        TmpfsMount usb(dir.filePath(QStringLiteral("usb")), 1024 * 1024);
        if (!usb.isMounted())
            QSKIP("mounting a tmpfs needs root");
        const QString order = DiscOrderFixture::make(dir.path(), QStringLiteral("ABC-DEFG-HJK"), 3 * 1024 * 1024);
        const QString image = usb.folder() + QStringLiteral("/orders.iso");
        DiscImageWriter writer;
        const RecorderResult result = writer.start(layoutOf({ order }), image, false);
        QCOMPARE(result.outcome, RecorderResult::Outcome::Failed);
        QVERIFY2(result.message.contains(QStringLiteral("bytes are free")), qPrintable(result.message));
        QVERIFY(!writer.isBusy());
        QCOMPARE(filesIn(usb.folder()), QStringList());
    }

    void diskFillingUpWhileWritingKeepsTheOlderImage()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("usb")));
        // 1200 MiB hold the 1 GiB order with about 176 MiB to spare, so the space check in start()
        // passes. The other program then takes up to 400 MiB, more than that reserve, and the
        // write has to run out of space.
        TmpfsMount usb(dir.filePath(QStringLiteral("usb")), qint64(1200) << 20);
        if (!usb.isMounted())
            QSKIP("mounting a tmpfs needs root");
        const QString image = usb.folder() + QStringLiteral("/orders.iso");
        QFile older(image);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("an older image");
        older.close();
        const QString order = DiscOrderFixture::make(dir.path(), QStringLiteral("ABC-DEFG-HJK"), qint64(1) << 30, true);
        DiscImageWriter writer;
        // Once writing has begun, another program takes the space the check saw free.
        connect(&writer, &DiscImageWriter::progress, &writer, [&usb] {
            QFile hog(usb.folder() + QStringLiteral("/hog"));
            if (!hog.open(QIODevice::WriteOnly))
                return;
            // Up to 100 blocks of 4 MiB, ending early at the first short write once the disk is
            // full. The connection is single-shot, so the file is filled once and not again at
            // each progress signal.
            const QByteArray block(4 << 20, 'x');
            for (int i = 0; i < 100 && hog.write(block) == block.size(); ++i) {
            }
        }, Qt::SingleShotConnection);
        QVERIFY(writer.start(layoutOf({ order }), image, false).ok());
        const RecorderResult result = waitForImage(writer);
        QCOMPARE(result.outcome, RecorderResult::Outcome::Failed);
        QVERIFY2(result.message.contains(image), qPrintable(result.message));
        // The name filter sees hidden files as well, so these two being the whole list proves that
        // the unfinished image was removed.
        QCOMPARE(filesIn(usb.folder()), QStringList({ QStringLiteral("hog"), QStringLiteral("orders.iso") }));
        // Opens the file by name again, so it would read the new image if that had taken the old
        // one's place.
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("an older image"));
    }

    void cancelSavesNothing()
    {
        QTemporaryDir dir;
        const QString order = DiscOrderFixture::make(dir.path(), QStringLiteral("ABC-DEFG-HJK"), qint64(256) << 20, true);
        DiscImageWriter writer;
        const QString image = dir.filePath(QStringLiteral("orders.iso"));
        // Connected before start() so that the first progress signal already cancels. With 256 MiB
        // to write, the image is still far from complete at that point.
        connect(&writer, &DiscImageWriter::progress, &writer, &DiscImageWriter::cancel, Qt::SingleShotConnection);
        QVERIFY(writer.start(layoutOf({ order }), image, false).ok());
        QCOMPARE(waitForImage(writer).outcome, RecorderResult::Outcome::Cancelled);
        QVERIFY(!QFileInfo::exists(image));
        // The order's own folder still lies in dir, but only files are listed here, so an empty
        // list means that neither an image nor a partial file remains.
        QCOMPARE(filesIn(dir.path()), QStringList());
    }

    void layoutProblemsAreRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<QString>("expected");
        // An id becomes a folder name on the disc, so it must not climb out of its place or open a
        // further level.
        QTest::newRow("id leading out of its folder") << QStringLiteral("..") << false << QStringLiteral("cannot name a folder");
        QTest::newRow("id with a slash") << QStringLiteral("a/b") << false << QStringLiteral("cannot name a folder");
        QTest::newRow("one id twice") << QStringLiteral("ABC-DEFG-HJK") << true << QStringLiteral("chosen twice");
    }

    void layoutProblemsAreRefused()
    {
        QFETCH(QString, id);
        QFETCH(bool, twice);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString folder = DiscOrderFixture::make(dir.path(), QStringLiteral("ABC-DEFG-HJK"), 100);
        DiscLayout layout;
        layout.addOrder(DiscOrder(QString(), folder, id));
        // The second entry has the same id in lower case, abc-defg-hjk. It must count as the same
        // order, because ids that differ only in case are one id here.
        if (twice)
            layout.addOrder(DiscOrder(QString(), folder, id.toLower()));
        DiscImageWriter writer;
        const RecorderResult result = writer.start(layout, dir.filePath(QStringLiteral("x.iso")), false);
        QCOMPARE(result.outcome, RecorderResult::Outcome::Failed);
        QVERIFY2(result.message.contains(expected), qPrintable(result.message));
    }
};

QTEST_GUILESS_MAIN(tst_DiscImageWriter)
#include "tst_DiscImageWriter.moc"
