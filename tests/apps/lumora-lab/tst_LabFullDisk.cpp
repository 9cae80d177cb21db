// Packaging onto a real, nearly full file system: a tmpfs mounted in a
// private user and mount namespace, filled to leave a chosen number of bytes.
// Whatever the free space, a run either succeeds with a complete, listed
// order folder or fails naming the file, leaving no folder and no list entry.
#include "LabOrderFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {
constexpr qint64 PageSize = 4096;
constexpr qint64 VolumeSize = 2 * 1024 * 1024;

// Mounts the tmpfs, leaves `free` bytes, runs lumora-lab with the
// arguments that follow, then reports its exit code and, for every order
// folder left, the folder, the verdict of `order verify` and its files.
const char* const Script = R"sh(
mnt=$1; fill=$2; lab=$3; shift 3
mount -t tmpfs -o size=$VOLUME tmpfs "$mnt" || exit 97
if [ "$fill" -gt 0 ]; then head -c "$fill" /dev/zero > "$mnt/filler" || exit 98; fi
"$lab" "$@" 2> "$mnt/../stderr" > /dev/null
echo "exit=$?"
for dir in "$mnt"/out/*/; do
  [ -d "$dir" ] || continue
  "$lab" order verify "$dir" > /dev/null 2>&1
  echo "verify=$?"
  for file in "$dir"*; do echo "file=$(basename "$file") $(stat -c %s "$file")"; done
  tail -c 16 "$dir/megrendeles.html" | grep -q '</html>' && echo "summary=whole"
done
exit 0
)sh";

struct Run {
    int exitCode = -1;
    QStringList verdicts;
    int wholeSummaries = 0;
    QMap<QString, qint64> files;
    QString err;
};
}

class tst_LabFullDisk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_fixture.make(m_dir.path()));
        // Pictures that do not compress and just fill whole pages: the free
        // space check before the run lets through what they take, and then
        // pictures.data needs a page more.
        for (const QString& picture : m_fixture.pictures)
            QVERIFY(TestSupport::padWithNoise(picture, 2 * PageSize - 16));
        if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty() || !run(VolumeSize, {}).has_value())
            QSKIP("this machine refuses a private tmpfs mount");
    }

    void everyFreeSpacePoint_data()
    {
        QTest::addColumn<QString>("zipType");
        // Files whose writing fails at some free-space point.
        QTest::addColumn<QStringList>("filling");
        QTest::newRow("compressed") << QStringLiteral("0")
                                    << QStringList{QStringLiteral("orders.data"), QStringLiteral("megrendeles.html")};
        QTest::newRow("stored") << QStringLiteral("1")
                                << QStringList{QStringLiteral("pictures.data"), QStringLiteral("orders.data"),
                                               QStringLiteral("megrendeles.html")};
    }

    // Every free-space point from none to a little more than the order needs,
    // in pages: the failures fail whole, the successes are whole.
    void everyFreeSpacePoint()
    {
        QFETCH(QString, zipType);
        QFETCH(QStringList, filling);
        const QStringList arguments = m_fixture.packageArguments(mountPoint() + QStringLiteral("/out"))
            + QStringList{QStringLiteral("--ziptype"), zipType};
        const std::optional<Run> roomy = run(VolumeSize, arguments);
        QVERIFY(roomy.has_value());
        QCOMPARE(roomy->exitCode, 0);
        QCOMPARE(roomy->verdicts, QStringList{QStringLiteral("0")});
        QCOMPARE(roomy->wholeSummaries, 1);
        qint64 pages = 0;
        for (const qint64 size : roomy->files)
            pages += (size + PageSize - 1) / PageSize;
        QVERIFY(pages > 3);

        int failures = 0;
        QStringList filled;
        static const QRegularExpression fullFile(QStringLiteral("not enough space on .*/([a-z]+\\.[a-z]+)\n"));
        for (qint64 free = 0; free <= (pages + 2) * PageSize; free += PageSize) {
            const QByteArray listBefore = TestSupport::readFile(m_fixture.orderList);
            const std::optional<Run> result = run(free, arguments);
            QVERIFY(result.has_value());
            const QByteArray listAfter = TestSupport::readFile(m_fixture.orderList);
            if (result->exitCode == 0) {
                QCOMPARE(result->verdicts, QStringList{QStringLiteral("0")});
                QCOMPARE(result->files.keys(), roomy->files.keys());
                QCOMPARE(result->files.value(QStringLiteral("pictures.data")),
                         roomy->files.value(QStringLiteral("pictures.data")));
                QCOMPARE(result->wholeSummaries, 1);
                QVERIFY2(listAfter.size() > listBefore.size(), qPrintable(QString::number(free)));
                continue;
            }
            ++failures;
            const QRegularExpressionMatch match = fullFile.match(result->err);
            if (match.hasMatch() && !filled.contains(match.captured(1)))
                filled << match.captured(1);
            QVERIFY2(result->verdicts.isEmpty(), qPrintable(QStringLiteral("folder left at %1 bytes free").arg(free)));
            QCOMPARE(listAfter, listBefore);
            QVERIFY2(result->err.contains(QStringLiteral("not enough space on ")),
                     qPrintable(QString::number(free) + QLatin1Char(' ') + result->err));
        }
        QVERIFY(failures >= pages);
        for (const QString& file : filling)
            QVERIFY2(filled.contains(file), qPrintable(file + QStringLiteral(" never filled the disk")));
    }

private:
    QString mountPoint() const { return m_dir.filePath(QStringLiteral("volume")); }

    // Runs lumora-lab on a fresh tmpfs with `free` bytes left; none when the
    // namespace or the mount is refused.
    std::optional<Run> run(qint64 free, const QStringList& labArguments)
    {
        QDir().mkpath(mountPoint());
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VOLUME"), QString::number(VolumeSize));
        shell.setProcessEnvironment(environment);
        shell.start(QStringLiteral("unshare"),
                    QStringList{QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                                QString::fromLatin1(Script), QStringLiteral("sh"), mountPoint(),
                                QString::number(VolumeSize - free), QStringLiteral(LUMORA_LAB)}
                        + labArguments);
        if (!shell.waitForFinished(60000) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
            return std::nullopt;
        Run result;
        for (const QString& line : QString::fromUtf8(shell.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("exit=")))
                result.exitCode = line.mid(5).toInt();
            else if (line.startsWith(QStringLiteral("verify=")))
                result.verdicts << line.mid(7);
            else if (line == QStringLiteral("summary=whole"))
                ++result.wholeSummaries;
            else if (line.startsWith(QStringLiteral("file=")))
                result.files.insert(line.mid(5).section(QLatin1Char(' '), 0, 0),
                                    line.section(QLatin1Char(' '), 1).toLongLong());
        }
        result.err = QString::fromUtf8(TestSupport::readFile(m_dir.filePath(QStringLiteral("stderr"))));
        return result;
    }

    QTemporaryDir m_dir;
    LabOrderFixture m_fixture;
};

QTEST_GUILESS_MAIN(tst_LabFullDisk)
#include "tst_LabFullDisk.moc"
