/*
 * Checks that DiskSpace answers for existing folders and for ones still to be created, and that
 * hasFreeSpace lets a question without an answer pass.
 */
#include "platform/DiskSpace.h"

#include <QTemporaryDir>
#include <QTest>
#include <limits>

class tst_DiskSpace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersForExistingAndFutureFolders()
    {
        QTemporaryDir dir;
        const auto free = DiskSpace::bytesFree(dir.path());
        QVERIFY(free.has_value());
        QVERIFY(*free > 0);
        const auto available = DiskSpace::bytesAvailable(dir.path());
        QVERIFY(available.has_value());
        QVERIFY(*available <= *free);
        QVERIFY(DiskSpace::bytesFree(dir.filePath(QStringLiteral("not/yet/there"))).has_value());
    }

    void checkComparesWithFreeBytes()
    {
        QTemporaryDir dir;
        QVERIFY(DiskSpace::hasFreeSpace(dir.path(), 0));
        QVERIFY(!DiskSpace::hasFreeSpace(dir.path(), std::numeric_limits<qint64>::max()));
    }

    void unanswerableQuestionPasses()
    {
        // An empty path gives no value, and hasFreeSpace then agrees even to the largest qint64,
        // which it refuses for a real folder in the test above.
        QVERIFY(!DiskSpace::bytesFree(QString()).has_value());
        QVERIFY(DiskSpace::hasFreeSpace(QString(), std::numeric_limits<qint64>::max()));
    }
};

QTEST_GUILESS_MAIN(tst_DiskSpace)
#include "tst_DiskSpace.moc"
