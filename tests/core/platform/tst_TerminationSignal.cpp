#include "platform/TerminationSignal.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <csignal>

// SIGTERM and SIGINT end the event loop instead of the process.
class tst_TerminationSignal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void signalQuitsTheEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void signalQuitsTheEventLoop()
    {
        QFETCH(int, signal);
        TerminationSignal termination;
        QVERIFY(termination.isInstalled());
        QVERIFY(!termination.requested());
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        // A hang here would mean the loop never heard of the signal.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(termination.requested());
    }

    void onlyOnePerProcess()
    {
        TerminationSignal first;
        const TerminationSignal second;
        QVERIFY(first.isInstalled());
        QVERIFY(!second.isInstalled());
    }
};

QTEST_GUILESS_MAIN(tst_TerminationSignal)
#include "tst_TerminationSignal.moc"
