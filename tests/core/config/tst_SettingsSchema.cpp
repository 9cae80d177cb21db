/*
 * Checks the declared settings schema: what a first save writes, what the readers return for unset
 * keys, and how the proxy password is kept out of the file. Most tests declare the schema into a
 * store or load a file into one, then use the typed readers and writers on it. Round trips load
 * into a second store, so a value can reach the reader only through the saved file. Password tests
 * also need a protector, whose key file lies in the same temporary folder.
 */
#include "TestSupport.h"
#include "config/SecretProtector.h"
#include "config/SettingsSchema.h"
#include "config/IniFile.h"

#include <QTemporaryDir>
#include <QTest>

using TestSupport::readFile;
using TestSupport::writeFile;

class tst_SettingsSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstSaveWritesTheDeclaredSchema()
    {
        IniFile ini;
        SettingsSchema::declare(ini);
        QStringList names;
        for (const auto& section : ini.sections())
            names << section->name();
        // Sections are expected in this exact order, so moving a declaration changes the file and
        // fails here.
        QCOMPARE(names.join(QLatin1Char(',')),
            QStringLiteral("PERSONAL,TRANSPORT,ACCOUNT,CONNECTION,UPDATE,SAVE,BASKET,ORDER,MAIN"));
        QStringList lines;
        ini.saveXmlText(lines);
        // Three lines are the XML declaration and the opening and closing INI tags. Each of the
        // nine sections adds an opening and a closing line, and 43 lines remain for keys, 64 in
        // all. A new key or section must be counted here.
        QCOMPARE(lines.size(), 3 + 9 * 2 + 43);
        const QString indent(8, QLatin1Char(' '));
        // Value is empty in each of these lines because nothing has been set. LoadDefault is True
        // where the declared default has a text, and False where it is empty.
        for (const char* line : {
                 "<Key Name=\"name\" Default=\"\" Value=\"\" LoadDefault=\"False\"/>",
                 "<Key Name=\"clear\" Default=\"False\" Value=\"\" LoadDefault=\"True\"/>",
                 "<Key Name=\"proxytype\" Default=\"-1\" Value=\"\" LoadDefault=\"True\"/>",
                 "<Key Name=\"requiretls\" Default=\"False\" Value=\"\" LoadDefault=\"True\"/>",
                 "<Key Name=\"cafile\" Default=\"\" Value=\"\" LoadDefault=\"False\"/>",
                 "<Key Name=\"autoupdate\" Default=\"False\" Value=\"\" LoadDefault=\"True\"/>",
                 "<Key Name=\"top\" Default=\"10000\" Value=\"\" LoadDefault=\"True\"/>",
                 "<Key Name=\"ziptype\" Default=\"2\" Value=\"\" LoadDefault=\"True\"/>",
                 "<Key Name=\"language\" Default=\"\" Value=\"\" LoadDefault=\"False\"/>" })
            QVERIFY2(lines.contains(indent + QString::fromLatin1(line)), line);
        // Neither key may appear in a first save, although the schema has a reader entry for
        // forcethumbs.
        QVERIFY(!ini.findKey(QStringLiteral("ACCOUNT"), QStringLiteral("bill")));
        QVERIFY(!ini.findKey(QStringLiteral("MAIN"), QStringLiteral("forcethumbs")));
    }

    void readersPassTheirFallbacksNotTheDeclaredDefaults()
    {
        IniFile ini;
        SettingsSchema::declare(ini);
        // The file declares False as the default of autoupdate, yet an unset key reads as true:
        // the reader's own fallback decides, not the Default attribute.
        QCOMPARE(SettingsSchema::readBool(ini, SettingsSchema::UpdateAutoUpdate), true);
        QCOMPARE(SettingsSchema::readInteger(ini, SettingsSchema::OrderZipType), 2);
        // A fallback passed by the caller replaces the entry's own, so the same unset key reads as
        // 2 in one place and 0 in another.
        QCOMPARE(SettingsSchema::readInteger(ini, SettingsSchema::OrderZipType, SettingsSchema::OrderZipTypePackagingFallback), 0);
        QCOMPARE(SettingsSchema::readString(ini, SettingsSchema::MainLanguage), QStringLiteral("hungarian.lang"));
        QCOMPARE(SettingsSchema::readInteger(ini, SettingsSchema::ConnectionProxyType), -1);
    }

    void savedValuesReloadThroughTheSchema()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(SettingsSchema::fileName));
        const SecretProtector protector(dir.filePath(QStringLiteral("secret.key")));
        IniFile ini;
        SettingsSchema::declare(ini);
        // Written as text and later read as an integer, since the store keeps values as text.
        SettingsSchema::writeText(ini, SettingsSchema::ConnectionProxyPort, QStringLiteral("2121"));
        SettingsSchema::writeBool(ini, SettingsSchema::PersonalSave, false);
        // The accented letters show that the file's encoding survives a save and a load.
        SettingsSchema::writeString(ini, SettingsSchema::PersonalCity, QStringLiteral("Székesfehérvár"));
        SettingsSchema::writeInteger(ini, SettingsSchema::BasketTop, -20);
        QVERIFY(ini.saveXmlFile(path));

        IniFile loaded;
        QVERIFY(SettingsSchema::load(loaded, path, protector));
        QCOMPARE(SettingsSchema::readInteger(loaded, SettingsSchema::ConnectionProxyPort), 2121);
        QCOMPARE(SettingsSchema::readBool(loaded, SettingsSchema::PersonalSave), false);
        QCOMPARE(SettingsSchema::readString(loaded, SettingsSchema::PersonalCity), QStringLiteral("Székesfehérvár"));
        QCOMPARE(SettingsSchema::readInteger(loaded, SettingsSchema::BasketTop), -20);
        // No forcethumbs key was declared or written, so this reads the fallback after a load.
        QCOMPARE(SettingsSchema::readBool(loaded, SettingsSchema::MainForceThumbs), false);
    }

    void missingFileKeepsTheDeclaredSchema()
    {
        QTemporaryDir dir;
        IniFile ini;
        // Load returns false for a missing file, but the store must still hold all nine declared
        // sections so that the readers and a later save work.
        QVERIFY(!SettingsSchema::load(ini, dir.filePath(QStringLiteral("none.settings")),
            SecretProtector(dir.filePath(QStringLiteral("k")))));
        QCOMPARE(ini.sections().size(), size_t(9));
    }

    void proxyPasswordNeverReachesTheFileInTheClear()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        const SecretProtector protector(dir.filePath(QStringLiteral("secret.key")));
        const QString password = QStringLiteral("Titkos-jelszó-42");
        IniFile ini;
        SettingsSchema::declare(ini);
        QVERIFY(SettingsSchema::writeProxyPassword(ini, protector, password));
        QVERIFY(ini.saveXmlFile(path));
        // The searched part of the password is plain ASCII, so it would be found whatever encoding
        // the file uses. The accented part could be missed.
        QVERIFY(!readFile(path).contains("Titkos"));
        QVERIFY(readFile(path).contains("Value=\"enc1:"));

        IniFile loaded;
        QVERIFY(SettingsSchema::load(loaded, path, protector));
        QCOMPARE(SettingsSchema::readProxyPassword(loaded, protector), password);
    }

    void clearPasswordOfAnOldFileIsReadAndProtected()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        const SecretProtector protector(dir.filePath(QStringLiteral("secret.key")));
        // The password stands here without the enc1: prefix, which marks it as clear text.
        writeFile(path, "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<INI>\r\n"
                        "    <Section Name=\"CONNECTION\">\r\n"
                        "        <Key Name=\"proxypass\" Default=\"\" Value=\"oldsecret\" LoadDefault=\"False\"/>\r\n"
                        "    </Section>\r\n</INI>\r\n");
        IniFile ini;
        QVERIFY(SettingsSchema::load(ini, path, protector));
        QCOMPARE(SettingsSchema::readProxyPassword(ini, protector), QStringLiteral("oldsecret"));
        // No writeProxyPassword call comes before this save, so the clear text must already have
        // been replaced in the store by the protected form.
        QVERIFY(ini.saveXmlFile(path));
        QVERIFY(!readFile(path).contains("oldsecret"));
    }

    void unprotectablePasswordIsNotStored()
    {
        QTemporaryDir dir;
        // The key path leads through this regular file, so no key can be made and protection
        // fails.
        writeFile(dir.filePath(QStringLiteral("file")), "x");
        const SecretProtector protector(dir.filePath(QStringLiteral("file/secret.key")));
        IniFile ini;
        SettingsSchema::declare(ini);
        QVERIFY(!SettingsSchema::writeProxyPassword(ini, protector, QStringLiteral("pw")));
        // On failure the stored value stays empty; neither the clear text nor a partial result may
        // be left for the next save.
        QCOMPARE(SettingsSchema::readString(ini, SettingsSchema::ConnectionProxyPass), QString());
    }
};

QTEST_GUILESS_MAIN(tst_SettingsSchema)
#include "tst_SettingsSchema.moc"
