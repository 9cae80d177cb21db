/*
 * Checks the lab tool's disc commands, which report on a drive, write orders to it and save them
 * as an ISO image. No burner is needed, because a drive named stdio: plus a path uses an ordinary
 * file as the disc. DiscOrderFixture makes the order folders, the tool writes them, and
 * DiscReadBack extracts the result so that names and bytes can be compared with the source. Each
 * test has its own temporary folder, so none depends on files left by another.
 */
#include "DamagedOrderFolder.h"
#include "DiscOrderFixture.h"
#include "DiscReadBack.h"
#include "TestSupport.h"
#include "TmpfsMount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using TestSupport::runLab;

namespace {
const QString First = QStringLiteral("ABC-DEFG-HJK");
const QString Second = QStringLiteral("MNP-QRST-VWX");
}

class tst_LabDisc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statusOfAnEmulatedCd()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cd")));
        // The free space reported for a stdio: drive follows the file system that holds it, so a
        // mount of exact size gives exact numbers. The mount point must exist first, and cd is
        // declared after dir so that it is destroyed before the folder is deleted.
        TmpfsMount cd(dir.filePath(QStringLiteral("cd")), 737280000);
        if (!cd.isMounted())
            QSKIP("mounting a tmpfs needs root");
        const QString drive = QStringLiteral("stdio:") + cd.folder() + QStringLiteral("/disc.iso");
        const TestSupport::LabResult result = runLab({ QStringLiteral("disc"), QStringLiteral("status"), QStringLiteral("--drive"), drive });
        QCOMPARE(result.exitCode, 0);
        const QJsonObject status = QJsonDocument::fromJson(result.out).object();
        QCOMPARE(status.value(QStringLiteral("drive")).toString(), drive);
        QCOMPARE(status.value(QStringLiteral("present")).toBool(), true);
        QCOMPARE(status.value(QStringLiteral("blank")).toBool(), true);
        QCOMPARE(status.value(QStringLiteral("writable")).toBool(), true);
        QCOMPARE(status.value(QStringLiteral("rewritable")).toBool(), false);
        QCOMPARE(status.value(QStringLiteral("next_writable_address")).toInteger(), 0);
        // A block is 2048 bytes, so 737280000 / 2048 = 360000 blocks, which at 75 blocks a second
        // is an 80-minute CD. The disc is blank, so free space and capacity are equal.
        QCOMPARE(status.value(QStringLiteral("free_blocks")).toInteger(), 360000);
        QCOMPARE(status.value(QStringLiteral("free_bytes")).toInteger(), 737280000);
        QCOMPARE(status.value(QStringLiteral("capacity_bytes")).toInteger(), 737280000);
    }

    void writeAndImageHoldTheSameTree()
    {
        QTemporaryDir dir;
        const QString first = DiscOrderFixture::make(dir.path(), First, 100000);
        const QString second = DiscOrderFixture::make(dir.path(), Second, 30000);
        const QString disc = dir.filePath(QStringLiteral("disc.iso"));
        // Orders are given as pairs of folder and ID after the options, and the report must list
        // the IDs in the order of the pairs.
        const TestSupport::LabResult written = runLab({ QStringLiteral("disc"), QStringLiteral("write"), QStringLiteral("--drive"),
                                                        QStringLiteral("stdio:") + disc, QStringLiteral("--verify"), first, First, second, Second });
        QVERIFY2(written.exitCode == 0, written.err.constData());
        const QJsonObject report = QJsonDocument::fromJson(written.out).object();
        QCOMPARE(report.value(QStringLiteral("orders")).toArray(), QJsonArray({ First, Second }));
        QCOMPARE(report.value(QStringLiteral("verified")).toBool(), true);

        const QString image = dir.filePath(QStringLiteral("orders.iso"));
        const TestSupport::LabResult saved
            = runLab({ QStringLiteral("disc"), QStringLiteral("iso"), QStringLiteral("-o"), image, first, First, second, Second });
        QVERIFY2(saved.exitCode == 0, saved.err.constData());
        QCOMPARE(QJsonDocument::fromJson(saved.out).object().value(QStringLiteral("image_bytes")).toInteger(), QFileInfo(image).size());

        const QStringList expected = DiscOrderFixture::discFiles({ First, Second });
        QCOMPARE(DiscReadBack::extract(disc, dir.filePath(QStringLiteral("from-disc")), true), expected);
        QCOMPARE(DiscReadBack::extract(image, dir.filePath(QStringLiteral("from-image")), true), expected);
        // The lists of names already match, so this compares contents. The two outputs are
        // compared by file and not as whole images, which leaves room for differences in the image
        // layout.
        for (const QString& file : expected)
            QVERIFY(DiscReadBack::sameBytes(dir.filePath(QStringLiteral("from-disc/") + file), dir.filePath(QStringLiteral("from-image/") + file)));
    }

    // A stdio: file is an overwriteable medium: a second write grows the
    // image in place and keeps the first order; status tells what is on it.
    void secondWriteKeepsTheFirstOrder()
    {
        QTemporaryDir dir;
        const QString first = DiscOrderFixture::make(dir.path(), First, 3000);
        const QString second = DiscOrderFixture::make(dir.path(), Second, 200000);
        const QString drive = QStringLiteral("stdio:") + dir.filePath(QStringLiteral("disc.iso"));
        const QStringList status { QStringLiteral("disc"), QStringLiteral("status"), QStringLiteral("--drive"), drive };
        const auto write = [&drive](const QString& folder, const QString& id) {
            return runLab({ QStringLiteral("disc"), QStringLiteral("write"), QStringLiteral("--drive"), drive,
                            QStringLiteral("--verify"), folder, id });
        };

        TestSupport::LabResult result = write(first, First);
        QVERIFY2(result.exitCode == 0, result.err.constData());
        result = runLab(status);
        QJsonObject medium = QJsonDocument::fromJson(result.out).object();
        // The same command called an untouched drive blank, with a next writable address of 0.
        // After one write the disc must be appendable and the address above 0, or the next write
        // would have no place to go on from.
        QCOMPARE(medium.value(QStringLiteral("state")).toString(), QStringLiteral("appendable"));
        QCOMPARE(medium.value(QStringLiteral("blank")).toBool(), false);
        QCOMPARE(medium.value(QStringLiteral("orders")).toArray(), QJsonArray({ First }));
        QVERIFY(medium.value(QStringLiteral("next_writable_address")).toInteger() > 0);

        result = write(second, Second);
        QVERIFY2(result.exitCode == 0, result.err.constData());
        medium = QJsonDocument::fromJson(runLab(status).out).object();
        QCOMPARE(medium.value(QStringLiteral("orders")).toArray(), QJsonArray({ First, Second }));

        const QString out = dir.filePath(QStringLiteral("read"));
        // Cuts off the six characters of "stdio:" to get the plain path of the image file.
        const QStringList files = DiscReadBack::extract(drive.mid(6), out, true);
        QCOMPARE(files, DiscOrderFixture::discFiles({ First, Second }));
        for (const QString& file : files)
            QVERIFY2(DiscReadBack::sameBytes(dir.filePath(file), QDir(out).filePath(file)), qPrintable(file));
        QCOMPARE(DiscReadBack::extract(drive.mid(6), dir.filePath(QStringLiteral("rock")), false), files);
    }

    void failuresExitNonZero_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        // Exit code 2 stands for a wrong command line and 1 for a command that was understood but
        // could not be carried out.
        QTest::newRow("no drive") << QStringList({ QStringLiteral("status") }) << 2 << QStringLiteral("missing --drive DRIVE");
        QTest::newRow("folder without id") << QStringList({ QStringLiteral("write"), QStringLiteral("--drive"), QStringLiteral("stdio:/dev/null"), QStringLiteral("x") })
                                           << 2 << QStringLiteral("missing ID after x");
        QTest::newRow("unknown command") << QStringList({ QStringLiteral("burn") }) << 2 << QStringLiteral("unknown command \"burn\"");
        // The expected text is a null string, which any message contains, so this row asks for
        // exit code 1 and some error without fixing the wording.
        QTest::newRow("drive in a missing folder")
            << QStringList({ QStringLiteral("status"), QStringLiteral("--drive"), QStringLiteral("stdio:/nonexistent-folder/x.iso") }) << 1 << QString();
        // The ID is present, so the pair is complete and the command line is valid. The failure
        // comes from the absent folder, hence exit code 1 and not 2.
        QTest::newRow("missing order file") << QStringList({ QStringLiteral("iso"), QStringLiteral("-o"), QStringLiteral("@/x.iso"), QStringLiteral("@/nothing"), First })
                                            << 1 << QStringLiteral("missing");
    }

    void failuresExitNonZero()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // The temporary folder does not exist yet when the rows are built, so they write @ for it
        // and the real path is filled in here.
        arguments.replaceInStrings(QStringLiteral("@"), dir.path());
        const TestSupport::LabResult result = runLab(QStringList { QStringLiteral("disc") } + arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(result.out.isEmpty());
        QVERIFY(!result.err.isEmpty());
        QVERIFY2(QString::fromUtf8(result.err).contains(error), result.err.constData());
        // A failed iso must not leave a partial image under the target name, where it could be
        // taken for a finished one.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.iso"))));
    }

    // Saving the image replaces its target: a pipe stays a pipe.
    void isoRefusesATargetThatIsNoRegularFile()
    {
        QTemporaryDir dir;
        const QString order = DiscOrderFixture::make(dir.path(), First, 5000);
        const QString target = dir.filePath(QStringLiteral("x.iso"));
        // Nothing reads from this pipe, so a tool that simply opened it for writing would block,
        // and one that renamed a finished file over it would destroy it.
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        const TestSupport::LabResult result = runLab({ QStringLiteral("disc"), QStringLiteral("iso"), QStringLiteral("-o"), target, order, First });
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("not a regular file"), result.err.constData());
        struct stat info {};
        // lstat looks at the entry itself and does not follow links, so a pipe that had been
        // swapped for a file or a link would be noticed.
        QCOMPARE(lstat(QFile::encodeName(target).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    // A folder that "order verify" refuses never reaches a disc or an image;
    // the error names it and nothing is written, not even the sound order.
    void damagedOrdersAreNotWritten_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("damage");
        // Two commands by two kinds of damage make four rows, because iso and write must both
        // refuse before they produce output.
        for (const char* command : { "iso", "write" })
            for (const char* damage : { "md5", "truncated" })
                QTest::addRow("%s %s", command, damage) << QString::fromLatin1(command) << QString::fromLatin1(damage);
    }

    void damagedOrdersAreNotWritten()
    {
        QFETCH(QString, command);
        QFETCH(QString, damage);
        QTemporaryDir dir;
        const QString sound = DiscOrderFixture::make(dir.path(), First, 5000);
        const QString damaged = DiscOrderFixture::make(dir.path(), Second, 20000);
        QVERIFY(DamagedOrderFolder::damage(damaged, damage));
        const QString image = dir.filePath(QStringLiteral("x.iso"));
        // The two commands name their target differently, but both end in the same x.iso, so one
        // set of checks serves for both.
        const QStringList target = command == u"iso" ? QStringList { QStringLiteral("-o"), image }
                                                     : QStringList { QStringLiteral("--drive"), QStringLiteral("stdio:") + image };
        // The sound order comes first on purpose: a tool that checked each folder just before
        // writing it would already have written that one when it met the damaged one.
        const TestSupport::LabResult result
            = runLab(QStringList { QStringLiteral("disc"), command } + target + QStringList { sound, First, damaged, Second });
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(QString::fromUtf8(result.err).contains(damaged + QStringLiteral(" is damaged")), result.err.constData());
        // The size is 0 for a file that does not exist as well as for an empty one, so a drive
        // file that was merely created passes, but a single written byte does not.
        QCOMPARE(QFileInfo(image).size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_LabDisc)
#include "tst_LabDisc.moc"
