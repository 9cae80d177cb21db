// SIGKILL of `lumora-lab order package` at random moments of a run, right
// after each file of its order folder appears and right after orders.list
// changes. Whenever the run dies, orders.list reads as before or as before
// plus the run's folder, every folder it lists is a complete valid order, a
// folder it does not list is incomplete (or complete only because the run
// died between its last file and the list write), nothing a later read could
// take for the list stays beside it, and a later run still succeeds and is
// listed.
#include "LabOrderFixture.h"
#include "TestSupport.h"
#include "order/OrderList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <array>

namespace {
// In the order the run writes them; orders.list is written after the last.
const QStringList OrderFiles = {QStringLiteral("pictures.data"), QStringLiteral("orders.data"),
                                QStringLiteral("customer.data"), QStringLiteral("megrendeles.html")};
constexpr int RandomKills = 20;
// Two pictures of this size that do not compress make one run last long
// enough for random kills to land inside each of its steps.
constexpr qint64 PictureSize = 6 * 1024 * 1024;

// Where a run was when it ended.
enum class Outcome { NoFolder, Incomplete, CompleteUnlisted, Listed, Finished, Count };
const std::array<const char*, static_cast<int>(Outcome::Count)> OutcomeNames = {
    "killed before its folder", "killed with an incomplete folder", "killed with a complete unlisted folder",
    "killed after listing", "finished before the kill"};

// What the run is judged against.
struct Snapshot {
    QStringList listed;
    QSet<QString> folders;
};

bool verifies(const QString& folder)
{
    return TestSupport::runLab({QStringLiteral("order"), QStringLiteral("verify"), folder}).exitCode == 0;
}

// Every file of the run there and `order verify` content.
bool isComplete(const QString& folder)
{
    for (const QString& file : OrderFiles)
        if (!QFileInfo::exists(QDir(folder).filePath(file)))
            return false;
    return verifies(folder);
}
}

class tst_LabPackagingKills : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_fixture.make(m_dir.path()));
        for (const QString& picture : m_fixture.pictures)
            QVERIFY(TestSupport::padWithNoise(picture, PictureSize));
        m_out = m_dir.filePath(QStringLiteral("out"));
        const QString problem = runWhole(&m_duration);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        qInfo("one uninterrupted run: %lld ms", m_duration);
    }

    void killAfterFile_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& file : OrderFiles)
            QTest::newRow(qPrintable(file)) << file;
        QTest::newRow("orders.list") << QStringLiteral("orders.list");
    }

    // The run is killed as soon as `file` shows in its folder, or for
    // orders.list as soon as the list reads differently (polled without
    // pause); a fast step may already be followed by the next one.
    // pictures.data is streamed in place, so it shows when its step begins.
    void killAfterFile()
    {
        QFETCH(QString, file);
        const Snapshot before = snapshot();
        QProcess lab;
        lab.start(QStringLiteral(LUMORA_LAB), m_fixture.packageArguments(m_out));
        const auto shown = [&] {
            if (file == QStringLiteral("orders.list"))
                return packedLines() != before.listed;
            const QStringList folders = newFolders(before);
            return !folders.isEmpty() && QFileInfo::exists(QDir(folders.first()).filePath(file));
        };
        while (lab.state() != QProcess::NotRunning && !shown())
            lab.waitForFinished(0);
        Outcome outcome = Outcome::Count;
        const QString problem = end(lab, before, outcome);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QStringList folders = newFolders(before);
        const QStringList files = folders.isEmpty() ? QStringList() : QDir(folders.first()).entryList(QDir::Files);
        qInfo("%s: %s", OutcomeNames.at(static_cast<int>(outcome)), qPrintable(files.join(QLatin1Char(' '))));
    }

    // Kills at random moments over the length of one uninterrupted run.
    // LUMORA_KILL_SEED repeats the delays of a failed run.
    void killAtRandomMoments()
    {
        bool seeded = false;
        const quint32 given = qEnvironmentVariable("LUMORA_KILL_SEED").toUInt(&seeded);
        const quint32 seed = seeded ? given : QRandomGenerator::system()->generate();
        QRandomGenerator random(seed);
        std::array<int, static_cast<int>(Outcome::Count)> counts {};
        for (int kill = 1; kill <= RandomKills; ++kill) {
            const Snapshot before = snapshot();
            const int delay = static_cast<int>(random.bounded(m_duration));
            QProcess lab;
            lab.start(QStringLiteral(LUMORA_LAB), m_fixture.packageArguments(m_out));
            lab.waitForFinished(delay);
            Outcome outcome = Outcome::Count;
            const QString problem = end(lab, before, outcome);
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("kill %1 at %2 ms (seed %3): %4")
                                                       .arg(kill).arg(delay).arg(seed).arg(problem)));
            ++counts.at(static_cast<int>(outcome));
        }
        for (int outcome = 0; outcome < static_cast<int>(Outcome::Count); ++outcome)
            qInfo("%d %s", counts.at(outcome), OutcomeNames.at(outcome));
    }

    // Declared last so that it runs after every kill.
    void laterRunSucceeds()
    {
        const QString problem = runWhole();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

private:
    QString dataFolder() const { return QFileInfo(m_fixture.orderList).absolutePath(); }

    QStringList packedLines() const
    {
        QStringList lines;
        for (const OrderList::Entry& entry : OrderList(m_fixture.orderList).entries(OrderList::Packed))
            lines << entry.key + QLatin1Char('=') + entry.title;
        return lines;
    }

    Snapshot snapshot() const
    {
        const QStringList names = QDir(m_out).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return {packedLines(), QSet<QString>(names.cbegin(), names.cend())};
    }

    QStringList newFolders(const Snapshot& before) const
    {
        QStringList folders;
        for (const QString& name : QDir(m_out).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!before.folders.contains(name))
                folders << QDir::cleanPath(QDir(m_out).absoluteFilePath(name));
        return folders;
    }

    // An uninterrupted run: empty when it succeeded and its folder is
    // listed. `duration` receives the milliseconds from its start to its end.
    QString runWhole(qint64* duration = nullptr)
    {
        const Snapshot before = snapshot();
        QElapsedTimer timer;
        timer.start();
        QProcess lab;
        lab.start(QStringLiteral(LUMORA_LAB), m_fixture.packageArguments(m_out));
        if (!lab.waitForFinished(60000))
            return QStringLiteral("the run did not end");
        if (duration)
            *duration = timer.elapsed();
        Outcome outcome = Outcome::Count;
        const QString problem = end(lab, before, outcome);
        return problem.isEmpty() && outcome != Outcome::Finished ? QStringLiteral("the run did not finish") : problem;
    }

    // Kills the run unless it has ended, then judges what it left; empty
    // when all is well. After a SIGKILL nothing changes any more, so what is
    // on disk now is what was there at the moment of the kill.
    QString end(QProcess& lab, const Snapshot& before, Outcome& outcome) const
    {
        if (lab.state() != QProcess::NotRunning)
            lab.kill();
        lab.waitForFinished(60000);
        const bool killed = lab.exitStatus() == QProcess::CrashExit;
        if (!killed && lab.exitCode() != 0)
            return QStringLiteral("the run failed: ") + QString::fromUtf8(lab.readAllStandardError());
        const QString listProblem = orderListProblem(before);
        if (!listProblem.isEmpty())
            return listProblem;
        const QStringList folders = newFolders(before);
        if (folders.size() > 1)
            return QStringLiteral("one run made the folders ") + folders.join(QLatin1Char(' '));
        const QString folder = folders.value(0);
        if (folder.isEmpty()) {
            outcome = Outcome::NoFolder;
            return killed ? QString() : QStringLiteral("a finished run left no folder");
        }
        if (packedLines().size() > before.listed.size()) {
            outcome = killed ? Outcome::Listed : Outcome::Finished;
            return {};
        }
        if (!killed)
            return QStringLiteral("a finished run did not list ") + folder;
        outcome = isComplete(folder) ? Outcome::CompleteUnlisted : Outcome::Incomplete;
        return {};
    }

    // orders.list holds what it held before, or that and the new folder
    // titled with its id; every folder it lists is complete. Beside it may
    // stay only a temporary file of the writer's own naming, which a kill
    // between its link and its rename leaves and no reader ever opens.
    QString orderListProblem(const Snapshot& before) const
    {
        const QStringList listed = packedLines();
        const QStringList folders = newFolders(before);
        QStringList grown = before.listed;
        if (folders.size() == 1)
            grown << folders.first() + QLatin1Char('=') + QFileInfo(folders.first()).fileName();
        if (listed != before.listed && listed != grown)
            return QStringLiteral("orders.list lists %1 after listing %2")
                .arg(listed.join(QLatin1Char(' ')), before.listed.join(QLatin1Char(' ')));
        for (const QString& line : listed)
            if (!isComplete(line.section(QLatin1Char('='), 0, -2)))
                return QStringLiteral("a listed folder is not complete: ") + line;
        static const QRegularExpression expected(QStringLiteral("^orders\\.list(\\.[A-Za-z0-9]{6})?$"));
        for (const QString& file : QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (!expected.match(file).hasMatch())
                return QStringLiteral("the data folder holds ") + file;
        return {};
    }

    QTemporaryDir m_dir;
    LabOrderFixture m_fixture;
    QString m_out;
    qint64 m_duration = 0;
};

QTEST_GUILESS_MAIN(tst_LabPackagingKills)
#include "tst_LabPackagingKills.moc"
