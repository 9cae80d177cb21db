/*
 * Checks the lookup of interface texts by section and key in language files, with the caller's
 * default for what is not found. Small files written to a temporary folder pin the parsing rules,
 * the effect of a failed load and the choice of the file path. The last tests read the Hungarian
 * file from the source tree and compare it with the text catalogue, so a change to either can make
 * them fail.
 */
#include "TestSupport.h"
#include "io/Cp1250.h"
#include "config/Language.h"
#include "config/TextCatalogue.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::writeFile;

namespace {

// The macro has to expand to a string literal, since the compiler joins it with the path that
// follows.
QString shippedFile()
{
    return QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang");
}

}

class tst_Language : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row that expects "Startpage" says the key was not found, as the test passes that text as
    // default. An empty value is a hit and stays empty.
    void lookup_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString dflt = QStringLiteral("Startpage");
        QTest::newRow("plain") << QByteArray("[frmMain]\r\n000.001=Kezd\xf5lap\r\n") << "frmMain" << "000.001"
                               << "Kezdőlap";
        QTest::newRow("empty value") << QByteArray("[frmMain]\n000.001=\n") << "frmMain" << "000.001" << "";
        QTest::newRow("capital section") << QByteArray("[FRMMAIN]\n000.001=x\n") << "frmMain" << "000.001" << "x";
        QTest::newRow("any case lookup") << QByteArray("[frmMain]\n000.001=x\n") << "FrmMain" << "000.001" << "x";
        // Only the first equals sign separates key and value; "001=a = b=c" gives "a = b=c".
        QTest::newRow("value with =") << QByteArray("[s]\n001=a = b=c\n") << "s" << "001" << "a = b=c";
        QTest::newRow("trimmed") << QByteArray("  [ s ]  \n\t 001  =  text with  spaces  \n") << "s" << "001"
                                 << "text with  spaces";
        QTest::newRow("first duplicate wins") << QByteArray("[s]\n001=first\n001=second\n") << "s" << "001" << "first";
        QTest::newRow("comment") << QByteArray("[s]\n;001=commented\n") << "s" << "001" << dflt;
        QTest::newRow("before first section") << QByteArray("001=orphan\n[s]\n") << "s" << "001" << dflt;
        QTest::newRow("line without =") << QByteArray("[s]\n001\n002=x\n") << "s" << "001" << dflt;
        QTest::newRow("quotes kept") << QByteArray("[s]\n001=\"q\"\n") << "s" << "001" << "\"q\"";
        QTest::newRow("missing key") << QByteArray("[s]\n002=x\n") << "s" << "001" << dflt;
        // Bytes that are no text must not stop the lines after them from being read. The explicit
        // length is needed because of the zero bytes.
        QTest::newRow("not text") << QByteArray("\x00\xff[s]\x00\n[s]\n001=ok\n\xff\xfe\n", 22) << "s" << "001" << "ok";
    }

    void lookup()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test.lang"));
        writeFile(path, file);
        Language language;
        QVERIFY(language.load(path));
        QCOMPARE(language.text(section, key, QStringLiteral("Startpage")), expected);
    }

    // The default belongs to the single call and is not remembered for the key, so two callers may
    // use the same key with different defaults. A loaded text replaces both. An object that has
    // loaded nothing can already be asked.
    void sameKeyWithDifferentDefaults()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test.lang"));
        writeFile(path, "[standards]\r\n001=\xd6sszesen\r\n");
        Language empty;
        QCOMPARE(empty.text(QStringLiteral("standards"), QStringLiteral("001"), QStringLiteral("Sum")), QStringLiteral("Sum"));
        QCOMPARE(empty.text(QStringLiteral("standards"), QStringLiteral("001"), QStringLiteral("Sum price")),
            QStringLiteral("Sum price"));
        Language loaded;
        QVERIFY(loaded.load(path));
        QCOMPARE(loaded.text(QStringLiteral("standards"), QStringLiteral("001"), QStringLiteral("Sum")),
            QStringLiteral("Összesen"));
        QCOMPARE(loaded.text(QStringLiteral("standards"), QStringLiteral("001"), QStringLiteral("Sum price")),
            QStringLiteral("Összesen"));
    }

    void missingFileGivesDefaults()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test.lang"));
        writeFile(path, "[frmMain]\n000.001=x\n");
        Language language;
        QVERIFY(language.load(path));
        // The failed load must also drop the "x" read before, so that no texts of the former
        // language remain.
        QVERIFY(!language.load(dir.filePath(QStringLiteral("languages/none.lang"))));
        QCOMPARE(language.text(QStringLiteral("frmMain"), QStringLiteral("000.001"), QStringLiteral("Startpage")),
            QStringLiteral("Startpage"));
    }

    // Names that do not lead to a file directly in the languages folder give the Hungarian file.
    void filePath_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("expected");
        QTest::newRow("configured file") << "english.lang" << "english.lang";
        QTest::newRow("missing file") << "german.lang" << "hungarian.lang";
        QTest::newRow("empty") << "" << "hungarian.lang";
        QTest::newRow("path outside") << "../outside.lang" << "hungarian.lang";
        QTest::newRow("absolute path") << "/etc/passwd" << "hungarian.lang";
        QTest::newRow("folder") << "sub" << "hungarian.lang";
    }

    void filePath()
    {
        QFETCH(QString, configured);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("languages/english.lang")), "[frmMain]\n");
        // This file really exists, so "../outside.lang" has to be refused for its path and not for
        // being absent. The Hungarian file is not created, which shows that the fallback path is
        // returned without it.
        writeFile(dir.filePath(QStringLiteral("outside.lang")), "[frmMain]\n");
        QDir(dir.path()).mkpath(QStringLiteral("languages/sub"));
        QCOMPARE(Language::filePath(dir.path(), configured), dir.filePath(QStringLiteral("languages/") + expected));
    }

    void shippedFileIsWindows1250WithCrLf()
    {
        const QByteArray bytes = TestSupport::readFile(shippedFile());
        QVERIFY(!bytes.isEmpty());
        QVERIFY(bytes.contains("Kezd\xf5lap"));
        QVERIFY(!bytes.contains("\xc5\x91")); // "ő" in UTF-8
        // The counts agree only if each line feed follows a carriage return; a single bare one
        // would add to the left side alone.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
        // Decoding and encoding again must give the same bytes, so the file may hold no byte that
        // the code page conversion would change.
        QCOMPARE(Cp1250::encode(Cp1250::decode(bytes)), bytes);
    }

    // Placeholders such as %s or %d must appear in the translation in the same order as in the
    // first English default. The arguments are matched by position, so "%s %d" turned into "%d %s"
    // has to fail.
    void shippedFileKeepsFormatPatterns()
    {
        Language language;
        QVERIFY(language.load(shippedFile()));
        const QRegularExpression pattern(QStringLiteral("%[a-z]"));
        for (const TextCatalogue::Entry& entry : TextCatalogue::entries()) {
            const QString english = QString::fromLatin1(entry.defaults.front());
            const QString section = QString::fromLatin1(entry.section);
            const QString key = QString::fromLatin1(entry.key);
            // The empty default makes a missing entry visible. Without the check for empty text
            // below, a missing entry whose English text has no placeholder would pass, as both
            // lists would be empty.
            const QString translated = language.text(section, key, QString());
            QStringList expected;
            QStringList found;
            for (const auto& match : pattern.globalMatch(english))
                expected << match.captured();
            for (const auto& match : pattern.globalMatch(translated))
                found << match.captured();
            QVERIFY2(found == expected, qPrintable(section + QLatin1Char('/') + key));
            QVERIFY2(!translated.isEmpty(), qPrintable(section + QLatin1Char('/') + key));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Language)
#include "tst_Language.moc"
