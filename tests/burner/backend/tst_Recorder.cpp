/*
 * Writes orders through Recorder to a drive that is really a file, reached with the stdio: prefix,
 * and reads the result back. A test opens the drive, may look at mediumStatus(), and calls
 * startWrite(), which either refuses at once or goes on in the event loop until writeFinished.
 * waitForWrite turns that signal into a result. The cases follow one recorder through success,
 * refusal, cancelling and failed verification, and check that it can be used again afterwards and
 * that earlier orders stay on the disc. Tests that need an exact disc size put the file on a small
 * tmpfs.
 */
#include "backend/Recorder.h"

#include "DiscOrderFixture.h"
#include "order/Customer.h"
#include "order/CustomerDataFile.h"
#include "DiscReadBack.h"
#include "TmpfsMount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// 360,000 blocks of 2048 bytes, the size of a 700 MB CD-R.
constexpr qint64 CdBytes = 737280000;

// The last part of each folder's path becomes the order's id and so its folder on the disc.
DiscLayout layoutOf(const QStringList& folders)
{
    DiscLayout layout;
    for (const QString& folder : folders)
        layout.addOrder(DiscOrder(QString(), folder, QFileInfo(folder).fileName()));
    return layout;
}

// Has to follow a successful startWrite() directly. The spy is attached only now and sees the end
// because the signal arrives while wait() runs the event loop. If nothing comes within 120
// seconds, a failed result is returned, and the caller's comparison reports it.
RecorderResult waitForWrite(Recorder& recorder)
{
    QSignalSpy finished(&recorder, &Recorder::writeFinished);
    if (!finished.wait(120000))
        return RecorderResult::failed(QStringLiteral("no end within two minutes"));
    return finished.first().first().value<RecorderResult>();
}
}

class tst_Recorder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoOrdersOnOneEmulatedCd()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cd")));
        // The free space of the file system that holds the image stands for the free space of the
        // disc, so mounting one with a CD's size gives the emulated medium that size. It is
        // destroyed before dir, whose folder it is mounted on.
        TmpfsMount cd(dir.filePath(QStringLiteral("cd")), CdBytes);
        if (!cd.isMounted())
            QSKIP("mounting a tmpfs needs root");
        const QString first = DiscOrderFixture::make(dir.path(), QStringLiteral("ABC-DEFG-HJK"), 300000);
        const QString second = DiscOrderFixture::make(dir.path(), QStringLiteral("MNP-QRST-VWX"), 1200000);

        Recorder recorder;
        const QString image = cd.folder() + QStringLiteral("/disc.iso");
        QVERIFY2(recorder.open(QStringLiteral("stdio:") + image), qPrintable(recorder.errorText()));
        const MediumStatus status = recorder.mediumStatus();
        QVERIFY(status.present);
        QVERIFY(status.blank);
        QVERIFY(status.writable);
        QVERIFY(!status.rewritable);
        QCOMPARE(status.nextWritableAddress, 0);
        // The emulated medium may keep a little for itself, so up to 1 MiB less than the file
        // system's size is accepted, but not a byte more.
        QVERIFY(status.freeBytes() > CdBytes - 1024 * 1024 && status.freeBytes() <= CdBytes);

        // Both spies have to exist before startWrite(), since files may be added before the event
        // loop runs again.
        QSignalSpy added(&recorder, &Recorder::addProgress);
        QSignalSpy verifying(&recorder, &Recorder::verifying);
        QVERIFY(recorder.startWrite(layoutOf({ first, second }), { true, false }).ok());
        const RecorderResult result = waitForWrite(recorder);
        QVERIFY2(result.ok(), qPrintable(result.message));
        // The two orders make six files, with one signal for each. The second argument is the
        // total, so the last signal reads 6 of 6.
        QCOMPARE(added.size(), 6);
        QCOMPARE(added.last().at(1).toInt(), 6);
        QCOMPARE(verifying.size(), 1);

        const QString out = dir.filePath(QStringLiteral("joliet"));
        const QStringList files = DiscReadBack::extract(image, out, true);
        QCOMPARE(files, DiscOrderFixture::discFiles({ QStringLiteral("ABC-DEFG-HJK"), QStringLiteral("MNP-QRST-VWX") }));
        for (const QString& file : files) {
            // `file` begins with the order's folder, which the fixture made directly below dir, so
            // one relative name leads to the source and to the extracted copy.
            const QString source = dir.filePath(file);
            QVERIFY2(DiscReadBack::sameBytes(source, QDir(out).filePath(file)), qPrintable(file));
        }
    }

    void tooLargeIsRefusedBeforeWriting_data()
    {
        QTest::addColumn<qint64>("picturesBytes");
        // The disc has 4 MiB. Here the pictures alone need 6 MiB, so the sum of the file sizes is
        // already too large.
        QTest::newRow("data above the free space") << qint64(6 * 1024 * 1024);
        // The files fit, the image with its directories does not.
        QTest::newRow("image above the free space") << qint64(4 * 1024 * 1024 - 8192);
    }

    void tooLargeIsRefusedBeforeWriting()
    {
        QFETCH(qint64, picturesBytes);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cd")));
        TmpfsMount small(dir.filePath(QStringLiteral("cd")), 4 * 1024 * 1024);
        if (!small.isMounted())
            QSKIP("mounting a tmpfs needs root");
        const QString order = DiscOrderFixture::make(dir.path(), QStringLiteral("ABC-DEFG-HJK"), picturesBytes, true);
        Recorder recorder;
        const QString image = small.folder() + QStringLiteral("/disc.iso");
        QVERIFY(recorder.open(QStringLiteral("stdio:") + image));
        // The refusal is the return value of startWrite(), so there is no writeFinished to wait
        // for, and the recorder is idle again straight away.
        const RecorderResult result = recorder.startWrite(layoutOf({ order }), { false, false });
        QCOMPARE(result.outcome, RecorderResult::Outcome::Failed);
        QVERIFY2(result.message.contains(QStringLiteral("larger than")), qPrintable(result.message));
        QVERIFY(!recorder.isBusy());
        // QFileInfo gives size 0 for an absent file too, so this holds whether or not opening the
        // drive created an empty one.
        QVERIFY(QFileInfo(image).size() == 0);
    }

    void missingOrderFileIsReportedNotWritten()
    {
        QTemporaryDir dir;
        const QString order = DiscOrderFixture::make(dir.path(), QStringLiteral("ABC-DEFG-HJK"), 1000);
        // The folder is complete before this line, so the one removed file is the only reason for
        // the refusal. The message must give its full path so that a user can find it.
        QVERIFY(QFile::remove(order + QStringLiteral("/orders.data")));
        Recorder recorder;
        const QString image = dir.filePath(QStringLiteral("disc.iso"));
        QVERIFY(recorder.open(QStringLiteral("stdio:") + image));
        const RecorderResult result = recorder.startWrite(layoutOf({ order }), { false, false });
        QCOMPARE(result.outcome, RecorderResult::Outcome::Failed);
        QVERIFY2(result.message.contains(order + QStringLiteral("/orders.data")), qPrintable(result.message));
        QVERIFY(!QFileInfo::exists(image));
    }

    void cancelLeavesTheRecorderUsable()
    {
        QTemporaryDir dir;
        // 256 MiB keep the write going long enough for the cancel to reach it before the end.
        const QString big = DiscOrderFixture::make(dir.path(), QStringLiteral("ABC-DEFG-HJK"), qint64(256) << 20, true);
        const QString small = DiscOrderFixture::make(dir.path(), QStringLiteral("MNP-QRST-VWX"), 5000);
        Recorder recorder;
        const QString image = dir.filePath(QStringLiteral("disc.iso"));
        QVERIFY(recorder.open(QStringLiteral("stdio:") + image));
        // Connected before startWrite() so that the first block report cancels. Single-shot
        // matters here: a lasting connection would cancel the second write below as well.
        connect(&recorder, &Recorder::blockProgress, &recorder, &Recorder::cancel, Qt::SingleShotConnection);
        QVERIFY(recorder.startWrite(layoutOf({ big }), { true, false }).ok());
        const RecorderResult cancelled = waitForWrite(recorder);
        QCOMPARE(cancelled.outcome, RecorderResult::Outcome::Cancelled);
        QVERIFY(cancelled.message.contains(QStringLiteral("unusable")));
        QVERIFY(!recorder.isBusy());

        // The same Recorder writes again without a new open(), which is possible only if the
        // cancelled run gave the drive back.
        QVERIFY(recorder.startWrite(layoutOf({ small }), { true, false }).ok());
        const RecorderResult again = waitForWrite(recorder);
        QVERIFY2(again.ok(), qPrintable(again.message));
        // Only the small order may be found, so nothing of the cancelled one is left in the
        // directory of the image.
        QCOMPARE(DiscReadBack::extract(image, dir.filePath(QStringLiteral("out")), false),
                 DiscOrderFixture::discFiles({ QStringLiteral("MNP-QRST-VWX") }));
    }

    // A stdio: file takes one order after the other: each write grows the
    // image, and a cancelled one leaves the earlier orders readable.
    void laterWritesGrowTheImage()
    {
        QTemporaryDir dir;
        const QString first = DiscOrderFixture::make(dir.path(), QStringLiteral("ABC-DEFG-HJK"), 2000);
        const QString big = DiscOrderFixture::make(dir.path(), QStringLiteral("DEF-GHJK-LMN"), qint64(256) << 20, true);
        const QString second = DiscOrderFixture::make(dir.path(), QStringLiteral("MNP-QRST-VWX"), 120000);
        const QString image = dir.filePath(QStringLiteral("disc.iso"));
        Recorder recorder;
        QVERIFY(recorder.open(QStringLiteral("stdio:") + image));
        QVERIFY(recorder.startWrite(layoutOf({ first }), { true, false }).ok());
        RecorderResult result = waitForWrite(recorder);
        QVERIFY2(result.ok(), qPrintable(result.message));
        MediumStatus status = recorder.mediumStatus();
        QVERIFY(!status.blank);
        QVERIFY(status.writable);
        QVERIFY(status.growsInPlace);
        // The next write has to begin at or behind the end of what is there. A smaller address
        // would overwrite the first order.
        QVERIFY(status.nextWritableAddress * 2048 >= QFileInfo(image).size());
        QCOMPARE(recorder.discFolders(status), QStringList({ QStringLiteral("ABC-DEFG-HJK") }));

        // Cancels only the next write, since the connection goes away after its first signal; the
        // third write on the same recorder then runs through.
        connect(&recorder, &Recorder::blockProgress, &recorder, &Recorder::cancel, Qt::SingleShotConnection);
        QVERIFY(recorder.startWrite(layoutOf({ big }), { true, false }).ok());
        QCOMPARE(waitForWrite(recorder).outcome, RecorderResult::Outcome::Cancelled);
        // The status is read afresh, because the cancelled write may have moved the next writable
        // address. The folder of the big order must not be listed, although part of its data was
        // sent.
        QCOMPARE(recorder.discFolders(recorder.mediumStatus()), QStringList({ QStringLiteral("ABC-DEFG-HJK") }));

        // Grows the image after a cancelled attempt, so the directory written now has to take over
        // the first order and skip the abandoned one. The comparison below reads all files of both
        // orders back byte by byte.
        QVERIFY(recorder.startWrite(layoutOf({ second }), { true, false }).ok());
        result = waitForWrite(recorder);
        QVERIFY2(result.ok(), qPrintable(result.message));
        const QStringList ids { QStringLiteral("ABC-DEFG-HJK"), QStringLiteral("MNP-QRST-VWX") };
        QCOMPARE(recorder.discFolders(recorder.mediumStatus()), ids);
        const QString out = dir.filePath(QStringLiteral("out"));
        const QStringList files = DiscReadBack::extract(image, out, false);
        QCOMPARE(files, DiscOrderFixture::discFiles(ids));
        for (const QString& file : files)
            QVERIFY2(DiscReadBack::sameBytes(dir.filePath(file), QDir(out).filePath(file)), qPrintable(file));
    }

    void verifyFindsAChangedFile()
    {
        QTemporaryDir dir;
        const QString order = DiscOrderFixture::make(dir.path(), QStringLiteral("ABC-DEFG-HJK"), 20000);
        Recorder recorder;
        QVERIFY(recorder.open(QStringLiteral("stdio:") + dir.filePath(QStringLiteral("disc.iso"))));
        QVERIFY(recorder.startWrite(layoutOf({ order }), { true, false }).ok());
        // Once the folder passed the check before the write, its manifest
        // changes: what was written no longer matches it.
        Customer customer;
        // The place of this call matters: before startWrite() the check of the folder would refuse
        // the order, and after waitForWrite() the verification would be over.
        QVERIFY(CustomerDataFile::writeToFolder(order, customer, 1990.0, false, QStringLiteral("0123456789abcdef0123456789abcdef")));
        const RecorderResult result = waitForWrite(recorder);
        // VerifyFailed is kept apart from Failed: the writing itself came to its end, and only the
        // comparison afterwards found a difference.
        QCOMPARE(result.outcome, RecorderResult::Outcome::VerifyFailed);
        QVERIFY2(result.message.contains(QStringLiteral("ABC-DEFG-HJK/pictures.data")), qPrintable(result.message));
    }

    void drivesThatAreNotThere()
    {
        Recorder recorder;
        // The folder does not exist, so no image file can be created there. A failed open must
        // leave a text in errorText() and a status without a medium, and the same object can then
        // open another drive.
        QVERIFY(!recorder.open(QStringLiteral("stdio:/nonexistent-folder/disc.iso")));
        QVERIFY(!recorder.errorText().isEmpty());
        QVERIFY(!recorder.mediumStatus().present);
        // The null drive: a recorder without a medium.
        QVERIFY(recorder.open(QStringLiteral("stdio:")));
        QVERIFY(!recorder.mediumStatus().present);
        // Opening succeeded here, so the missing disc shows only in the status. startWrite() has
        // to return the failure itself, as a caller would otherwise wait for a signal that never
        // comes.
        QCOMPARE(recorder.startWrite(DiscLayout(), {}).outcome, RecorderResult::Outcome::Failed);
    }
};

QTEST_GUILESS_MAIN(tst_Recorder)
#include "tst_Recorder.moc"
