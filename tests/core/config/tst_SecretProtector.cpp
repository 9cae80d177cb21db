/*
 * Checks that stored secrets come back as entered, that the key file stays readable by its owner
 * alone, and that anything that cannot be decrypted reads as an empty string. Each test makes its
 * own temporary folder and hands a key path inside it to the protector, so no key passes from one
 * test to another. Text goes through protect, which makes the key file when needed, and back
 * through reveal, which reads that same file.
 */
#include "TestSupport.h"
#include "config/SecretProtector.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {
// The mask keeps the set-id and sticky bits besides rwx, so an unexpected one also fails a
// comparison with 0600. A failed stat gives 0, which no test here expects.
unsigned modeBits(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777u : 0u;
}
}

class tst_SecretProtector : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void protectsAndReveals()
    {
        QTemporaryDir dir;
        // Neither folder in this path exists yet, so protect has to create both before it can
        // write the key.
        const SecretProtector protector(dir.filePath(QStringLiteral("new/Lumora 3/secret.key")));
        const QString secret = QStringLiteral("jelszó-Ő 123");
        const std::optional<QString> first = protector.protect(secret);
        const std::optional<QString> second = protector.protect(secret);
        QVERIFY(first && second);
        QVERIFY(first->startsWith(QStringLiteral("enc1:")));
        QVERIFY(!first->contains(QStringLiteral("jelsz")));
        // Equal secrets must give different stored texts, so stored values cannot be compared to
        // find out whether two secrets match.
        QVERIFY(*first != *second);
        QCOMPARE(protector.reveal(*first), secret);
        QCOMPARE(protector.reveal(*second), secret);
    }

    void keyFileIsPrivateToTheUser()
    {
        QTemporaryDir dir;
        const QString keyFile = dir.filePath(QStringLiteral("secret.key"));
        const SecretProtector protector(keyFile);
        QVERIFY(protector.protect(QStringLiteral("x")));
        QCOMPARE(QFile(keyFile).size(), 32);
        QCOMPARE(modeBits(keyFile), 0600u);

        // With group and others let in, the next protect must narrow the existing file back to
        // 0600.
        QFile::setPermissions(keyFile, QFile::permissions(keyFile) | QFile::ReadOther | QFile::ReadGroup);
        const std::optional<QString> stored = protector.protect(QStringLiteral("y"));
        QVERIFY(stored);
        QCOMPARE(protector.reveal(*stored), QStringLiteral("y"));
        QCOMPARE(modeBits(keyFile), 0600u);
    }

    void clearValuesAreReadAsTheyStand_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "";
        QTest::newRow("old clear password") << "secret";
        QTest::newRow("looks like base64") << "ZW5jMQ==";
    }

    void clearValuesAreReadAsTheyStand()
    {
        QFETCH(QString, stored);
        QTemporaryDir dir;
        QCOMPARE(SecretProtector(dir.filePath(QStringLiteral("k"))).reveal(stored), stored);
    }

    void undecryptableValuesReadAsEmpty_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("bad base64") << "enc1:!!!";
        QTest::newRow("too short") << "enc1:AAAA";
        QTest::newRow("prefix only") << "enc1:";
        // This row and the next hold markers, not stored values; the test body replaces them with
        // text made at run time.
        QTest::newRow("wrong key") << "other key";
        QTest::newRow("tampered") << "tamper";
    }

    void undecryptableValuesReadAsEmpty()
    {
        QFETCH(QString, stored);
        QTemporaryDir dir;
        const SecretProtector protector(dir.filePath(QStringLiteral("a.key")));
        if (stored == QStringLiteral("other key")) {
            stored = *SecretProtector(dir.filePath(QStringLiteral("b.key"))).protect(QStringLiteral("pw"));
            // Gives a.key a key of its own, so the failure comes from a key that differs and not
            // from one that is absent.
            QVERIFY(protector.protect(QStringLiteral("make a key")));
        } else if (stored == QStringLiteral("tamper")) {
            stored = *protector.protect(QStringLiteral("password"));
            // Base64 ends in at most two padding signs, so the third character from the end is
            // data. Choosing B where an A stands, and A otherwise, makes sure the text really
            // changes.
            stored[stored.size() - 3] = stored.at(stored.size() - 3) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        }
        QCOMPARE(protector.reveal(stored), QString());
    }

    void missingKeyFileRevealsNothing()
    {
        QTemporaryDir dir;
        const QString keyFile = dir.filePath(QStringLiteral("secret.key"));
        const QString stored = *SecretProtector(keyFile).protect(QStringLiteral("pw"));
        QFile::remove(keyFile);
        // A fresh protector holds nothing from the first one, and reveal must not make a new key
        // for a value it could not decrypt anyway.
        QCOMPARE(SecretProtector(keyFile).reveal(stored), QString());
        QVERIFY(!QFile::exists(keyFile));
    }

    void damagedKeyFileIsReplaced()
    {
        QTemporaryDir dir;
        const QString keyFile = dir.filePath(QStringLiteral("secret.key"));
        // Five bytes stand where 32 are expected, so protect has to write a new key instead of
        // using or refusing this one.
        TestSupport::writeFile(keyFile, "short");
        const SecretProtector protector(keyFile);
        const std::optional<QString> stored = protector.protect(QStringLiteral("pw"));
        QVERIFY(stored);
        QCOMPARE(protector.reveal(*stored), QStringLiteral("pw"));
        QCOMPARE(modeBits(keyFile), 0600u);
    }

    void noKeyFileNoProtection()
    {
        QTemporaryDir dir;
        TestSupport::writeFile(dir.filePath(QStringLiteral("file")), "x");
        // The parent of the key path is a regular file, so the key cannot be created whatever
        // rights the test runs with.
        const SecretProtector protector(dir.filePath(QStringLiteral("file/secret.key")));
        QVERIFY(!protector.protect(QStringLiteral("pw")).has_value());
        // An empty text needs no key: it comes back as a present but empty value, unlike the
        // missing value that marks a failure.
        QCOMPARE(protector.protect(QString()), std::optional<QString>(QString()));
    }
};

QTEST_GUILESS_MAIN(tst_SecretProtector)
#include "tst_SecretProtector.moc"
