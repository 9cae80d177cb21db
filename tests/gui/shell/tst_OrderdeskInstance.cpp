/*
 * The test process holds the single-instance guard in a temporary runtime folder and runs the
 * built orderdesk once per data row. Payloads from that child arrive through a callback into a
 * list, which the row then compares with the expected paths. The guard lives across the rows, so
 * the list is emptied before each start.
 */
#include "GuiTestMain.h"
#include "platform/SingleInstanceGuard.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// A second start of the real orderdesk while this test holds the guard as
// the first instance: it must hand its paths over and end.
class tst_OrderdeskInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        // Must come before the guard is made; the child inherits it, so both use the same private
        // folder.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        m_guard = std::make_unique<SingleInstanceGuard>();
        QVERIFY(!m_guard->alreadyRunning({}));
        m_guard->setOnPayload([this](const SingleInstanceGuard::Payload& payload) { m_payloads << payload; });
    }

    void secondStartHandsOverAndEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("count");
        QTest::newRow("one path") << QStringList { u"/p/a.jpg"_s } << QStringList { u"/p/a.jpg"_s } << 1;
        // Five arguments give three paths: the option and its value are not handed over.
        QTest::newRow("three paths and the folder option")
            << QStringList { u"--app-dir"_s, u"/nowhere"_s, u"/p/a.jpg"_s, u"/p/b c.jpg"_s, u"/p/Képek/d.jpg"_s }
            << QStringList { u"/p/a.jpg"_s, u"/p/b c.jpg"_s, u"/p/Képek/d.jpg"_s } << 3;
        // The child resolves it against its working directory, which is set to the runtime folder.
        QTest::newRow("relative path made absolute")
            << QStringList { u"pics/a.jpg"_s } << QStringList { m_runtime.path() + u"/pics/a.jpg"_s } << 1;
        QTest::newRow("no parameters ends at once") << QStringList() << QStringList() << 0;
    }

    void secondStartHandsOverAndEnds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, paths);
        QFETCH(int, count);
        m_payloads.clear();
        QProcess second;
        second.setProgram(QStringLiteral(LUMORA_BINARY_DIR "/src/apps/orderdesk/orderdesk"));
        second.setArguments(arguments);
        second.setWorkingDirectory(m_runtime.path());
        QSignalSpy finished(&second, &QProcess::finished);
        second.start();
        QVERIFY(second.waitForStarted());
        // Waiting on the spy keeps this process's event loop running, so the guard's events are
        // handled meanwhile.
        QVERIFY(finished.wait(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        if (count == 0) {
            QVERIFY(m_payloads.isEmpty());
            return;
        }
        // All paths of one start share a single payload.
        QCOMPARE(m_payloads.size(), 1);
        QCOMPARE(m_payloads[0].count, count);
        QStringList received;
        SingleInstanceGuard::receive(m_payloads[0], [&](const QString& path) { received << path; });
        QCOMPARE(received, paths);
    }

private:
    QTemporaryDir m_runtime;
    // Declared after m_runtime, so it is destroyed while the folder still exists.
    std::unique_ptr<SingleInstanceGuard> m_guard;
    QList<SingleInstanceGuard::Payload> m_payloads;
};

LUMORA_GUI_TEST_MAIN(tst_OrderdeskInstance)
#include "tst_OrderdeskInstance.moc"
