/*
 * Checks what happens when an ordered picture's file is looked for again: it passes, it fails with
 * an error number and a path, or the user is asked to insert the medium. Before each test function
 * init() builds a fresh folder with one JPEG and registers it, so the picture remembers the volume
 * it came from. eject() and insert() then change what lies behind the same path, and must be used
 * in that order. A deleted file and a missing medium are told apart by the volume found at the
 * path.
 */
#include "order/PictureCheck.h"
#include "order/Pictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// The removable medium is played by a folder that is swapped for a link to
// another file system (tmpfs) while "ejected".
class tst_PictureCheck : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_disk;
    // It must lie on another file system than m_disk, or the swapped folder would look like the
    // same medium.
    QTemporaryDir m_otherVolume { QStringLiteral("/dev/shm/lumora-XXXXXX") };
    Pictures m_pictures;
    Picture* m_picture = nullptr;

    QString media() const { return m_disk.filePath(QStringLiteral("media")); }
    QString parked() const { return m_disk.filePath(QStringLiteral("parked")); }
    void eject()
    {
        // The real folder has to move away first, since the link takes over its name.
        QVERIFY(QDir().rename(media(), parked()));
        QVERIFY(QFile::link(m_otherVolume.path(), media()));
    }
    void insert()
    {
        // Removing a link leaves its target alone, and it frees the name for the rename.
        QVERIFY(QFile::remove(media()));
        QVERIFY(QDir().rename(parked(), media()));
    }

private Q_SLOTS:
    void init()
    {
        // The link has to go before the recursive removal, which would otherwise work through it
        // and empty the other volume's folder. On a real folder this call simply fails.
        QFile::remove(media()); // a link left by a failed test
        QDir(media()).removeRecursively();
        QDir(parked()).removeRecursively();
        QVERIFY(QDir().mkpath(media()));
        const QString path = media() + QStringLiteral("/kép.jpg");
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path, "JPG"));
        // Clearing the list ends the picture of the test before, so m_picture is set again at
        // once.
        m_pictures.clear();
        m_picture = m_pictures.add(path);
        QVERIFY(m_picture);
    }

    void presentFilePasses()
    {
        qint32 error = 0;
        QString missing;
        QCOMPARE(PictureCheck::run(*m_picture, 0, {}, error, missing), PictureCheck::Result::Passed);
        QCOMPARE(error, 0);
    }

    void deletedFileFailsWithItsPath()
    {
        QVERIFY(QFile::remove(m_picture->fileName()));
        qint32 error = 0;
        QString missing;
        int asked = 0;
        // The request would answer 1, the value for OK, if it were called. The count staying 0
        // shows that a file missing from a present medium is no reason to ask.
        const auto request = [&asked](int) { return ++asked; };
        QCOMPARE(PictureCheck::run(*m_picture, 0, request, error, missing), PictureCheck::Result::Failed);
        QCOMPARE(error, 1003);
        QCOMPARE(missing, m_picture->fileName());
        QCOMPARE(asked, 0);
    }

    void missingMediumIsAskedFor_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("error");
        // An answer of 1 stands for OK and 2 for cancel. With {1, 1} the first OK comes while the
        // medium is still out, so it is asked for again; the second one inserts it and the check
        // ends with error 0.
        QTest::newRow("OK twice, then inserted") << QList<int> { 1, 1 } << 2 << 0;
        QTest::newRow("cancel") << QList<int> { 2 } << 1 << 1004;
        QTest::newRow("OK, then cancel") << QList<int> { 1, 2 } << 2 << 1004;
    }

    void missingMediumIsAskedFor()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, asked);
        QFETCH(int, error);
        eject();
        int calls = 0;
        int askedIndex = -1;
        const auto request = [&](int index) {
            askedIndex = index;
            // Being asked more often than the row has answers runs past the list and stops the
            // test.
            const int answer = answers.at(calls++);
            // The medium comes back with the last answer, unless that is a cancel.
            if (calls == answers.size() && answer != 2)
                insert();
            return answer;
        };
        qint32 lastError = 0;
        QString missing;
        PictureCheck::Result result;
        // One run does not wait for the medium; the caller repeats it for as long as it says
        // AskAgain.
        while ((result = PictureCheck::run(*m_picture, 7, request, lastError, missing))
               == PictureCheck::Result::AskAgain) {
        }
        QCOMPARE(calls, asked);
        // The index handed to run() reaches the request unchanged, so the prompt can name the
        // right picture.
        QCOMPARE(askedIndex, 7);
        QCOMPARE(lastError, error);
        QCOMPARE(result, error == 0 ? PictureCheck::Result::Passed : PictureCheck::Result::Failed);
        // After a cancel the medium is still out and is put back here.
        if (error != 0)
            insert();
    }

    void missingMediumWithoutPromptFails()
    {
        eject();
        qint32 error = 0;
        QString missing;
        // With no request to call, a missing medium ends like a deleted file, with 1003 and not
        // the 1004 of a cancel.
        QCOMPARE(PictureCheck::run(*m_picture, 0, {}, error, missing), PictureCheck::Result::Failed);
        QCOMPARE(error, 1003);
        insert();
    }
};

QTEST_GUILESS_MAIN(tst_PictureCheck)
#include "tst_PictureCheck.moc"
