#include "GuiTestMain.h"
#include "ModalAnswer.h"
#include "ModelFixture.h"
#include "TestSupport.h"
#include "editors/PhotoPrintsEditor.h"
#include "browser/PictureBrowser.h"
#include "editors/ProductsPage.h"
#include "order/OrdersManager.h"
#include "order/Order.h"
#include "order/OrderDataFile.h"
#include "order/Picture.h"
#include "shell/MainWindow.h"
#include "shell/OrderdeskStartup.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"
#include "uikit/PageTab.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

// The real orderdesk started on a copy of the demo catalogue, with the
// user's folders in a temporary folder: it runs its whole start-up, takes a
// later start's pictures, and when asked to end from outside it saves its
// settings and removes the pages it wrote.
class tst_OrderdeskStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsTakesALaterStartAndEndsCleanly()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString app = root.filePath(QStringLiteral("app"));
        TestSupport::makeDemoProgramFolder(app);
        const QProcessEnvironment environment = userEnvironment(root);
        const QString settings = root.filePath(QStringLiteral("home/.local/share/Lumora 3/lumora.settings"));
        const QStringList pictures { ModelFixture::writePicture(root.filePath(QStringLiteral("első.jpg")), QSize(300, 200)),
                                     ModelFixture::writePicture(root.filePath(QStringLiteral("második.jpg")), QSize(200, 300)) };

        Child first;
        startReporting(first, root, {});
        QVERIFY2(first.waitFor("shown"), first.errors.constData());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(app + QStringLiteral("/info.mht")), 30000);
        QVERIFY(!QFileInfo::exists(settings));

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(program(), pictures);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.readAllStandardError().isEmpty(), "the hand-over was reported as failed");
        for (const QString& picture : pictures)
            QVERIFY2(first.waitFor("basket " + picture.toUtf8()), first.output.constData());
        QCOMPARE(first.process.state(), QProcess::Running);

        first.process.terminate();
        QVERIFY(first.process.waitForFinished(30000));
        QCOMPARE(first.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.process.exitCode(), 0);
        QVERIFY(QFileInfo(settings).size() > 0);
        QVERIFY(!QFileInfo::exists(app + QStringLiteral("/info.mht")));
        QVERIFY(!QFileInfo::exists(app + QStringLiteral("/pricelist.mht")));
    }

    // A first instance whose window is gone but whose ending hangs takes no
    // more hand-overs: a later start opens its own window with its picture,
    // and the hanging one ends by itself.
    void aLaterStartDoesNotHandOverToAnEndingInstance()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        TestSupport::makeDemoProgramFolder(root.filePath(QStringLiteral("app")));
        Child first;
        startReporting(first, root, {}, true);
        QVERIFY(first.waitFor("shown"));
        first.process.terminate();
        QVERIFY(first.waitFor("ending"));

        const QString picture = ModelFixture::writePicture(root.filePath(QStringLiteral("kép.jpg")), QSize(300, 200));
        Child second;
        startReporting(second, root, { picture });
        QVERIFY2(second.waitFor("shown"), second.output.constData());
        QVERIFY(second.waitFor("basket " + picture.toUtf8()));
        QVERIFY(first.process.waitForFinished(60000));
        second.process.terminate();
        QVERIFY(second.process.waitForFinished(30000));
        QCOMPARE(second.process.exitCode(), 0);
    }

    // A running instance that does not take the pictures: the later start
    // says why and opens its own window with them.
    void aHandOverThatIsNotTakenIsReported()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        TestSupport::makeDemoProgramFolder(root.filePath(QStringLiteral("app")));
        QLocalServer silent;
        const QString name = userEnvironment(root).value(QStringLiteral("XDG_RUNTIME_DIR"))
            + QStringLiteral("/{6F1B2C8E-4A37-4D52-9E61-0B7C3F5A9D24}-") + QString::number(getuid());
        QVERIFY(silent.listen(name));
        const QString picture = ModelFixture::writePicture(root.filePath(QStringLiteral("kép.jpg")), QSize(300, 200));
        Child second;
        startReporting(second, root, { picture });
        QVERIFY2(second.waitFor("shown"), second.output.constData());
        QVERIFY(second.waitFor("basket " + picture.toUtf8()));
        QVERIFY2(second.errors.contains("did not take the pictures"), second.errors.constData());
        second.process.terminate();
        QVERIFY(second.process.waitForFinished(30000));
    }

    // After a kill the next start asks whether the order of the recovery
    // file comes back: Yes brings it back as it was, unsaved; No removes
    // the file.
    void killedOrderIsOfferedAtTheNextStart_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("restored");
        QTest::newRow("yes") << QStringLiteral("Igen") << true;
        QTest::newRow("no") << QStringLiteral("Nem") << false;
    }

    void killedOrderIsOfferedAtTheNextStart()
    {
        QFETCH(QString, answer);
        QFETCH(bool, restored);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QProcess child;
        QString recovery;
        startWithAPhoto(root, child, recovery);
        if (QTest::currentTestFailed())
            return;
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        const QByteArray written = TestSupport::readFile(recovery);
        QVERIFY(QFileInfo::exists(recovery));

        // The next start, in this process, on the same folders.
        const QProcessEnvironment environment = userEnvironment(root);
        for (const char* name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS" })
            qputenv(name, environment.value(QString::fromLatin1(name)).toUtf8());
        ModalAnswer question(answer);
        MainWindow::Startup startup;
        startup.appDir = root.filePath(QStringLiteral("app"));
        startup.onlineProbe = [] { return false; };
        auto main = std::make_unique<MainWindow>(startup);
        QVERIFY(question.answered());
        QVERIFY(question.texts().contains(QStringLiteral("Visszaállítja a megrendelést, amelyen dolgozott?")));
        if (!restored) {
            QVERIFY(main->order().isEmpty());
            QVERIFY(!QFileInfo::exists(recovery));
            return;
        }
        QCOMPARE(main->order().photos().count(), 1);
        QCOMPARE(main->order().photos().items(0)->picture()->fileName(), root.filePath(QStringLiteral("kép.jpg")));
        QCOMPARE(main->productsPage()->photoEditor()->totalCountText(), QStringLiteral("1 db"));
        const QString again = root.filePath(QStringLiteral("again.zqs"));
        QVERIFY(main->order().saveOrder(again, false));
        QCOMPARE(TestSupport::readFile(again), written);
        // Restored, the order is still not saved: closing asks, and a
        // normal end removes the file.
        main->show();
        ModalAnswer save(QStringLiteral("Nem"));
        QVERIFY(main->close());
        QVERIFY(save.answered());
        main.reset();
        QVERIFY(!QFileInfo::exists(recovery));
    }

    // SIGTERM ends the program as closing it would, without a question:
    // the settings are saved and the changed order stays in its recovery
    // file for the next start.
    void terminationEndsWithoutAQuestion()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QProcess child;
        QString recovery;
        startWithAPhoto(root, child, recovery);
        if (QTest::currentTestFailed())
            return;
        child.terminate();
        QVERIFY2(child.waitForFinished(30000), "still running: a question waits for an answer");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("home/.local/share/Lumora 3/lumora.settings"))).size() > 0);
        OrderData kept;
        QVERIFY(OrderDataFile::load(recovery, kept));
        QCOMPARE(kept.photos.size(), 1);
        QCOMPARE(kept.photos[0].path, root.filePath(QStringLiteral("kép.jpg")));
    }

    // The program's own start-up in a process of its own that tells on its
    // standard output when its window shows ("shown") and each picture that
    // reaches its basket ("basket PATH"). With LUMORA_TEST_CHILD_HANG set,
    // its ending then never finishes by itself ("ending"), as with a
    // decoder stuck in a file.
    void childReportsItsWindow()
    {
        if (qEnvironmentVariableIsEmpty("LUMORA_TEST_CHILD_REPORT"))
            QSKIP("the program's process of the start-up tests");
        const bool hang = !qEnvironmentVariableIsEmpty("LUMORA_TEST_CHILD_HANG");
        QStringList reported;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&reported, hang] {
            MainWindow* main = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                main = main ? main : qobject_cast<MainWindow*>(window);
            if (!main || !main->isVisible() || !main->ordersManager())
                return;
            if (reported.isEmpty()) {
                reported << QString();
                tell("shown");
                if (hang)
                    connect(qApp, &QCoreApplication::aboutToQuit, [] {
                        tell("ending");
                        for (;;)
                            ::pause();
                    });
            }
            for (const QString& path : main->ordersManager()->pictureBrowser()->basketFiles()) {
                if (!reported.contains(path)) {
                    reported << path;
                    tell("basket " + path.toUtf8());
                }
            }
        });
        poll.start(50);
        const QStringList pictures = qEnvironmentVariable("LUMORA_TEST_CHILD_PICTURES").split(u'\n', Qt::SkipEmptyParts);
        const int result = OrderdeskStartup::run(
            QStringList { program(), QStringLiteral("--app-dir"), qEnvironmentVariable("LUMORA_TEST_CHILD_APP") } + pictures);
        QCOMPARE(result, 0);
    }

    // The program's own start-up in a process of its own, as the recovery
    // tests start it; the photo is added with the photo editor's Add button.
    void childAddsAPhotoByHand()
    {
        const QString picture = qEnvironmentVariable("LUMORA_TEST_CHILD_PICTURE");
        if (picture.isEmpty())
            QSKIP("the program's process of the recovery tests");
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&poll, picture] {
            MainWindow* main = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                main = main ? main : qobject_cast<MainWindow*>(window);
            if (!main || !main->isVisible() || !main->productsPage())
                return;
            poll.stop();
            QTest::mouseClick(main->findChild<QWidget*>(QStringLiteral("bProducts")), Qt::LeftButton);
            PhotoPrintsEditor* editor = main->productsPage()->photoEditor();
            for (QWidget* up = editor; up; up = up->parentWidget()) {
                if (auto* page = qobject_cast<Page*>(up))
                    QTest::mouseClick(page->tab(), Qt::LeftButton);
            }
            editor->openDialog = [picture] { return QStringList { picture }; };
            auto* add = editor->findChild<QWidget*>(QStringLiteral("bAdd"));
            QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(6, add->height() / 2));
        });
        poll.start(50);
        const int result = OrderdeskStartup::run(
            { program(), QStringLiteral("--app-dir"), qEnvironmentVariable("LUMORA_TEST_CHILD_APP") });
        QCOMPARE(result, 0);
    }

private:
    // A child process of childReportsItsWindow and what it said so far.
    struct Child {
        QProcess process;
        QByteArray output;
        QByteArray errors;

        // Until a line `line` was said; false when the child ended first.
        bool waitFor(const QByteArray& line)
        {
            const auto said = [this, &line] {
                output += process.readAllStandardOutput();
                errors += process.readAllStandardError();
                return output.split('\n').contains(line);
            };
            return QTest::qWaitFor([&] { return said() || process.state() == QProcess::NotRunning; }, 90000)
                && said();
        }
    };

    static void tell(const QByteArray& line)
    {
        std::printf("%s\n", line.constData());
        std::fflush(stdout);
    }

    static void startReporting(Child& child, const QTemporaryDir& root, const QStringList& pictures, bool hang = false)
    {
        QProcessEnvironment environment = userEnvironment(root);
        environment.insert(QStringLiteral("LUMORA_TEST_CHILD_REPORT"), QStringLiteral("1"));
        environment.insert(QStringLiteral("LUMORA_TEST_CHILD_APP"), root.filePath(QStringLiteral("app")));
        environment.insert(QStringLiteral("LUMORA_TEST_CHILD_PICTURES"), pictures.join(u'\n'));
        if (hang)
            environment.insert(QStringLiteral("LUMORA_TEST_CHILD_HANG"), QStringLiteral("1"));
        child.process.setProcessEnvironment(environment);
        child.process.start(QCoreApplication::applicationFilePath(), { QStringLiteral("childReportsItsWindow") });
        QVERIFY(child.process.waitForStarted());
    }

private:
    static QString program() { return QStringLiteral(LUMORA_BINARY_DIR "/src/apps/orderdesk/orderdesk"); }

    // Starts childAddsAPhotoByHand on a copy of the demo catalogue and waits
    // until the photo is in the recovery file, whose path it sets.
    static void startWithAPhoto(const QTemporaryDir& root, QProcess& child, QString& recovery)
    {
        const QString app = root.filePath(QStringLiteral("app"));
        TestSupport::makeDemoProgramFolder(app);
        QProcessEnvironment environment = userEnvironment(root);
        environment.insert(QStringLiteral("LUMORA_TEST_CHILD_PICTURE"),
                           ModelFixture::writePicture(root.filePath(QStringLiteral("kép.jpg")), QSize(600, 400)));
        environment.insert(QStringLiteral("LUMORA_TEST_CHILD_APP"), app);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("childAddsAPhotoByHand") });
        recovery = root.filePath(QStringLiteral("home/.local/share/Lumora 3/recovery.zqs"));
        QVERIFY(child.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(recovery) || child.state() == QProcess::NotRunning, 60000);
        QVERIFY2(child.state() == QProcess::Running,
                 (child.readAllStandardOutput() + child.readAllStandardError()).constData());
    }

    static QProcessEnvironment userEnvironment(const QTemporaryDir& root)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = root.filePath(QStringLiteral("home"));
        const QString runtime = root.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), root.filePath(QStringLiteral("etc/xdg")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }
};

LUMORA_GUI_TEST_MAIN(tst_OrderdeskStartup)
#include "tst_OrderdeskStartup.moc"
