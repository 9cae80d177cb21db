#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// `orderdesk --version` answers without a display and starts no window.
class tst_OrderdeskVersion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsTheVersionWithoutADisplay()
    {
        QProcess orderdesk;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(name));
        orderdesk.setProcessEnvironment(environment);
        orderdesk.start(QStringLiteral(LUMORA_BINARY_DIR "/src/apps/orderdesk/orderdesk"), { QStringLiteral("--version") });
        QVERIFY(orderdesk.waitForFinished(10000));
        QCOMPARE(orderdesk.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orderdesk.exitCode(), 0);
        QCOMPARE(orderdesk.readAllStandardOutput(), QByteArray("orderdesk 3.1.3\n"));
    }
};

QTEST_GUILESS_MAIN(tst_OrderdeskVersion)
#include "tst_OrderdeskVersion.moc"
