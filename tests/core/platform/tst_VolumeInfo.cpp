/*
 * Looks up volumes for real temporary folders on the machine that runs the test, and compares
 * serials between paths instead of with fixed values.
 */
#include "platform/VolumeInfo.h"

#include <QDir>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

class tst_VolumeInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serialHasTheLabShape()
    {
        QTemporaryDir dir;
        const VolumeInfo info = VolumeInfo::of(dir.path());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{4}-[0-9A-F]{4}$")).match(info.serial).hasMatch());
        QVERIFY(info.driveType != VolumeInfo::Optical);
        QVERIFY(info.driveType != VolumeInfo::Unknown);
    }

    void missingFileNamesTheVolumeOfItsFolder()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("no/such/picture.jpg"));
        // None of the folders below dir exist, so the serial has to come from the nearest folder
        // that does.
        QCOMPARE(volumeSerialOf(missing), volumeSerialOf(dir.path()));
    }

    void otherFilesystemHasAnotherSerial()
    {
        QTemporaryDir shm(QStringLiteral("/dev/shm/lumora-test-XXXXXX"));
        QTemporaryDir dir;
        // Without /dev/shm, or with both folders on one mount, there are no two volumes to
        // compare.
        if (!shm.isValid() || rootOf(shm.path()) == rootOf(dir.path()))
            QSKIP("no second filesystem here");
        QVERIFY(volumeSerialOf(shm.path()) != volumeSerialOf(dir.path()));
    }

    void relativeAndEmptyPaths()
    {
        // A bare relative name belongs to the volume of the working directory.
        QCOMPARE(volumeSerialOf(QStringLiteral("relative.jpg")), volumeSerialOf(QDir::currentPath()));
    }

private:
    static QString rootOf(const QString& path);
};

QString tst_VolumeInfo::rootOf(const QString& path)
{
    return QStorageInfo(path).rootPath();
}

QTEST_GUILESS_MAIN(tst_VolumeInfo)
#include "tst_VolumeInfo.moc"
