/*
 * Checks the desktop file that AutostartEntry writes, above all that its Exec line stands for the
 * program path and nothing else. The file is read back with keyValue and decoded with
 * execArguments, so the tests compare the meaning of the line and not one particular way of
 * escaping it. The other tests cover refused paths, switching the entry on and off, and where its
 * folder lies. Each works below a temporary folder, so the user's own autostart entries are not
 * touched.
 */
#include "TestSupport.h"
#include "platform/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Reads the Exec value back the way a session's autostart does: string
// escapes first, then the quoting rules of the Desktop Entry format, then
// "%%" as a literal percent sign.
QStringList execArguments(const QString& value)
{
    // Two passes are needed because the escapes are nested: four backslashes in the file become
    // two here, and the quoting pass below turns those into one.
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == u's' ? QChar(u' ') : next == u'n' ? QChar(u'\n') : next;
        } else {
            text += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Tells an empty quoted argument, which counts, from a run of blanks, which adds nothing.
    bool started = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes a backslash takes the next character as it is, so an escaped quote does
        // not end the argument.
        if (quoted && c == u'\\' && i + 1 < text.size()) {
            current += text[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            started = true;
        } else if (c == u' ' && !quoted) {
            if (started)
                arguments << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments << current;
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

// Returns the rest of the first line that starts with the key and "=", or an empty string if there
// is none. Groups are not looked at.
QString keyValue(const QByteArray& file, const QString& key)
{
    for (const QString& line : QString::fromUtf8(file).split(u'\n')) {
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return {};
}
}

class tst_AutostartEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void execRunsExactlyTheProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << QStringLiteral("/opt/lumora/orderdesk");
        QTest::newRow("blanks") << QStringLiteral("/home/kis anna/Lumora 3/orderdesk");
        // If the quote in the path ended the quoting, the blanks after it would split the path and
        // execArguments would return several arguments instead of one.
        QTest::newRow("quote and semicolon") << QStringLiteral("/tmp/x\"; rm -rf ~; \"/orderdesk");
        QTest::newRow("substitutions") << QStringLiteral("/tmp/$(touch p)/`id`/$HOME/orderdesk");
        QTest::newRow("backslash") << QStringLiteral("/tmp/a\\b\\\"c/orderdesk");
        QTest::newRow("field codes") << QStringLiteral("/tmp/100%/%f %u/orderdesk");
        QTest::newRow("accents and apostrophe") << QStringLiteral("/home/józsef/it's/orderdesk");
    }

    void execRunsExactlyTheProgram()
    {
        QFETCH(QString, program);
        QTemporaryDir dir;
        // The autostart folder does not exist yet, so write has to create it.
        AutostartEntry entry(dir.filePath(QStringLiteral("autostart")));
        QVERIFY2(entry.write(program), qPrintable(entry.lastError()));
        QCOMPARE(entry.filePath(), dir.filePath(QStringLiteral("autostart/lumora.desktop")));
        const QByteArray file = TestSupport::readFile(entry.filePath());
        QVERIFY(file.startsWith("[Desktop Entry]\n"));
        QCOMPARE(keyValue(file, QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(execArguments(keyValue(file, QStringLiteral("Exec"))), QStringList { program });
    }

    void unusablePathWritesNothing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("empty") << QString();
        QTest::newRow("relative") << QStringLiteral("orderdesk");
        // Written as it is, this path would put a second Exec line into the file.
        QTest::newRow("line break") << QStringLiteral("/tmp/a\nExec=/bin/evil");
        QTest::newRow("tab") << QStringLiteral("/tmp/a\tb");
    }

    void unusablePathWritesNothing()
    {
        QFETCH(QString, program);
        QTemporaryDir dir;
        AutostartEntry entry(dir.path());
        // The folder exists here, so only the path can be the reason for the refusal.
        QVERIFY(!entry.write(program));
        QVERIFY(!entry.lastError().isEmpty());
        QVERIFY(!entry.exists());
    }

    void updateWritesAndRemoves()
    {
        QTemporaryDir dir;
        AutostartEntry entry(dir.filePath(QStringLiteral("autostart")));
        QVERIFY(entry.update(true, QStringLiteral("/opt/lumora/orderdesk")));
        QVERIFY(entry.exists());
        // Writing over an existing entry succeeds, and so does removing one that is already gone,
        // further down. Switching off needs no program path.
        QVERIFY(entry.update(true, QStringLiteral("/opt/lumora/orderdesk")));
        QVERIFY(entry.update(false, QString()));
        QVERIFY(!entry.exists());
        QVERIFY(entry.update(false, QString()));
        QVERIFY(entry.remove());
    }

    void folderThatCannotBeMadeFails()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("file"));
        // A plain file where the parent folder should be makes creating the folder fail for every
        // user, even for root, whom missing permissions would not stop.
        TestSupport::writeFile(blocker, "x");
        AutostartEntry entry(blocker + QStringLiteral("/autostart"));
        QVERIFY(!entry.write(QStringLiteral("/opt/lumora/orderdesk")));
        QVERIFY(!entry.lastError().isEmpty());
    }

    void defaultFolderFollowsXdgConfigHome()
    {
        QTemporaryDir dir;
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        const QString folder = AutostartEntry::defaultFolder();
        // Put back before the comparison, because a failing QCOMPARE leaves the function at once.
        qputenv("XDG_CONFIG_HOME", saved);
        QCOMPARE(folder, dir.filePath(QStringLiteral("autostart")));
    }
};

QTEST_GUILESS_MAIN(tst_AutostartEntry)
#include "tst_AutostartEntry.moc"
