/*
 * Runs the built orderdesk as a child process, then collects version texts from constants, source
 * files and the output of lumora-lab, and compares them with LUMORA_PROJECT_VERSION. The data
 * function does all the collecting, so the lab runs are over before the first row is compared. A
 * helper that finds nothing returns an empty string, which fails the comparison of its own row and
 * leaves the other rows to report for themselves.
 */
#include "LabOrderFixture.h"
#include "TestSupport.h"
#include "io/Cp1250.h"
#include "shell/MainWindow.h"
#include "version/ProgramVersion.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// `orderdesk --version` answers without a display and starts no window; it
// and every other place that states the program's version say the version
// of the CMake project.
class tst_OrderdeskVersion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsTheVersionWithoutADisplay()
    {
        QProcess orderdesk;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child inherits the environment of the test run. QT_QPA_PLATFORM has to go too, or an
        // inherited platform such as offscreen would let the program start a GUI and hide that it
        // needs one.
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(name));
        orderdesk.setProcessEnvironment(environment);
        orderdesk.start(QStringLiteral(LUMORA_BINARY_DIR "/src/apps/orderdesk/orderdesk"), { QStringLiteral("--version") });
        // False when the program could not be started as well as when it runs longer than ten
        // seconds, for instance because a window came up.
        QVERIFY(orderdesk.waitForFinished(10000));
        QCOMPARE(orderdesk.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orderdesk.exitCode(), 0);
        // Compares the whole output, line end included, so any further text on standard output
        // fails the test.
        QCOMPARE(orderdesk.readAllStandardOutput(), QByteArray("orderdesk " LUMORA_PROJECT_VERSION "\n"));
    }

    // `stated` is the place's text as found (empty when it cannot be read),
    // `expected` what it says for the project version.
    void everyPlaceStatesTheProjectVersion_data()
    {
        QTest::addColumn<QString>("stated");
        QTest::addColumn<QString>("expected");
        const QString version = QStringLiteral(LUMORA_PROJECT_VERSION);
        // Some places state the version as digits without dots: 3.1.3 becomes 313.
        const QString number = QString(version).remove(u'.');

        QTest::newRow("lumora-lab --version")
            << QString::fromUtf8(TestSupport::runLab({ QStringLiteral("--version") }).out.trimmed())
            << QStringLiteral("lumora-lab ") + version;
        QTest::newRow("program version") << ProgramVersion::Text << version;
        QTest::newRow("main window title") << MainWindow::Title << QStringLiteral("Lumora ") + version;
        QTest::newRow("update check's program number") << QString::number(ProgramVersion::Number) << number;
        QTest::newRow("newest release of the AppStream metainfo") << newestMetainfoRelease() << version;
        QTest::newRow("demo lab's software record") << demoLabProgramVersion() << number;
        QTest::newRow("order summary of lumora-lab order package") << packagedSummaryVersion() << version;
    }

    void everyPlaceStatesTheProjectVersion()
    {
        QFETCH(QString, stated);
        QFETCH(QString, expected);
        QCOMPARE(stated, expected);
    }

private:
    static QString newestMetainfoRelease()
    {
        QFile file(QStringLiteral(LUMORA_SOURCE_DIR "/data/metainfo/hu.lumora.orderdesk.metainfo.xml"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            // Returns at the first release element without looking at its date, so the newest
            // release has to stand first in the metainfo file.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("release"))
                return xml.attributes().value(QStringLiteral("version")).toString();
        }
        return {};
    }

    // The release number the demo lab publishes in its software.ini.
    static QString demoLabProgramVersion()
    {
        // MultilineOption lets ^ and $ match at the line ends inside the script. Without a match
        // captured(1) is empty.
        static const QRegularExpression line(QStringLiteral("^PROGRAM_VERSION = (\\d+)$"),
                                             QRegularExpression::MultilineOption);
        const QString script = QString::fromUtf8(TestSupport::readFile(QStringLiteral(LUMORA_SOURCE_DIR "/scripts/demo-lab.py")));
        return line.match(script).captured(1);
    }

    // The "Program verzió" of the summary page in a folder packaged by
    // lumora-lab.
    static QString packagedSummaryVersion()
    {
        // The folder is deleted when this function returns, so the page has to be read and matched
        // before that.
        QTemporaryDir dir;
        LabOrderFixture fixture;
        if (!fixture.make(dir.path()))
            return {};
        const TestSupport::LabResult packaged = TestSupport::runLab(fixture.packageArguments(dir.filePath(QStringLiteral("out"))));
        const QString folder = QJsonDocument::fromJson(packaged.out).object().value(QStringLiteral("folder")).toString();
        // The pattern below contains an accented letter, which matches only after the page's bytes
        // are decoded from code page 1250.
        const QString page = Cp1250::decode(TestSupport::readFile(QDir(folder).filePath(QStringLiteral("megrendeles.html"))));
        static const QRegularExpression row(QStringLiteral("Program\\s+verzió : </div></td>\\s*<td[^>]*>&nbsp;&nbsp;([^<]*)</td>"));
        return row.match(page).captured(1);
    }
};

QTEST_GUILESS_MAIN(tst_OrderdeskVersion)
#include "tst_OrderdeskVersion.moc"
