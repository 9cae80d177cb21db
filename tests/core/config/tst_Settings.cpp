#include "config/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_Settings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void appDir_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected");

        QTest::newRow("option") << QStringList { u"orderdesk"_s, u"--app-dir"_s, u"/opt/lumora"_s } << u"/srv/x"_s
                                << u"/opt/lumora/"_s;
        QTest::newRow("option with equals") << QStringList { u"orderdesk"_s, u"/p/a.jpg"_s, u"--app-dir=/opt/l/"_s }
                                            << QString() << u"/opt/l/"_s;
        QTest::newRow("environment") << QStringList { u"orderdesk"_s, u"/p/a.jpg"_s } << u"/srv/lumora"_s
                                     << u"/srv/lumora/"_s;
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
        QFile blocker(home.filePath(QStringLiteral("share")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
        Settings settings;
        QVERIFY(!settings.loadPaths(home.path()));
        QCOMPARE(settings.appDir(), home.path() + QLatin1Char('/'));
    }
};

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
