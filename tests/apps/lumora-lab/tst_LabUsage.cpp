/*
 * Runs lumora-lab once for each row of a table and compares the exit code and the start of the
 * output with the row. commandLine_data fills the table; commandLine puts a real path in place of
 * "%d", runs the program and picks the stream to read. The rows show three codes: 0 for help and
 * version, 2 for a command line that is wrong in itself, 1 for a well-formed command that cannot
 * succeed or whose answer is negative. Texts are compared in full, so a changed usage line or
 * message has to be changed here too.
 */
#include "TestSupport.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

// lumora-lab's help, usage errors and missing files: the exit code and the
// first line the user sees (standard output on success, else standard
// error).
class tst_LabUsage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Done before the first row, because a program takes over its environment when it starts.
    void initTestCase()
    {
        // A shell of another user has none; Qt's notice about it must not
        // reach the output.
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("firstLine"); // "%d": a missing path below the temporary folder

        // Neighbouring literals are joined at compile time, so LUMORA_PROJECT_VERSION must itself
        // be a string literal. The expected line follows a new version without an edit.
        const QString overview = QStringLiteral("lumora-lab " LUMORA_PROJECT_VERSION ": the lab's files, codes and orders from the shell");
        // Computed from today so that the row does not go stale. Qt::ISODate writes YYYY-MM-DD,
        // the form --expiry takes, and if midnight passes before the run the date is still past.
        const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        // The next four rows are different ways to ask for the same text; giving no arguments
        // counts as a request for help, not as an error.
        QTest::newRow("no arguments") << QStringList() << 0 << overview;
        QTest::newRow("-h") << QStringList { QStringLiteral("-h") } << 0 << overview;
        QTest::newRow("--help") << QStringList { QStringLiteral("--help") } << 0 << overview;
        QTest::newRow("help") << QStringList { QStringLiteral("help") } << 0 << overview;
        QTest::newRow("--version") << QStringList { QStringLiteral("--version") } << 0 << QStringLiteral("lumora-lab " LUMORA_PROJECT_VERSION);
        // --help wins over the checks of the command line: the required options are missing, yet
        // the exit code is 0.
        QTest::newRow("command --help")
            << QStringList { QStringLiteral("order"), QStringLiteral("package"), QStringLiteral("--help") } << 0
            << QStringLiteral("usage: lumora-lab order package SAVED.zqs --app-dir DIR --customer C.json --out PARENT "
                              "[--ziptype 0|1|2] [--name NAME] [--allow-missing]");
        QTest::newRow("help command") << QStringList { QStringLiteral("help"), QStringLiteral("code"), QStringLiteral("check") }
                                      << 0 << QStringLiteral("usage: lumora-lab code check TEXT [--kind coupon|credit]");
        QTest::newRow("group --help") << QStringList { QStringLiteral("order"), QStringLiteral("--help") } << 0
                                      << QStringLiteral("usage: lumora-lab order COMMAND [ARGUMENTS]");
        QTest::newRow("disc help") << QStringList { QStringLiteral("disc"), QStringLiteral("iso"), QStringLiteral("-h") } << 0
                                   << QStringLiteral("usage: lumora-lab disc iso -o FILE.iso FOLDER ID [...]");
        // From here on the command lines are wrong. The prefix of a message shows how far the
        // arguments were understood: "lumora-lab:", then "lumora-lab order:", then "lumora-lab
        // order package:".
        QTest::newRow("unknown command") << QStringList { QStringLiteral("frob") } << 2
                                         << QStringLiteral("lumora-lab: unknown command \"frob\" (lumora-lab --help lists the commands)");
        // The message lists the sub-commands of the group, so adding one to "order" changes this
        // expectation.
        QTest::newRow("unknown sub-command")
            << QStringList { QStringLiteral("order"), QStringLiteral("frob") } << 2
            << QStringLiteral("lumora-lab order: unknown command \"frob\" (dump, verify, extract, price, package, upload)");
        QTest::newRow("missing sub-command") << QStringList { QStringLiteral("code") } << 2
                                             << QStringLiteral("lumora-lab code: missing command (check, coupon, credit)");
        // --customer and --out are missing as well, but the first missing option alone is
        // reported. The code is 2 and not 1, so the options are checked before a.zqs is looked
        // for.
        QTest::newRow("missing option")
            << QStringList { QStringLiteral("order"), QStringLiteral("package"), QStringLiteral("a.zqs") } << 2
            << QStringLiteral("lumora-lab order package: missing --app-dir DIR (lumora-lab order package --help tells more)");
        QTest::newRow("option without value")
            << QStringList { QStringLiteral("pricelist"), QStringLiteral("dump"), QStringLiteral("--designs") } << 2
            << QStringLiteral("lumora-lab pricelist dump: --designs needs a value (lumora-lab pricelist dump --help tells more)");
        QTest::newRow("unknown option")
            << QStringList { QStringLiteral("order"), QStringLiteral("verify"), QStringLiteral("--fast"), QStringLiteral("x") } << 2
            << QStringLiteral("lumora-lab order verify: unknown option --fast (lumora-lab order verify --help tells more)");
        QTest::newRow("missing operand") << QStringList { QStringLiteral("lang"), QStringLiteral("check") } << 2
                                         << QStringLiteral("lumora-lab lang check: missing FILE (lumora-lab lang check --help tells more)");
        // One operand is allowed, so "a" is accepted and the message names "b".
        QTest::newRow("surplus operand")
            << QStringList { QStringLiteral("design"), QStringLiteral("dump"), QStringLiteral("a"), QStringLiteral("b") } << 2
            << QStringLiteral("lumora-lab design dump: unexpected argument b (lumora-lab design dump --help tells more)");
        // The other required options are present, which leaves the value 3, just past the range 0
        // to 2, as the reason for the refusal.
        QTest::newRow("ziptype in words")
            << QStringList { QStringLiteral("order"), QStringLiteral("package"), QStringLiteral("a.zqs"), QStringLiteral("--app-dir"),
                   QStringLiteral("d"), QStringLiteral("--customer"), QStringLiteral("c"), QStringLiteral("--out"), QStringLiteral("o"),
                   QStringLiteral("--ziptype"), QStringLiteral("3") }
            << 2
            << QStringLiteral("lumora-lab order package: --ziptype is 0 (always compress), 1 (never) or 2 (automatic), not \"3\"");
        // From here the exit code is 1 where the command line is in order but the command cannot
        // succeed.
        QTest::newRow("price list missing") << QStringList { QStringLiteral("pricelist"), QStringLiteral("dump"), QStringLiteral("%d") }
                                            << 1 << QStringLiteral("%d: no such file");
        // The program folder is the real demo, so the saved order is the one thing missing.
        QTest::newRow("saved order missing")
            << QStringList { QStringLiteral("order"), QStringLiteral("price"), QStringLiteral("%d"), QStringLiteral("--app-dir"),
                   QStringLiteral(LUMORA_BINARY_DIR "/demo") }
            << 1 << QStringLiteral("%d: no such file");
        // A negative verdict is still an answer: exit code 1, but JSON on standard output. The
        // leading brace tells commandLine to read that stream. Without --kind the code is checked
        // as a coupon.
        QTest::newRow("code check word") << QStringList { QStringLiteral("code"), QStringLiteral("check"), QStringLiteral("ABC") }
                                         << 1 << QStringLiteral("{\"kind\":\"coupon\",\"result\":1,\"result_word\":\"wrong_length\"}");
        // The date is well formed and only its value is unacceptable, hence 1 and a message
        // without the command prefix. The next row lacks a limit altogether, which is a usage
        // error.
        QTest::newRow("coupon already expired")
            << QStringList { QStringLiteral("code"), QStringLiteral("coupon"), QStringLiteral("--percent"), QStringLiteral("5"),
                   QStringLiteral("--expiry"), yesterday }
            << 1 << QStringLiteral("the expiry %1 is already past").arg(yesterday);
        QTest::newRow("coupon needs a limit")
            << QStringList { QStringLiteral("code"), QStringLiteral("coupon"), QStringLiteral("--amount"), QStringLiteral("500") } << 2
            << QStringLiteral("lumora-lab code coupon: give either --expiry YYYY-MM-DD or --uses N");
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, firstLine);
        // Nothing creates this file, so the path is missing for sure. It replaces "%d" in both the
        // arguments and the expected line; rows without "%d" stay as they are.
        const QString missing = m_dir.filePath(QStringLiteral("missing.zq3"));
        args.replaceInStrings(QStringLiteral("%d"), missing);
        firstLine.replace(QStringLiteral("%d"), missing);

        const TestSupport::LabResult result = TestSupport::runLab(args);

        QCOMPARE(result.exitCode, exitCode);
        // The condition before the question mark is taken as a whole: success or an expected JSON
        // answer reads standard output, anything else standard error. "frob" with code 2 is looked
        // up in the errors, "code check ABC" with code 1 in the output.
        const QByteArray shown = exitCode == 0 || firstLine.startsWith(QLatin1Char('{')) ? result.out : result.err;
        // Empty output gives an empty line, which fails the comparison below.
        QString line = QString::fromUtf8(shown).section(QLatin1Char('\n'), 0, 0);
        // A JSON answer is compared whole, not by its first line. simplified() turns line breaks
        // and runs of blanks into single spaces, which are then removed, so { "kind": "coupon" }
        // becomes {"kind":"coupon"}. Spaces inside values vanish too, so an expected JSON text
        // must contain none.
        if (firstLine.startsWith(QLatin1Char('{')))
            line = QString::fromUtf8(shown).simplified().remove(QLatin1Char(' '));
        QCOMPARE(line, firstLine);
        // Help goes to standard output only; errors never mention Qt's
        // session notices.
        if (exitCode == 0)
            QVERIFY2(result.err.isEmpty(), result.err.constData());
        QVERIFY2(!result.err.contains("QStandardPaths"), result.err.constData());
    }

private:
    // Serves only as the place of the missing path, so no file called missing.zq3 may be put
    // there.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(tst_LabUsage)
#include "tst_LabUsage.moc"
