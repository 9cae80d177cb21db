/*
 * Checks the summary that the upload window shows for a queue: caption, visible buttons,
 * completion flag, rows and elapsed time. The cases build queue entries by hand in a chosen state
 * and pass them to UploadStatus directly, so neither a worker nor a server takes part. The last
 * case loads a language file to show that the same texts can be replaced.
 */
#include "TestSupport.h"

#include "config/Language.h"
#include "transfer/UploadStatus.h"

#include <QTemporaryDir>
#include <QTest>

using UploadState = QueuedUpload::UploadState;

namespace {
// Entries of 100 bytes each at the given percents; 100 is Uploaded, -1 is
// CheckFailed, -2 Failed.
QList<UploadQueue::Entry> entriesAt(const QList<int>& percents)
{
    QList<UploadQueue::Entry> entries;
    int n = 0;
    for (int percent : percents) {
        // The single file entry a=100 gives the order a total of 100 bytes, so doneBytes below is
        // at once its percentage.
        auto entry = std::make_shared<QueuedUpload>(QStringLiteral("ID-%1").arg(++n), QStringLiteral("/f"),
                                                   QStringList { QStringLiteral("a=100") });
        entry->state = percent == 100 ? UploadState::Uploaded
            : percent == -1           ? UploadState::CheckFailed
            : percent == -2           ? UploadState::Failed
                                      : UploadState::Waiting;
        // The negative codes stand for a state only; such an order has sent 0 bytes.
        entry->doneBytes = std::max(percent, 0);
        entries.append(entry);
    }
    return entries;
}
}

class tst_UploadStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void captionAndButtons_data()
    {
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<bool>("working");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("buttons");   // c: cancel, r: restart, x: close, l: clear
        QTest::addColumn<bool>("complete");
        // The caption covers the whole queue: 100 + 50 + 0 of 300 bytes makes 50%.
        QTest::newRow("three orders while working") << QList<int> { 100, 50, 0 } << true << QStringLiteral("Upload: 50%")
                                                    << QStringLiteral("c") << false;
        // With no entries the total is 0 bytes, and the percentage must still come out as 0.
        QTest::newRow("empty queue while working") << QList<int> {} << true << QStringLiteral("Upload: 0%")
                                                   << QStringLiteral("c") << false;
        // A failed check offers no restart, unlike the next row, where a failed and a waiting
        // order do.
        QTest::newRow("check failed") << QList<int> { -1 } << false << QStringLiteral("Upload is failed")
                                      << QStringLiteral("xl") << false;
        QTest::newRow("failed and waiting") << QList<int> { -2, 30 } << false << QStringLiteral("Upload is failed")
                                            << QStringLiteral("rxl") << false;
        QTest::newRow("all uploaded") << QList<int> { 100, 100 } << false << QStringLiteral("Upload is complete")
                                      << QStringLiteral("xl") << true;
        // The caption is that of a finished queue, but the complete flag stays false because
        // nothing was uploaded.
        QTest::newRow("empty queue at rest") << QList<int> {} << false << QStringLiteral("Upload is complete")
                                             << QStringLiteral("rxl") << false;
    }

    void captionAndButtons()
    {
        QFETCH(QList<int>, percents);
        QFETCH(bool, working);
        QFETCH(QString, buttons);
        // Without a loaded file a Language supplies the English texts that the rows expect.
        const Language language;
        const UploadStatus status = UploadStatus::of(entriesAt(percents), working, 45, language);
        QTEST(status.caption, "caption");
        // Each letter is checked both ways: a button whose letter is missing from the row must be
        // hidden.
        QCOMPARE(status.cancelVisible, buttons.contains(QLatin1Char('c')));
        QCOMPARE(status.restartVisible, buttons.contains(QLatin1Char('r')));
        QCOMPARE(status.closeVisible, buttons.contains(QLatin1Char('x')));
        QCOMPARE(status.clearVisible, buttons.contains(QLatin1Char('l')));
        QTEST(status.complete, "complete");
        QCOMPARE(status.rows.size(), percents.size());
        QCOMPARE(status.timeText, QStringLiteral("0 hour 0 minute 45 sec."));
    }

    void timeText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("4330 s") << 4330 << QStringLiteral("1 hour 12 minute 0 sec.");
        QTest::newRow("45 s") << 45 << QStringLiteral("0 hour 0 minute 45 sec.");
        QTest::newRow("a minute") << 60 << QStringLiteral("0 hour 1 minute 0 sec.");
        QTest::newRow("none") << 0 << QStringLiteral("0 hour 0 minute 0 sec.");
    }

    void timeText()
    {
        QFETCH(int, seconds);
        QTEST(UploadStatus::formatTime(Language(), seconds), "text");
    }

    void textsComeFromTheLanguageFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("test.lang"));
        // windows-1250 bytes: "óra", "Feltöltés".
        TestSupport::writeFile(file, "[frmUpload]\n109.009=\xF3ra\n109.010=perc\n109.011=mp.%1\n"
                                     "109.012=Felt\xF6lt\xE9s\n");
        // The file is in windows-1250, so the byte F3 has to arrive as ó, F6 as ö and E9 as é.
        // Read as UTF-8 these bytes would be invalid.
        Language language;
        QVERIFY(language.load(file));
        // The %1 belongs to the loaded text and must come out unchanged. If the line were put
        // together by chained arg() calls, a later value could land in it.
        QCOMPARE(UploadStatus::formatTime(language, 3725), QString::fromUtf8("1 óra 2 perc 0 mp.%1"));
        QCOMPARE(UploadStatus::of(entriesAt({ 10 }), true, 1, language).caption, QString::fromUtf8("Feltöltés: 10%"));
    }
};

QTEST_GUILESS_MAIN(tst_UploadStatus)
#include "tst_UploadStatus.moc"
