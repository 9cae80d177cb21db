/*
 * Checks the upload queue in two ways. The percent and time calculations are static functions
 * tested from tables, with entries built by hand. The queue tests run the real worker against
 * refused connections, so an added order ends as Failed, and they then set states directly on the
 * shared entries to imitate finished uploads. Each of these tests waits for workerFinished before
 * it changes an entry or restarts the queue, because the worker would otherwise still be busy with
 * it.
 */
#include "UploadFixture.h"

#include "transfer/UploadQueue.h"

#include <QSignalSpy>
#include <QTest>

using UploadState = QueuedUpload::UploadState;
// Lets the enum be stored in a test data column and fetched again.
Q_DECLARE_METATYPE(UploadState)

namespace {
// Each string in files is a name and a size in bytes joined by an equals sign, such as a=100; the
// sizes add up to the total for the percentage.
UploadQueue::Entry entryAt(UploadState state, qint64 done, qint64 current, const QStringList& files)
{
    auto entry = std::make_shared<QueuedUpload>(QStringLiteral("AAA-BBBB-CCC"), QStringLiteral("/f"), files);
    entry->state = state;
    entry->doneBytes = done;
    entry->currentBytes = current;
    return entry;
}

// Entries of 100 bytes each at the given percents; 100 is Uploaded.
QList<UploadQueue::Entry> entriesAt(const QList<int>& percents)
{
    QList<UploadQueue::Entry> entries;
    for (int percent : percents) {
        // With a total of 100 bytes, the done bytes equal the percent. 100 needs the Uploaded
        // state, since an unfinished order with all bytes sent shows only 99.
        entries.append(entryAt(percent == 100 ? UploadState::Uploaded : UploadState::Waiting, percent, 0,
                               { QStringLiteral("a=100") }));
    }
    return entries;
}
}

class tst_UploadQueue : public QObject {
    Q_OBJECT

    // A queue whose every connection is refused and that gives up at once.
    void refuseEverything(UploadQueue& queue)
    {
        UploadFixture::refuseConnections(queue, 0, 10);
    }

    void addAndWait(UploadQueue& queue, const QString& folder)
    {
        // The spy must exist before the order is added, or a worker that ends quickly could finish
        // unseen.
        QSignalSpy finished(&queue, &UploadQueue::workerFinished);
        queue.addOrder(QStringLiteral("AAA-BBBB-CCC"), folder, { QStringLiteral("customer.data=10") });
        QVERIFY(finished.wait(20000));
    }

private Q_SLOTS:
    void orderPercent_data()
    {
        QTest::addColumn<UploadState>("state");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<int>("percent");
        const QStringList two { QStringLiteral("a=100"), QStringLiteral("b=100") };
        // The Uploaded state alone gives 100; the byte counts are not considered.
        QTest::newRow("uploaded") << UploadState::Uploaded << two << qint64(0) << qint64(0) << 100;
        QTest::newRow("nothing sent") << UploadState::Waiting << two << qint64(0) << qint64(0) << 0;
        // Bytes of finished files and of the current file are added: (100 + 50) / 200 is 75
        // percent.
        QTest::newRow("first file and half the second") << UploadState::Uploading << two << qint64(100) << qint64(50) << 75;
        QTest::newRow("everything sent but not finished") << UploadState::Uploading << two << qint64(200) << qint64(0) << 99;
        // 1 of 200 bytes is 0.5 percent and goes to the even 0; in the next row 3 of 200 is 1.5
        // and goes to the even 2.
        QTest::newRow("half a percent rounds to even") << UploadState::Uploading << two << qint64(1) << qint64(0) << 0;
        QTest::newRow("one and a half percent") << UploadState::Uploading << two << qint64(3) << qint64(0) << 2;
        // The sizes count as 1 and 3, so 2 of 4 bytes are done.
        QTest::newRow("unreadable size counts as 1") << UploadState::CheckFailed
                                                   << QStringList { QStringLiteral("a=x"), QStringLiteral("b=3") }
                                                   << qint64(2) << qint64(0) << 50;
        QTest::newRow("size beyond 32 bits") << UploadState::Uploading << QStringList { QStringLiteral("a=4294967296") }
                                           << qint64(2147483648) << qint64(0) << 50;
    }

    void orderPercent()
    {
        QFETCH(UploadState, state);
        QFETCH(QStringList, files);
        QFETCH(qint64, done);
        QFETCH(qint64, current);
        QTEST(UploadQueue::orderPercent(*entryAt(state, done, current, files)), "percent");
    }

    void averagePercent_data()
    {
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<int>("average");
        // An empty queue gives 0 instead of a division by zero.
        QTest::newRow("empty queue") << QList<int> {} << 0;
        QTest::newRow("100, 50 and 0") << QList<int> { 100, 50, 0 } << 50;
        QTest::newRow("half rounds to even, down") << QList<int> { 0, 1 } << 0;
        QTest::newRow("half rounds to even, up") << QList<int> { 1, 2 } << 2;
        QTest::newRow("all uploaded") << QList<int> { 100, 100 } << 100;
    }

    void averagePercent()
    {
        QFETCH(QList<int>, percents);
        QTEST(UploadQueue::averagePercent(entriesAt(percents)), "average");
    }

    void secondsToEnd_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<int>("average");
        QTest::addColumn<int>("seconds");
        // The estimate is seconds * (100 - percent) / percent, with both inputs raised to at least
        // 1. Here 0 whole seconds and 0 percent give 1 * 99 / 1 = 99.
        QTest::newRow("first second, nothing sent") << qint64(400) << 0 << 99;
        QTest::newRow("ten seconds, half") << qint64(10000) << 50 << 10;
        // The 10999 ms count as 10 seconds: 10 * 75 / 25 = 30. With the fraction kept it would be
        // 33.
        QTest::newRow("whole seconds only") << qint64(10999) << 25 << 30;
        // 7 * 97 / 3 is 226.33, rounded to 226.
        QTest::newRow("rounded") << qint64(7000) << 3 << 226;
        QTest::newRow("negative percent taken as 1") << qint64(3000) << -5 << 297;
        QTest::newRow("complete") << qint64(5000) << 100 << 0;
        QTest::newRow("99 percent") << qint64(99000) << 99 << 1;
    }

    void secondsToEnd()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(int, average);
        QTEST(UploadQueue::secondsToEnd(elapsedMs, average), "seconds");
    }

    void lookupsAndRemoval()
    {
        UploadQueue queue;
        refuseEverything(queue);
        addAndWait(queue, QStringLiteral("/orders/One"));
        addAndWait(queue, QStringLiteral("/orders/Two"));
        QVERIFY(queue.isOrderQueued(QStringLiteral("/orders/One")));
        // Folders are compared as exact text, so another case or a trailing slash counts as a
        // different order.
        QVERIFY(!queue.isOrderQueued(QStringLiteral("/orders/one")));
        QVERIFY(!queue.isOrderQueued(QStringLiteral("/orders/One/")));
        // Both orders have failed by now: they still count as unfinished, but no longer as
        // waiting.
        QVERIFY(queue.hasUnfinished());
        QCOMPARE(queue.waitingCount(), 0);

        // entries() hands out shared pointers, so this changes the queue's own entry.
        queue.entries().first()->state = UploadState::Uploaded;
        queue.removeUploaded();
        QVERIFY(!queue.isOrderQueued(QStringLiteral("/orders/One")));
        QVERIFY(queue.isOrderQueued(QStringLiteral("/orders/Two")));
        queue.clearQueue();
        QVERIFY(queue.entries().isEmpty());
        QVERIFY(!queue.hasUnfinished());
    }

    void addOrderShowsAndRefreshesTheWindow()
    {
        UploadQueue queue;
        refuseEverything(queue);
        QSignalSpy shown(&queue, &UploadQueue::showRequested);
        QSignalSpy refreshed(&queue, &UploadQueue::refreshRequested);
        addAndWait(queue, QStringLiteral("/orders/One"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first().toBool(), false);
        // Only a lower bound is checked, so additional refreshes do not break the test.
        QVERIFY(refreshed.size() >= 2);
        QVERIFY(!queue.working());
    }

    void restartClearsFailuresAndDropsUploaded()
    {
        UploadQueue queue;
        refuseEverything(queue);
        addAndWait(queue, QStringLiteral("/orders/One"));
        addAndWait(queue, QStringLiteral("/orders/Two"));
        // This copy keeps both entries alive, so index 1 stays the second order after the restart
        // has dropped the first.
        QList<UploadQueue::Entry> entries = queue.entries();
        QCOMPARE(entries[1]->state.load(), UploadState::Failed);
        QCOMPARE(entries[1]->failures.load(), 1);
        entries[0]->state = UploadState::Uploaded;

        // Both settings must be in place before the restart: with retries left and a minute
        // between them, the worker stays alive after its first failure.
        queue.setRetryLimit(5);
        queue.setRetryDelayMs(60000);
        queue.restartQueue();
        QVERIFY(queue.working());
        QCOMPARE(queue.entries().size(), 1);
        QVERIFY(!queue.isOrderQueued(QStringLiteral("/orders/One")));

        // While working, a restart only brings the window to the front.
        QSignalSpy shown(&queue, &UploadQueue::showRequested);
        queue.restartQueue();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first().toBool(), true);

        // The worker sleeps before its next try; a stop ends it at once.
        QSignalSpy finished(&queue, &UploadQueue::workerFinished);
        QTRY_VERIFY(entries[1]->failures.load() >= 1);
        queue.stopWorker();
        // Five seconds is far below the retry delay of 60, so this passes only if the stop
        // interrupts the sleep.
        QVERIFY(finished.wait(5000));
        // A stopped order goes back to Waiting, not Failed. The count of 1 shows that the restart
        // cleared the old failure; otherwise it would be 2.
        QCOMPARE(entries[1]->state.load(), UploadState::Waiting);
        QCOMPARE(entries[1]->failures.load(), 1);
    }

    void restartOfUploadedOrdersEndsAtOnce()
    {
        UploadQueue queue;
        refuseEverything(queue);
        addAndWait(queue, QStringLiteral("/orders/One"));
        queue.entries().first()->state = UploadState::Uploaded;
        QSignalSpy finished(&queue, &UploadQueue::workerFinished);
        queue.restartQueue();
        // workerFinished is sent even when nothing is left to upload. It has to arrive during this
        // wait, after restartQueue has returned.
        QVERIFY(finished.wait(5000));
        QVERIFY(queue.entries().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_UploadQueue)
#include "tst_UploadQueue.moc"
