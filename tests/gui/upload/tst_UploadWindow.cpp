/*
 * Drives the upload window through its buttons, title and grid while the UploadQueue beneath it
 * runs, is stopped or finishes. The quick tests refuse connections, set entry states by hand and
 * call refreshUploadWindow() so that the window reads the queue again. The slower ones send real
 * orders to the FTP server of an UploadRig and rely on the refreshes that the worker sends. In
 * every test the queue and the language are declared before the window, so the window is destroyed
 * first.
 */
#include "GuiTestMain.h"
#include "TestSupport.h"
#include "UploadFixture.h"
#include "UploadRig.h"

#include "config/Language.h"
#include "grid/Grid.h"
#include "transfer/UploadQueue.h"
#include "upload/UploadWindow.h"
#include "transfer/UploadRequest.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>

using UploadState = QueuedUpload::UploadState;

namespace {
// A queue whose worker keeps failing to connect and sleeps long between
// tries: it stays Working until stopped, and touches only its first entry.
void keepWorking(UploadQueue& queue)
{
    UploadFixture::refuseConnections(queue, 1000, 600000);
}

void addOrder(UploadQueue& queue, const QString& id)
{
    // The single file line declares 100 bytes, so an entry's doneBytes can be read as its
    // percentage: 50 done bytes show as 50 in the grid.
    queue.addOrder(id, QStringLiteral("/orders/") + id, { QStringLiteral("pictures.data=100") });
}

// How long a test keeps the network away, in ms: short by default; what
// is tested does not depend on the length (LUMORA_TEST_OUTAGE_MS=600000 is
// the ten minutes of a real outage).
int outageMs()
{
    // ok stays false when the variable is unset or not a number. Zero and negative values fall
    // back to 3000 as well, so the outage has a length in each case.
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("LUMORA_TEST_OUTAGE_MS", &ok);
    return ok && ms > 0 ? ms : 3000;
}

template <class T> T* child(QWidget& window, const char* name)
{
    // Searches all descendants and returns null when the name or the type does not match. The
    // callers use the result at once, so a widget renamed in the window has to be renamed in these
    // tests too.
    return window.findChild<T*>(QLatin1String(name));
}

void stopAndWait(UploadQueue& queue)
{
    // The spy has to exist before stopWorker(), or a signal sent in between would be missed.
    // working() is asked first because a worker that has already ended sends no further signal,
    // and the wait would then run out its 10 seconds. A failed QVERIFY leaves only this helper;
    // the calling test goes on.
    QSignalSpy finished(&queue, &UploadQueue::workerFinished);
    queue.stopWorker();
    QVERIFY(!queue.working() || finished.wait(10000));
}

// The window over a queue that was given `orderIds` and then stopped; no
// power-off may be asked for.
struct StoppedQueue {
    // Connections must be refused before the first addOrder(), because adding an order starts the
    // worker. Once the constructor returns no worker runs, so a test can set entry states without
    // the worker changing them.
    explicit StoppedQueue(const QStringList& orderIds)
    {
        keepWorking(queue);
        for (const QString& id : orderIds)
            addOrder(queue, id);
        stopAndWait(queue);
    }

    // The order of the members matters: the window is given the queue and the language, so it is
    // built after them and destroyed before them. It also exists before the constructor body runs
    // and therefore sees the orders being added.
    const Language language;
    UploadQueue queue;
    // QFAIL returns only from the lambda, but the running test is still marked as failed.
    UploadWindow window { queue, language, [] { QFAIL("power-off"); } };
};
}

class tst_UploadWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workingQueueShowsAverageAndCancel()
    {
        const Language language;
        UploadQueue queue;
        keepWorking(queue);
        int powerOffs = 0;
        UploadWindow window(queue, language, [&powerOffs] { ++powerOffs; });
        QCOMPARE(window.windowTitle(), QStringLiteral("Lumora"));
        addOrder(queue, QStringLiteral("CCC-0000-000"));
        addOrder(queue, QStringLiteral("AAA-0000-000"));
        addOrder(queue, QStringLiteral("BBB-0000-000"));
        // The test never calls show(): adding orders to the queue is what brings the window up.
        QVERIFY(window.isVisible());
        // The list holds pointers, so writing through it changes the queue's own entries. Entry 0
        // is left alone because the worker is busy with it. With 100 bytes in each order the
        // title's average comes from 0, 100 and 50: 150 of 300 bytes, or 50%.
        const QList<UploadQueue::Entry> entries = queue.entries();
        entries[1]->state = UploadState::Uploaded;
        entries[2]->doneBytes = 50;
        window.refreshUploadWindow();

        QCOMPARE(window.windowTitle(), QStringLiteral("Upload: 50%"));
        auto* grid = child<Grid>(window, "ngState");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->cellText(QStringLiteral("ordername"), 0), QStringLiteral("CCC-0000-000"));
        QCOMPARE(grid->cellNumber(QStringLiteral("progress"), 1), 100.0);
        QCOMPARE(grid->cellNumber(QStringLiteral("progress"), 2), 50.0);
        auto* cancel = child<GradientButton>(window, "bCancel");
        QVERIFY(cancel->isVisible());
        QVERIFY(!child<GradientButton>(window, "bClose")->isVisible());
        QVERIFY(!child<GradientButton>(window, "bReStart")->isVisible());
        QVERIFY(!child<GradientButton>(window, "bClear")->isVisible());

        // No closing while the upload runs.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());

        QSignalSpy finished(&queue, &UploadQueue::workerFinished);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(finished.wait(10000));
        // One uploaded order is not enough for a complete upload. Two are still unsent after
        // Cancel, so the title reports a failure, and Close and Restart take the place of Cancel.
        QCOMPARE(window.windowTitle(), QStringLiteral("Upload is failed"));
        QVERIFY(!cancel->isVisible());
        QVERIFY(child<GradientButton>(window, "bClose")->isVisible());
        QVERIFY(child<GradientButton>(window, "bReStart")->isVisible());
        QCOMPARE(powerOffs, 0);
    }

    void closeDropsUploadedOrders()
    {
        StoppedQueue stopped({ QStringLiteral("AAA-0000-000"), QStringLiteral("BBB-0000-000") });
        UploadQueue& queue = stopped.queue;
        UploadWindow& window = stopped.window;
        queue.entries()[0]->state = UploadState::Uploaded;
        queue.entries()[1]->state = UploadState::CheckFailed;
        window.refreshUploadWindow();
        QCOMPARE(window.windowTitle(), QStringLiteral("Upload is failed"));
        // Neither an uploaded order nor one whose check failed gives Restart anything to send, so
        // the button stays hidden although the title reports a failure.
        QVERIFY(!child<GradientButton>(window, "bReStart")->isVisible());

        QTest::mouseClick(child<GradientButton>(window, "bClose"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // Close removes just the uploaded entry. The one whose check failed stays in the queue.
        QCOMPARE(queue.entries().size(), 1);
        QCOMPARE(queue.entries()[0]->orderId, QStringLiteral("BBB-0000-000"));
    }

    void clearListRemovesEveryOrder()
    {
        StoppedQueue stopped({ QStringLiteral("AAA-0000-000"), QStringLiteral("BBB-0000-000") });
        UploadQueue& queue = stopped.queue;
        UploadWindow& window = stopped.window;
        queue.entries()[0]->state = UploadState::Failed;
        window.refreshUploadWindow();
        // Unlike Close, this button also drops orders that were never sent: here one is Failed and
        // the other was left as the stopped worker had it.
        QTest::mouseClick(child<GradientButton>(window, "bClear"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QVERIFY(queue.entries().isEmpty());
        QCOMPARE(child<Grid>(window, "ngState")->rowCount(), 0);
    }

    void restartStartsTheWorker()
    {
        StoppedQueue stopped({ QStringLiteral("AAA-0000-000") });
        UploadQueue& queue = stopped.queue;
        UploadWindow& window = stopped.window;
        queue.entries()[0]->state = UploadState::Failed;
        window.refreshUploadWindow();
        // A Failed entry alone does not bring up Restart. Once the same entry is Waiting, a
        // refresh shows the button and a click on it starts the worker.
        QVERIFY(!child<GradientButton>(window, "bReStart")->isVisible());
        queue.entries()[0]->state = UploadState::Waiting;
        window.refreshUploadWindow();
        QTest::mouseClick(child<GradientButton>(window, "bReStart"), Qt::LeftButton);
        QVERIFY(queue.working());
        QVERIFY(child<GradientButton>(window, "bCancel")->isVisible());
        // The queue still refuses connections, so the restarted worker would go on trying. It is
        // ended before the queue is destroyed.
        stopAndWait(queue);
    }

    // Each row becomes one run of shutdown(). A power-off is expected only when the box is checked
    // and both orders arrive, so the third row expects 0 although its box is checked.
    void shutdown_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("secondFails");
        QTest::addColumn<int>("powerOffs");
        QTest::newRow("all uploaded, shutdown checked") << true << false << 1;
        QTest::newRow("all uploaded, shutdown unchecked") << false << false << 0;
        QTest::newRow("one order unfinished") << true << true << 0;
    }

    // Real uploads; the refreshes the worker sends decide.
    void shutdown()
    {
        QFETCH(bool, checked);
        QFETCH(bool, secondFails);
        UploadRig rig;
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        const QString first = rig.writeOrder(QStringLiteral("a"), QStringLiteral("AAA-AAAA-AAA"));
        const QString second = rig.writeOrder(QStringLiteral("b"), QStringLiteral("BBB-BBBB-BBB"));
        const Language language;
        UploadQueue& queue = rig.queue;
        int powerOffs = 0;
        UploadWindow window(queue, language, [&powerOffs] { ++powerOffs; });
        // Set before any order is queued, so the choice already holds when the last upload ends.
        child<GradientCheckBox>(window, "cbShutdown")->setChecked(checked);

        QSignalSpy finished(&queue, &UploadQueue::workerFinished);
        UploadRequest request;
        QVERIFY(request.open(first));
        request.addTo(queue);
        QVERIFY(request.open(second));
        // The file is removed after open() has accepted the order, so the order still enters the
        // queue and the failure shows up later, in the upload.
        if (secondFails)
            QVERIFY(QFile::remove(second + QStringLiteral("/orders.data")));
        request.addTo(queue);
        QVERIFY(finished.wait(60000));
        // The worker's own refreshes have already reached the window. After this further one the
        // count must still be exactly 1 in the first row, so a repeated refresh may not ask for a
        // second power-off.
        window.refreshUploadWindow();

        QCOMPARE(window.windowTitle(), secondFails ? QStringLiteral("Upload is failed") : QStringLiteral("Upload is complete"));
        QTEST(powerOffs, "powerOffs");
    }

    // The lab's server goes away in the middle of a file and comes back on
    // the same port: the window says it waits for the network, never that
    // the upload failed, and the order ends whole, resumed from what the
    // server kept.
    void networkAwayInMidFileWaitsAndResumes()
    {
        FtpServer::Options options;
        // The server's reading is limited so that the 2 MiB order is still on its way when the
        // first 256 KiB have landed and the server is stopped.
        options.readLimit = 256 * 1024;
        UploadRig rig(options);
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        rig.queue.setNetworkRetryMaxMs(250);
        const QString id = QStringLiteral("ABC-DEFG-HJK");
        Language language;
        // The titles compared below are texts of this language file, so a changed translation
        // there needs the same change here.
        language.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang"));
        UploadWindow window(rig.queue, language, [] { QFAIL("power-off"); });
        const QString folder = rig.writeOrder(QStringLiteral("order"), id, 2 << 20);
        QVERIFY(rig.addOrder(folder));
        const QString pictures = rig.remoteOrder(id) + QStringLiteral("/pictures.data");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pictures).size() >= 256 * 1024, 30000);

        rig.server.stop();
        // Read after stop(), when the file no longer grows. This size is the offset that the REST
        // command must name after the outage.
        const qint64 kept = QFileInfo(pictures).size();
        const QString waiting = QStringLiteral("várakozás a hálózatra");
        QTRY_VERIFY_WITH_TIMEOUT(window.windowTitle().endsWith(waiting), 10000);
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("Feltöltés: ")));
        // The bar shows no more than the server kept.
        qint64 total = 0;
        for (const QString& line : rig.queue.entries().first()->files)
            total += QueuedUpload::lineSize(line);
        // The bound counts the other files as fully sent and adds what the server kept of the
        // pictures. With 10,000 bytes in the others, 300,000 kept and 2,100,000 in total, 14.76 is
        // rounded up to 15, the highest progress allowed.
        const qint64 others = total - QFileInfo(folder + QStringLiteral("/pictures.data")).size();
        QVERIFY(child<Grid>(window, "ngState")->cellNumber(QStringLiteral("progress"), 0)
                <= std::ceil(double(others + kept) * 100.0 / double(total)));
        QVERIFY(child<GradientButton>(window, "bCancel")->isVisible());
        QTest::qWait(outageMs());
        QVERIFY(rig.queue.working());
        QVERIFY2(window.windowTitle().endsWith(waiting), qPrintable(window.windowTitle()));

        QVERIFY2(rig.server.startAgain(), qPrintable(rig.server.errorText()));
        QVERIFY(rig.waitForWorker());
        QCOMPARE(window.windowTitle(), QStringLiteral("A feltöltés befejeződött"));
        QCOMPARE(rig.queue.entries().first()->state.load(), UploadState::Uploaded);
        // Equal bytes in all four files show that the resumed part was joined at the right place,
        // with no gap and nothing sent twice.
        for (const QString& name : { QStringLiteral("customer.data"), QStringLiteral("megrendeles.html"),
                 QStringLiteral("orders.data"), QStringLiteral("pictures.data") })
            QCOMPARE(TestSupport::readFile(rig.remoteOrder(id) + QLatin1Char('/') + name),
                     TestSupport::readFile(folder + QLatin1Char('/') + name));
        QVERIFY2(rig.server.commands().contains(QStringLiteral("REST %1").arg(kept)), qPrintable(rig.server.logText()));
    }

    // A slow line: the window shows what the lab holds, not what was handed
    // to the socket; Cancel ends the data connection before Restart sends.
    void slowLineShowsWhatTheLabHolds()
    {
        FtpServer::Options options;
        options.readLimit = 128 * 1024;
        UploadRig rig(options);
        QVERIFY2(rig.server.isRunning(), qPrintable(rig.server.errorText()));
        const QString id = QStringLiteral("ABC-DEFG-HJK");
        Language language;
        language.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang"));
        UploadWindow window(rig.queue, language, [] { QFAIL("power-off"); });
        QVERIFY(rig.addOrder(rig.writeOrder(QStringLiteral("order"), id, 768 * 1024)));
        qint64 total = 0;
        for (const QString& line : rig.queue.entries().first()->files)
            total += QueuedUpload::lineSize(line);
        // Builds a new QDir on each call so that the sizes are read afresh. Until the server has
        // made the order's folder the list is empty and the sum is 0.
        const auto held = [&rig, &id] {
            qint64 bytes = 0;
            for (const QFileInfo& file : QDir(rig.remoteOrder(id)).entryInfoList(QDir::Files))
                bytes += file.size();
            return bytes;
        };
        auto* grid = child<Grid>(window, "ngState");
        qint64 worstLead = 0;
        // Samples the grid every 50 ms while qWait() lets the window handle its events. The loop
        // also ends when the worker stops, so a failed upload cannot keep it running. The shown
        // value is read before held(), so bytes that land in between can only shrink the lead. If
        // 25% of 800,000 bytes is shown and 150,000 are on disk, the lead is 50,000; a display
        // that lags behind leaves worstLead unchanged.
        const auto watchUntil = [&](double percent) {
            while (rig.queue.working() && grid->cellNumber(QStringLiteral("progress"), 0) < percent) {
                QTest::qWait(50);
                const qint64 shown = qint64(grid->cellNumber(QStringLiteral("progress"), 0) * double(total) / 100.0);
                worstLead = std::max(worstLead, shown - held());
            }
        };
        watchUntil(30);
        QSignalSpy finished(&rig.queue, &UploadQueue::workerFinished);
        QTest::mouseClick(child<GradientButton>(window, "bCancel"), Qt::LeftButton);
        // Restart becomes visible only after the worker has ended, so the click on it has to wait
        // for this signal.
        QVERIFY(finished.wait(10000));
        QTest::mouseClick(child<GradientButton>(window, "bReStart"), Qt::LeftButton);
        watchUntil(100);
        QVERIFY(rig.waitForWorker());
        QCOMPARE(held(), total);
        // What the server's receive buffer and one read of it hold is
        // acknowledged, but not yet in its file.
        QVERIFY2(worstLead <= 128 * 1024, qPrintable(QString::number(worstLead)));

        // The restarted store resumes (REST); the cancelled one's data
        // connection ended before it.
        const QStringList log = rig.server.logText().split(QLatin1Char('\n'));
        // An index of -1 means not found. Each STOR resets closed, so a close that belongs to an
        // earlier file does not count, and the scan ends at the first REST. With STOR at 10, a
        // close at 14, STOR at 20, a close at 25 and REST at 30, the result is 20, 25 and 30. If
        // the last close came only after REST, closed would stay -1 and the final check would
        // fail.
        int cancelledStore = -1;
        int closed = -1;
        int resumed = -1;
        for (int i = 0; i < log.size() && resumed < 0; ++i) {
            if (log[i].contains(QStringLiteral("<- STOR "))) {
                cancelledStore = i;
                closed = -1;
            } else if (closed < 0 && log[i].startsWith(QStringLiteral("data closed"))) {
                closed = i;
            } else if (log[i].contains(QStringLiteral("<- REST "))) {
                resumed = i;
            }
        }
        QVERIFY2(cancelledStore >= 0 && resumed > cancelledStore, qPrintable(rig.server.logText()));
        QVERIFY2(closed > cancelledStore && closed < resumed, qPrintable(rig.server.logText()));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the .moc include has to follow it here.
LUMORA_GUI_TEST_MAIN(tst_UploadWindow)
#include "tst_UploadWindow.moc"
