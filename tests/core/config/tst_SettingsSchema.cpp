#include "TestSupport.h"
#include "config/SecretProtector.h"
#include "config/SettingsSchema.h"
#include "config/TOxINI.h"

#include <QTemporaryDir>
#include <QTest>

using TestSupport::readFile;
using TestSupport::writeFile;

class tst_SettingsSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstSaveWritesTheDeclaredSchema()
    {
        TOxINI ini;
        Settings::declare(ini);
        QStringList names;
        for (const auto& section : ini.sections())
            names << section->name();
        QCOMPARE(names.join(QLatin1Char(',')),
            QStringLiteral("PERSONAL,TRANSPORT,ACCOUNT,CONNECTION,UPDATE,SAVE,BASKET,ORDER,MAIN"));
        QStringList lines;
        ini.saveXmlText(lines);
        QCOMPARE(lines.size(), 3 + 9 * 2 + 41);
        const QString indent(8, QLatin1Char(' '));
        for (const char* line : {
                 "<Key Name=\"name\" Default=\"\" Value=\"\" LoadDefault=\"False\"/>",
                 "<Key Name=\"clear\" Default=\"False\" Value=\"\" LoadDefault=\"True\"/>",
                 "<Key Name=\"proxytype\" Default=\"-1\" Value=\"\" LoadDefault=\"True\"/>",
                 "<Key Name=\"autoupdate\" Default=\"False\" Value=\"\" LoadDefault=\"True\"/>",
                 "<Key Name=\"top\" Default=\"10000\" Value=\"\" LoadDefault=\"True\"/>",
                 "<Key Name=\"ziptype\" Default=\"2\" Value=\"\" LoadDefault=\"True\"/>",
                 "<Key Name=\"language\" Default=\"\" Value=\"\" LoadDefault=\"False\"/>" })
            QVERIFY2(lines.contains(indent + QString::fromLatin1(line)), line);
        QVERIFY(!ini.findKey(QStringLiteral("ACCOUNT"), QStringLiteral("bill")));
        QVERIFY(!ini.findKey(QStringLiteral("MAIN"), QStringLiteral("forcethumbs")));
    }

    void readersPassTheirFallbacksNotTheDeclaredDefaults()
    {
        TOxINI ini;
        Settings::declare(ini);
        QCOMPARE(Settings::readBool(ini, Settings::UpdateAutoUpdate), true);
        QCOMPARE(Settings::readInteger(ini, Settings::OrderZipType), 2);
        QCOMPARE(Settings::readInteger(ini, Settings::OrderZipType, Settings::OrderZipTypePackagingFallback), 0);
        QCOMPARE(Settings::readString(ini, Settings::MainLanguage), QStringLiteral("hungarian.lang"));
        QCOMPARE(Settings::readInteger(ini, Settings::ConnectionProxyType), -1);
    }

    void savedValuesReloadThroughTheSchema()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(Settings::fileName));
        const SecretProtector protector(dir.filePath(QStringLiteral("secret.key")));
        TOxINI ini;
        Settings::declare(ini);
        Settings::writeText(ini, Settings::ConnectionProxyPort, QStringLiteral("2121"));
        Settings::writeBool(ini, Settings::PersonalSave, false);
        Settings::writeString(ini, Settings::PersonalCity, QStringLiteral("Székesfehérvár"));
        Settings::writeInteger(ini, Settings::BasketTop, -20);
        QVERIFY(ini.saveXmlFile(path));

        TOxINI loaded;
        QVERIFY(Settings::load(loaded, path, protector));
        QCOMPARE(Settings::readInteger(loaded, Settings::ConnectionProxyPort), 2121);
        QCOMPARE(Settings::readBool(loaded, Settings::PersonalSave), false);
        QCOMPARE(Settings::readString(loaded, Settings::PersonalCity), QStringLiteral("Székesfehérvár"));
        QCOMPARE(Settings::readInteger(loaded, Settings::BasketTop), -20);
        QCOMPARE(Settings::readBool(loaded, Settings::MainForceThumbs), false);
    }

    void missingFileKeepsTheDeclaredSchema()
    {
        QTemporaryDir dir;
        TOxINI ini;
        QVERIFY(!Settings::load(ini, dir.filePath(QStringLiteral("none.settings")),
            SecretProtector(dir.filePath(QStringLiteral("k")))));
        QCOMPARE(ini.sections().size(), size_t(9));
    }

    void proxyPasswordNeverReachesTheFileInTheClear()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        const SecretProtector protector(dir.filePath(QStringLiteral("secret.key")));
        const QString password = QStringLiteral("Titkos-jelszó-42");
        TOxINI ini;
        Settings::declare(ini);
        QVERIFY(Settings::writeProxyPassword(ini, protector, password));
        QVERIFY(ini.saveXmlFile(path));
        QVERIFY(!readFile(path).contains("Titkos"));
        QVERIFY(readFile(path).contains("Value=\"enc1:"));

        TOxINI loaded;
        QVERIFY(Settings::load(loaded, path, protector));
        QCOMPARE(Settings::readProxyPassword(loaded, protector), password);
    }

    void clearPasswordOfAnOldFileIsReadAndProtected()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        const SecretProtector protector(dir.filePath(QStringLiteral("secret.key")));
        writeFile(path, "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<INI>\r\n"
                        "    <Section Name=\"CONNECTION\">\r\n"
                        "        <Key Name=\"proxypass\" Default=\"\" Value=\"oldsecret\" LoadDefault=\"False\"/>\r\n"
                        "    </Section>\r\n</INI>\r\n");
        TOxINI ini;
        QVERIFY(Settings::load(ini, path, protector));
        QCOMPARE(Settings::readProxyPassword(ini, protector), QStringLiteral("oldsecret"));
        QVERIFY(ini.saveXmlFile(path));
        QVERIFY(!readFile(path).contains("oldsecret"));
    }

    void unprotectablePasswordIsNotStored()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("file")), "x");
        const SecretProtector protector(dir.filePath(QStringLiteral("file/secret.key")));
        TOxINI ini;
        Settings::declare(ini);
        QVERIFY(!Settings::writeProxyPassword(ini, protector, QStringLiteral("pw")));
        QCOMPARE(Settings::readString(ini, Settings::ConnectionProxyPass), QString());
    }
};

QTEST_GUILESS_MAIN(tst_SettingsSchema)
#include "tst_SettingsSchema.moc"
