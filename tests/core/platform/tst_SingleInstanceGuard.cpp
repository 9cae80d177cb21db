/*
 * Tests that the first guard of a name owns it and that later ones hand their parameters over to
 * it through a local socket. A list of paths becomes a payload in makePayload, travels in the form
 * encode gives it, and is split again by receive. A guard that hands over paths waits until they
 * are taken, while the first guard needs this thread's event loop to take them; such senders
 * therefore run in a thread of their own.
 */
#include "platform/SingleInstanceGuard.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <stdexcept>

using namespace Qt::StringLiterals;

class tst_SingleInstanceGuard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Runs before each test and each data row. The new folder gives every run its own socket
        // name, and replacing the old one deletes whatever was left in it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_name = m_dir->filePath(QStringLiteral("guard"));
    }

    void payloadRoundTrip_data()
    {
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<QByteArray>("text");

        QTest::newRow("one path is bare") << QStringList { u"/home/anna/Képek/a.jpg"_s }
                                          << QByteArray("/home/anna/K\xC3\xA9pek/a.jpg");
        // With more than one path, every path gets a CR LF, the last one too; a single path stands
        // without any.
        QTest::newRow("three paths, one per line")
            << QStringList { u"/p/a.jpg"_s, u"/p/b c.jpg"_s, u"/p/d.tif"_s }
            << QByteArray("/p/a.jpg\r\n/p/b c.jpg\r\n/p/d.tif\r\n");
        QTest::newRow("two paths") << QStringList { u"/a"_s, u"/b"_s } << QByteArray("/a\r\n/b\r\n");
        QTest::newRow("none") << QStringList() << QByteArray();
    }

    void payloadRoundTrip()
    {
        QFETCH(QStringList, parameters);
        QFETCH(QByteArray, text);
        const SingleInstanceGuard::Payload payload = SingleInstanceGuard::makePayload(parameters);
        QCOMPARE(payload.count, parameters.size());
        QCOMPARE(payload.text, text);
        QStringList received;
        SingleInstanceGuard::receive(payload, [&](const QString& path) { received << path; });
        QCOMPARE(received, parameters);
    }

    void encodedForm()
    {
        const QByteArray bytes = SingleInstanceGuard::encode(SingleInstanceGuard::makePayload({ u"/a"_s, u"/b"_s }));
        // Count 2, then length 9, each as four bytes with the lowest first; then 8 bytes of text
        // and a closing zero, which the length includes: 4 + 4 + 9 = 17. The size is given because
        // the literal holds zero bytes.
        QCOMPARE(bytes, QByteArray("\x02\x00\x00\x00\x09\x00\x00\x00/a\r\n/b\r\n\x00", 17));
    }

    void receiveSplitsAnyLineEnd()
    {
        QStringList received;
        // Any of LF, CR and CR LF separates paths, and the last path needs no line end.
        SingleInstanceGuard::receive({ 3, QByteArray("/a\n/b\r/c") }, [&](const QString& p) { received << p; });
        QCOMPARE(received, (QStringList { u"/a"_s, u"/b"_s, u"/c"_s }));
        received.clear();
        // With a count of 1 the text is one path, so its line break stays. It ends at the first
        // zero byte, which cuts off "junk".
        SingleInstanceGuard::receive({ 1, QByteArray("/a\r\n/b\0junk", 11) }, [&](const QString& p) { received << p; });
        QCOMPARE(received, QStringList { QStringLiteral("/a\r\n/b") });
    }

    void contractViolations()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SingleInstanceGuard::receive({ 1, "/a" }, {}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SingleInstanceGuard::ownParameters({ u"/a"_s }, {}));
        // The macro above checks only the type of the exception, so the call is repeated to
        // compare its text.
        try {
            SingleInstanceGuard::receive({ 1, "/a" }, {});
        } catch (const std::invalid_argument& error) {
            QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("OnParameter cannot be nil"));
        }
        SingleInstanceGuard guard(m_name);
        // This call returns false and still uses up the only one a guard allows.
        QVERIFY(!guard.alreadyRunning({}));
        try {
            guard.alreadyRunning({});
            QFAIL("a second call must be refused");
        } catch (const std::logic_error& error) {
            QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("Do not call AlreadyRunning more than once!"));
        }
    }

    void ownParametersInOrder()
    {
        QStringList received;
        SingleInstanceGuard::ownParameters({ u"/x"_s, u"/y"_s }, [&](const QString& p) { received << p; });
        QCOMPARE(received, (QStringList { u"/x"_s, u"/y"_s }));
    }

    void secondWithoutParametersEndsAtOnce()
    {
        SingleInstanceGuard first(m_name);
        QVERIFY(!first.alreadyRunning({}));
        QList<SingleInstanceGuard::Payload> payloads;
        first.setOnPayload([&](const SingleInstanceGuard::Payload& payload) { payloads << payload; });
        {
            SingleInstanceGuard second(m_name);
            // Runs in this thread, where no event loop is active to serve the first guard, so the
            // call must return without waiting for it.
            QVERIFY(second.alreadyRunning({}));
        }
        // A later start's paths arrive after anything the second had sent.
        std::atomic<bool> laterResult {false};
        // The guard is created inside the function so that its socket belongs to the thread that
        // uses it.
        std::unique_ptr<QThread> later(QThread::create([&] {
            SingleInstanceGuard third(m_name);
            laterResult = third.alreadyRunning({u"/p/later.jpg"_s});
        }));
        QSignalSpy finished(later.get(), &QThread::finished);
        later->start();
        // Waiting here runs the event loop in which the first guard receives the paths.
        QVERIFY(finished.wait(15000));
        QVERIFY(laterResult);
        // One payload in all: the second guard sent nothing, not even an empty message.
        QCOMPARE(payloads.size(), 1);
        QCOMPARE(payloads[0].text, QByteArray("/p/later.jpg"));
    }

    void secondHandsOverAndFirstTakesThem_data()
    {
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<bool>("handlerLate");
        QTest::newRow("one path") << QStringList { u"/p/a.jpg"_s } << false;
        QTest::newRow("three paths") << QStringList { u"/p/a.jpg"_s, u"/p/b.jpg"_s, u"/p/c.jpg"_s } << false;
        QTest::newRow("before the handler exists") << QStringList { u"/p/a.jpg"_s, u"/p/b.jpg"_s } << true;
    }

    void secondHandsOverAndFirstTakesThem()
    {
        QFETCH(QStringList, parameters);
        QFETCH(bool, handlerLate);
        SingleInstanceGuard first(m_name);
        QVERIFY(!first.alreadyRunning({}));
        QList<SingleInstanceGuard::Payload> payloads;
        const auto collect = [&](const SingleInstanceGuard::Payload& payload) { payloads << payload; };
        if (!handlerLate)
            first.setOnPayload(collect);

        std::atomic<bool> secondResult { false };
        QThread* sender = QThread::create([&] {
            SingleInstanceGuard second(m_name);
            secondResult = second.alreadyRunning(parameters);
        });
        QSignalSpy finished(sender, &QThread::finished);
        sender->start();
        if (handlerLate) {
            // The paths reached this process and wait for its handler, and
            // the sender waits for them to be taken.
            QTRY_COMPARE_WITH_TIMEOUT(first.waitingHandOvers(), 1, 15000);
            QVERIFY(payloads.isEmpty());
            QCOMPARE(finished.count(), 0);
            // Setting the handler must deliver the payload that is already waiting, which in turn
            // lets the sender finish.
            first.setOnPayload(collect);
        }
        // The count is asked first because wait looks only for a further signal and would time out
        // if the thread had already finished.
        QVERIFY(finished.count() > 0 || finished.wait(15000));
        delete sender;
        QVERIFY(secondResult);
        QCOMPARE(payloads.size(), 1);
        QCOMPARE(payloads[0].count, parameters.size());
        QStringList received;
        SingleInstanceGuard::receive(payloads[0], [&](const QString& p) { received << p; });
        QCOMPARE(received, parameters);
    }

    void leftOverSocketFileIsTakenOver()
    {
        QFile stale(m_name);
        // A plain file under the socket's name, with nobody listening, stands for what a crashed
        // process leaves behind. The first guard must not take it for a running instance; the
        // second then shows that the name really works again.
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        SingleInstanceGuard first(m_name);
        QVERIFY(!first.alreadyRunning({}));
        SingleInstanceGuard second(m_name);
        QVERIFY(second.alreadyRunning({}));
    }

    void nameIsFreedWhenTheFirstEnds()
    {
        {
            SingleInstanceGuard first(m_name);
            QVERIFY(!first.alreadyRunning({}));
        }
        // The first guard ended with its block, so the same name must give false again.
        SingleInstanceGuard next(m_name);
        QVERIFY(!next.alreadyRunning({}));
    }

    void oversizedMessageIsRefused()
    {
        SingleInstanceGuard first(m_name);
        QVERIFY(!first.alreadyRunning({}));
        int payloads = 0;
        first.setOnPayload([&](const SingleInstanceGuard::Payload&) { ++payloads; });
        QLocalSocket socket;
        socket.connectToServer(m_name);
        QVERIFY(socket.waitForConnected(1000));
        // Set up before the write, so that a quick disconnect is not missed.
        QSignalSpy closed(&socket, &QLocalSocket::disconnected);
        // The header announces one path and 2147483647 bytes of text, and nothing follows. The
        // guard must hang up on the header alone instead of waiting for the rest.
        socket.write(QByteArray("\x01\x00\x00\x00\xFF\xFF\xFF\x7F", 8));
        QVERIFY(closed.wait(5000));
        QCOMPARE(payloads, 0);
    }

    void defaultNameLivesInTheRuntimeFolder()
    {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_dir->path().toUtf8());
        const QString name = SingleInstanceGuard::defaultServerName();
        // Restored before the checks, since a failing one ends the function.
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY(name.startsWith(m_dir->path() + QLatin1Char('/') + SingleInstanceGuard::Identifier));
        QCOMPARE(SingleInstanceGuard::Identifier.size(), 38);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // A path inside m_dir. The guards are local to each test, so they are gone before init
    // replaces the folder.
    QString m_name;
};

QTEST_GUILESS_MAIN(tst_SingleInstanceGuard)
#include "tst_SingleInstanceGuard.moc"
