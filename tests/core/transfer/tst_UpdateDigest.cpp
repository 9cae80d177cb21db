/*
 * Checks the three-way answer of fileMatchesDigest: no value when the digest file is unusable,
 * otherwise whether the installed file has that MD5. Each data row decides which of the two files
 * exist in a fresh temporary folder and what the digest file holds.
 */
#include "transfer/UpdateDigest.h"

#include "TestSupport.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

class tst_UpdateDigest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void compare_data();
    void compare();
};

namespace {

const QByteArray Content = "lumora price list bytes";

// toHex gives 32 lower-case digits, the form the comparison expects.
QByteArray md5Hex()
{
    return QCryptographicHash::hash(Content, QCryptographicHash::Md5).toHex();
}

}

void tst_UpdateDigest::compare_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("digestExists");
    QTest::addColumn<QByteArray>("digest");
    QTest::addColumn<int>("expected"); // -1 the step fails, 0 differs, 1 matches

    QTest::newRow("exact") << true << true << md5Hex() << 1;
    QTest::newRow("rest of line and more lines ignored") << true << true << md5Hex() + "  lumora.zq3\r\nxyz\n" << 1;
    // Upper-case digits are a valid digest that differs, not damage, because the comparison is
    // case-sensitive.
    QTest::newRow("upper-case hex") << true << true << md5Hex().toUpper() + "\n" << 0;
    // Only the first line counts: its 31 digits are one too few, and the full digest on the second
    // line does not help.
    QTest::newRow("short first line is damage") << true << true << md5Hex().left(31) + "\n" + md5Hex() << -1;
    QTest::newRow("not hexadecimal is damage") << true << true << QByteArray("<html>550 no such file</html>..") << -1;
    QTest::newRow("other digest") << true << true << QByteArray(32, 'a') << 0;
    QTest::newRow("installed file missing") << false << true << md5Hex() << 0;
    // The digest is judged even without an installed file, so damage gives no value here, while
    // the good digest in the row above gives false.
    QTest::newRow("empty first line, installed missing") << false << true << QByteArray("\n") << -1;
    QTest::newRow("empty digest file") << true << true << QByteArray() << -1;
    QTest::newRow("digest file missing") << true << false << QByteArray() << -1;
}

void tst_UpdateDigest::compare()
{
    QFETCH(bool, installed);
    QFETCH(bool, digestExists);
    QFETCH(QByteArray, digest);
    QFETCH(int, expected);

    QTemporaryDir dir;
    const QString installedFile = dir.filePath(QStringLiteral("lumora.zq3"));
    const QString digestFile = dir.filePath(QStringLiteral("lumora.zq3.md5"));
    if (installed)
        TestSupport::writeFile(installedFile, Content);
    if (digestExists)
        TestSupport::writeFile(digestFile, digest);

    const std::optional<bool> result = UpdateDigest::fileMatchesDigest(installedFile, digestFile);
    QCOMPARE(result.has_value(), expected >= 0);
    if (result)
        QCOMPARE(*result, expected == 1);
}

QTEST_GUILESS_MAIN(tst_UpdateDigest)
#include "tst_UpdateDigest.moc"
