/*
 * Runs the lab program's `lang check` command on language files and compares the outcome with what
 * is expected. Each test goes through runLab, which hands back the exit code and what the program
 * printed; the report is JSON in `out`, with the file's path and the lists of missing and unknown
 * keys. A complete file gives exit code 0 and two empty lists, and a file with gaps gives 1
 * together with a report. A call that cannot be carried out leaves `out` empty and explains itself
 * in `err`.
 */
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::runLab;

class tst_LangCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shippedFileIsComplete()
    {
        const QString file = QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang");
        const TestSupport::LabResult result = runLab({ QStringLiteral("lang"), QStringLiteral("check"), file });
        QCOMPARE(result.exitCode, 0);
        const QJsonObject report = QJsonDocument::fromJson(result.out).object();
        QCOMPARE(report.value(QStringLiteral("file")).toString(), file);
        QCOMPARE(report.value(QStringLiteral("missing")).toArray(), QJsonArray());
        QCOMPARE(report.value(QStringLiteral("unknown")).toArray(), QJsonArray());
    }

    void reportsMissingAndUnknownKeys()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("part.lang"));
        // The section is written FRMMAIN here but belongs to frmMain, so section names match
        // whatever their case. 000.001 has an empty value and still counts as present; 000.002 is
        // not in the file and must be listed as missing.
        TestSupport::writeFile(file, "[FRMMAIN]\r\n000.001=\r\n000.099=x\r\n000.099=y\r\n[nosection]\r\n001=z\r\n");
        const TestSupport::LabResult result = runLab({ QStringLiteral("lang"), QStringLiteral("check"), file });
        QCOMPARE(result.exitCode, 1);
        const QJsonObject report = QJsonDocument::fromJson(result.out).object();
        const QJsonArray missing = report.value(QStringLiteral("missing")).toArray();
        const QJsonObject startpage { { QStringLiteral("section"), QStringLiteral("frmMain") },
            { QStringLiteral("key"), QStringLiteral("000.001") } };
        const QJsonObject products { { QStringLiteral("section"), QStringLiteral("frmMain") },
            { QStringLiteral("key"), QStringLiteral("000.002") } };
        QVERIFY(!missing.contains(startpage));
        QVERIFY(missing.contains(products));
        const QJsonArray unknown = report.value(QStringLiteral("unknown")).toArray();
        QCOMPARE(unknown.size(), 2);
        QCOMPARE(unknown.at(0).toObject().value(QStringLiteral("key")).toString(), QStringLiteral("000.099"));
        QCOMPARE(unknown.at(1).toObject().value(QStringLiteral("section")).toString(), QStringLiteral("nosection"));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no file") << QStringList { QStringLiteral("check") } << 2;
        QTest::newRow("unknown verb") << QStringList { QStringLiteral("dump"), QStringLiteral("x") } << 2;
        QTest::newRow("extra argument") << QStringList { QStringLiteral("check"), QStringLiteral("a"), QStringLiteral("b") } << 2;
        // The rows above have wrong arguments and end with 2. From here on the call is well formed
        // but its path is absent or a folder, which ends with 1.
        QTest::newRow("missing file") << QStringList { QStringLiteral("check"), QStringLiteral("/nonexistent/x.lang") } << 1;
        QTest::newRow("folder") << QStringList { QStringLiteral("check"), QStringLiteral(LUMORA_SOURCE_DIR) } << 1;
    }

    void errors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const TestSupport::LabResult result = runLab(QStringList { QStringLiteral("lang") } + args);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(result.out.isEmpty());
        QVERIFY(!result.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_LangCommand)
#include "tst_LangCommand.moc"
