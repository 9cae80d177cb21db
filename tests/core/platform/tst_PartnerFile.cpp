/*
 * Checks the partner and media ids that PartnerFile::read finds in "Lumora 3/partner.ini" below
 * the folders of XDG_CONFIG_DIRS. As read takes no arguments, each test first builds its folders,
 * then sets the variable and only then reads.
 */
#include "platform/PartnerFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class tst_PartnerFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void values_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("partnerId");
        QTest::addColumn<int>("mediaId");

        QTest::newRow("no file") << QByteArray() << 0 << 0;
        QTest::newRow("partner only") << QByteArray("[Lumora 3]\nPartnerID=7\n") << 7 << 0;
        // A media id counts only together with a partner id, so the 1 is dropped.
        QTest::newRow("media without partner") << QByteArray("[Lumora 3]\nMediaID=1\n") << 0 << 0;
        // Partner 5 gets media id 5 although the value is left empty. The row also shows that CR
        // LF line ends do not spoil the number.
        QTest::newRow("media and partner 5") << QByteArray("[Lumora 3]\r\nPartnerID=5\r\nMediaID=\r\n") << 5 << 5;
        QTest::newRow("other section") << QByteArray("[Lumora]\nPartnerID=5\nMediaID=1\n") << 0 << 0;
        // "abc" gives partner 0, which again takes the media id with it.
        QTest::newRow("not a number") << QByteArray("[Lumora 3]\nPartnerID=abc\nMediaID=1\n") << 0 << 0;
    }

    void values()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, partnerId);
        QFETCH(int, mediaId);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString empty = dir.filePath(QStringLiteral("empty"));
        const QString system = dir.filePath(QStringLiteral("system"));
        QVERIFY(QDir().mkpath(empty) && QDir().mkpath(system + QStringLiteral("/Lumora 3")));
        // No content means no file at all, not an empty one.
        if (!content.isEmpty()) {
            QFile file(system + QStringLiteral("/Lumora 3/partner.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // The folder without a file comes first, so the search has to go on to the next one.
        qputenv("XDG_CONFIG_DIRS", (empty + QLatin1Char(':') + system).toUtf8());
        const PartnerFile values = PartnerFile::read();
        QCOMPARE(values.partnerId, partnerId);
        QCOMPARE(values.mediaId, mediaId);
    }

    void firstFolderWins()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char* name : { "one", "two" }) {
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("%1/Lumora 3").arg(QLatin1String(name)))));
            QFile file(dir.filePath(QStringLiteral("%1/Lumora 3/partner.ini").arg(QLatin1String(name))));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Both files hold a usable id, so 11 can only come from the order of the folders in
            // the variable.
            file.write(qstrcmp(name, "one") == 0 ? "[Lumora 3]\nPartnerID=11\n" : "[Lumora 3]\nPartnerID=22\n");
        }
        qputenv("XDG_CONFIG_DIRS", (dir.filePath(QStringLiteral("one")) + QLatin1Char(':') + dir.filePath(QStringLiteral("two"))).toUtf8());
        QCOMPARE(PartnerFile::read().partnerId, 11);
    }
};

QTEST_GUILESS_MAIN(tst_PartnerFile)
#include "tst_PartnerFile.moc"
