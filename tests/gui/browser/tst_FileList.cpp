/*
 * Checks how FileList turns masks, an entry type and a depth setting into an ordered list of
 * paths, over a small real folder tree. The tree is built once; each data row then configures a
 * fresh list, scans, and compares the result as paths relative to the root. Whole lists are
 * compared, so order and repeats matter as much as names.
 */
#include "browser/FileList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Scanning real folders by masks, types and depth.
class tst_FileList : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Splits on bare commas without trimming, so a space after a comma would become part of a
    // name.
    static QStringList names(const char* list) { return QString::fromLatin1(list).split(u','); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    void touch(const QString& name)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QStringList relative(const QStringList& paths) const
    {
        QStringList result;
        for (const QString& full : paths)
            result << QDir(m_dir.path()).relativeFilePath(full);
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(path(QStringLiteral("sub/deep"))));
        for (const char* name : {"b.JPG", "a.jpg", "noext", ".hidden.jpg", "c.txt", "sub/d.jpg", "sub/deep/e.jpg"})
            touch(QString::fromLatin1(name));
        // Links back to the root, giving the recursive scan a cycle to stop at.
        QVERIFY(QFile::link(m_dir.path(), path(QStringLiteral("sub/loop"))));
    }

    void scans_data()
    {
        QTest::addColumn<QStringList>("masks");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("expected");
        // The mask also takes "noext", which has no dot, and the hidden file; "sub" is missing
        // because only files are asked for.
        QTest::newRow("default masks, files") << QStringList {QStringLiteral("*.*")} << int(FileList::Files) << false
            << names(".hidden.jpg,a.jpg,b.JPG,c.txt,noext");
        QTest::newRow("empty masks mean all") << QStringList {} << int(FileList::Files) << false
            << names(".hidden.jpg,a.jpg,b.JPG,c.txt,noext");
        QTest::newRow("mask ignores case") << QStringList {QStringLiteral("*.jpg")} << int(FileList::Files) << false
            << names(".hidden.jpg,a.jpg,b.JPG");
        // Masks are applied in turn and repeats are kept: a* gives a.jpg, then *.jpg gives three
        // names including a.jpg again.
        QTest::newRow("two masks list twice") << QStringList {QStringLiteral("a*"), QStringLiteral("*.jpg")}
            << int(FileList::Files) << false << names("a.jpg,.hidden.jpg,a.jpg,b.JPG");
        QTest::newRow("folders only") << QStringList {QStringLiteral("*.*")} << int(FileList::Folders) << false
            << names("sub");
        // A folder's files come before its subfolders, and each subfolder is followed by its
        // contents. The link is listed but not entered, so nothing appears below sub/loop.
        QTest::newRow("recursive, depth first, no loop") << QStringList {QStringLiteral("*.*")}
            << int(FileList::Files | FileList::Folders) << true
            << names(".hidden.jpg,a.jpg,b.JPG,c.txt,noext,sub,sub/d.jpg,sub/deep,sub/deep/e.jpg,sub/loop");
    }

    void scans()
    {
        QFETCH(QStringList, masks);
        QFETCH(int, type);
        QFETCH(bool, recursive);
        QFETCH(QStringList, expected);
        FileList list;
        list.setFileMasks(masks);
        list.setFileType(type);
        list.setRecursive(recursive);
        list.setDirectory(m_dir.path());
        // Setting the folder alone must not scan; the list fills on prepare().
        QVERIFY(list.paths().isEmpty());
        list.prepare();
        QCOMPARE(relative(list.paths()), expected);
        QCOMPARE(list.count(), expected.size());
    }

    void autoPrepareAndMissingFolder()
    {
        FileList list;
        list.setAutoPrepare(true);
        list.setDirectory(path(QStringLiteral("sub")));
        QCOMPARE(relative(list.paths()), QStringList {QStringLiteral("sub/d.jpg")});
        // The count drops from 1 to 0, so a folder that does not exist also clears the previous
        // result.
        list.setDirectory(path(QStringLiteral("gone")));
        QCOMPARE(list.count(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_FileList)
#include "tst_FileList.moc"
