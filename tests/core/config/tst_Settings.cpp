/*
 * Checks how the program finds its folders and picture arguments, and how a settings file is
 * loaded or set aside when it is damaged. The folder tests steer the result through argument lists
 * and environment variables. The loading tests put one kind of entry at the settings path, note
 * its device and inode, load it at a fixed time, and then compare what stands at the old and the
 * new path. That shows whether an entry was kept, renamed or overwritten.
 */
#include "TestSupport.h"
#include "config/IniFile.h"
#include "config/SecretProtector.h"
#include "config/Settings.h"
#include "config/SettingsFile.h"
#include "config/SettingsSchema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// A fixed time makes the name of a moved file predictable: 5 March 2024, 14:07:09 becomes the
// suffix .damaged-20240305-140709.
const QDateTime loadTime(QDate(2024, 3, 5), QTime(14, 7, 9));
const QString dated = u".damaged-20240305-140709"_s;

// What stands at `path`: device and inode, or nothing.
std::optional<std::pair<dev_t, ino_t>> identity(const QString& path)
{
    struct stat info {};
    // lstat looks at a link itself and not at its target. A dangling link therefore has an
    // identity, and a moved link can be told from a moved target.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

// Puts the named kind of entry at `path`.
void makeEntry(const QString& entry, const QString& path)
{
    // An entry name that matches none of the branches, such as "missing", leaves the path empty.
    // The folder is needed for the targets of links, which are placed beside the path.
    const QString dir = QFileInfo(path).path();
    if (entry == u"valid")
        writeFile(path, "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<INI>\r\n    <Section Name=\"UPDATE\">\r\n"
                        "        <Key Name=\"autoupdate\" Default=\"False\" Value=\"False\" LoadDefault=\"True\"/>\r\n"
                        "    </Section>\r\n</INI>\r\n");
    // Builds the valid file under another name by calling itself, then links to it, so this row
    // differs from "valid" just by the link.
    if (entry == u"valid behind a link") {
        makeEntry(u"valid"_s, dir + u"/target"_s);
        QVERIFY(QFile::link(dir + u"/target"_s, path));
    }
    if (entry == u"truncated")
        writeFile(path, "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<INI>\r\n    <Section Name=\"SAVE\">\r\n"
                        "        <Key Name=\"path\" Default=\"\" Value=\"/home/an");
    // The length is given because the data holds zero bytes; without it the array would end at the
    // first one.
    if (entry == u"garbage")
        writeFile(path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    if (entry == u"UTF-16")
        writeFile(path, QByteArray("\xff\xfe<\0I\0N\0I\0/\0>\0", 14));
    // Six bytes of well-formed XML followed by maxXmlBytes spaces exceed the limit by six, so size
    // is the one reason to refuse it.
    if (entry == u"over the limit")
        writeFile(path, QByteArray("<INI/>") + QByteArray(IniFile::maxXmlBytes, ' '));
    // Opening a FIFO for reading normally blocks until a writer comes, which is why the load test
    // sets an alarm.
    if (entry == u"FIFO")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // The inner folder makes the entry a non-empty folder, which a plain rmdir could not clear
    // away.
    if (entry == u"folder")
        QVERIFY(QDir().mkpath(path + u"/inside"_s));
    if (entry == u"device behind a link")
        QVERIFY(QFile::link(u"/dev/null"_s, path));
    if (entry == u"dangling link")
        QVERIFY(QFile::link(dir + u"/gone"_s, path));
}

}

class tst_Settings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appDir_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected");

        // Option and environment are both set here, and the option wins. The expected folder gains
        // a closing slash.
        QTest::newRow("option") << QStringList { u"orderdesk"_s, u"--app-dir"_s, u"/opt/lumora"_s } << u"/srv/x"_s
                                << u"/opt/lumora/"_s;
        // The option is also found after a picture path, and a slash that is already there is not
        // doubled.
        QTest::newRow("option with equals") << QStringList { u"orderdesk"_s, u"/p/a.jpg"_s, u"--app-dir=/opt/l/"_s }
                                            << QString() << u"/opt/l/"_s;
        QTest::newRow("environment") << QStringList { u"orderdesk"_s, u"/p/a.jpg"_s } << u"/srv/lumora"_s
                                     << u"/srv/lumora/"_s;
        // The option stands last with no value after it, so it counts as not given and the
        // environment decides.
        QTest::newRow("option without folder falls through") << QStringList { u"orderdesk"_s, u"--app-dir"_s }
                                                             << u"/srv/lumora"_s << u"/srv/lumora/"_s;
        QTest::newRow("executable folder") << QStringList { u"orderdesk"_s } << QString()
                                           << QCoreApplication::applicationDirPath() + QLatin1Char('/');
    }

    void appDir()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, expected);
        // Each row sets or unsets the variable before the call, so a value left by an earlier row
        // or by the shell cannot decide the result.
        if (environment.isEmpty())
            qunsetenv("LUMORA_APP_DIR");
        else
            qputenv("LUMORA_APP_DIR", environment.toUtf8());
        QCOMPARE(Settings::appDirFrom(arguments), expected);
        qunsetenv("LUMORA_APP_DIR");
    }

    void picturePaths_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");

        const QString here = QDir::currentPath();
        QTest::newRow("none") << QStringList { u"orderdesk"_s } << QStringList();
        // The word after --app-dir is the option's value and must not be taken for a picture.
        QTest::newRow("option skipped") << QStringList { u"orderdesk"_s, u"--app-dir"_s, u"/opt/l"_s, u"/p/a.jpg"_s }
                                        << QStringList { u"/p/a.jpg"_s };
        QTest::newRow("option with equals skipped") << QStringList { u"orderdesk"_s, u"/p/a.jpg"_s, u"--app-dir=/x"_s, u"/p/b.jpg"_s }
                                                    << QStringList { u"/p/a.jpg"_s, u"/p/b.jpg"_s };
        QTest::newRow("relative made absolute") << QStringList { u"orderdesk"_s, u"pics/a.jpg"_s }
                                                << QStringList { here + u"/pics/a.jpg"_s };
    }

    void picturePaths()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QCOMPARE(Settings::picturePaths(arguments), expected);
    }

    void loadPathsCreatesTheDataFolder()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // Qt takes the user's data folder from this variable, so it must be set before loadPaths
        // runs. Neither "deep" nor "share" exists yet, so the whole chain has to be created.
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("deep/share")).toUtf8());
        Settings settings;
        QVERIFY(settings.loadPaths(home.path()));
        QCOMPARE(settings.appDir(), home.path() + QLatin1Char('/'));
        QCOMPARE(settings.dataDir(), home.filePath(QStringLiteral("deep/share/Lumora 3")));
        QVERIFY(QFileInfo(settings.dataDir()).isDir());
        QCOMPARE(settings.uploadMarker(), QStringLiteral("KESZ"));
        QCOMPARE(settings.partnerId(), 0);
        QVERIFY(!settings.documentsDir().endsWith(QLatin1Char('/')));
    }

    void loadPathsReportsAnUncreatableDataFolder()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // A regular file where the data folder's parent should be makes creation fail whatever
        // rights the test runs with.
        QFile blocker(home.filePath(QStringLiteral("share")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
        Settings settings;
        QVERIFY(!settings.loadPaths(home.path()));
        // The program folder is set even though loadPaths reports failure, so a caller can still
        // use it afterwards.
        QCOMPARE(settings.appDir(), home.path() + QLatin1Char('/'));
    }

    void settingsFileLoad_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("status");
        using Status = SettingsFile::Status;
        QTest::newRow("missing") << u"missing"_s << int(Status::Missing);
        QTest::newRow("valid") << u"valid"_s << int(Status::Loaded);
        QTest::newRow("valid behind a link") << u"valid behind a link"_s << int(Status::Loaded);
        // The name of each row is also the entry name that makeEntry looks for, so the two must
        // stay spelled alike.
        for (const char* damage : { "truncated", "garbage", "UTF-16", "over the limit", "FIFO", "folder",
                 "device behind a link", "dangling link" })
            QTest::newRow(damage) << QString::fromLatin1(damage) << int(Status::Damaged);
    }

    // A file that does not load is moved aside, never overwritten by the
    // defaults that the store then holds.
    void settingsFileLoad()
    {
        QFETCH(QString, entry);
        QFETCH(int, status);
        const bool loaded = status == int(SettingsFile::Status::Loaded);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(SettingsSchema::fileName));
        makeEntry(entry, path);
        // Must be taken after the entry is made and before the load, since it is the reference for
        // every later identity check.
        const auto before = identity(path);
        IniFile ini;
        // An open that waits for a writer ends the test here instead of hanging.
        ::alarm(10);
        const SettingsFile::LoadResult result
            = SettingsFile::load(ini, path, SecretProtector(dir.filePath(u"secret.key"_s)), loadTime);
        ::alarm(0);
        QCOMPARE(int(result.status), status);
        // Only a loaded file replaces the declared defaults.
        QCOMPARE(SettingsSchema::readBool(ini, SettingsSchema::UpdateAutoUpdate), !loaded);
        // BASKET/top is declared by the schema but absent from the valid file. Its absence after a
        // load shows that the file replaces the whole store and is not merged into the defaults.
        QCOMPARE(ini.findKey(u"BASKET"_s, u"top"_s) != nullptr, !loaded);
        if (status != int(SettingsFile::Status::Damaged)) {
            QCOMPARE(result.movedTo, QString());
            // A missing file must stay missing: both identities are then empty and compare equal.
            QVERIFY(identity(path) == before);
            return;
        }
        QCOMPARE(result.movedTo, path + dated);
        // The same device and inode under the new name mean the entry was renamed, not copied. For
        // a link it is the link that moves, not its target.
        QVERIFY(identity(result.movedTo) == before);
        QVERIFY(!identity(path));
        QVERIFY(result.warning.contains(result.movedTo));
        // The defaults are then saved as usual, beside the moved file.
        QVERIFY(ini.saveXmlFile(path));
        // Saving the defaults must not reach the moved entry, which may be the only copy of the
        // user's settings.
        QVERIFY(identity(result.movedTo) == before);
        IniFile saved;
        QVERIFY(saved.loadXmlFile(path));
    }

    void movedFileReplacesNoEarlierOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(SettingsSchema::fileName));
        writeFile(path, "second damage");
        // Takes the name that the fixed load time leads to, so the load must choose another one.
        // It appends -2, and both damaged files keep their contents.
        writeFile(path + dated, "first damage");
        IniFile ini;
        const SettingsFile::LoadResult result
            = SettingsFile::load(ini, path, SecretProtector(dir.filePath(u"secret.key"_s)), loadTime);
        QCOMPARE(result.movedTo, path + dated + u"-2"_s);
        QCOMPARE(readFile(path + dated), QByteArray("first damage"));
        QCOMPARE(readFile(result.movedTo), QByteArray("second damage"));
    }
};

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
