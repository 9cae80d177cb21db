/*
 * Checks that an INI design list is compared with the price list and that new or changed designs
 * come out as update rows. One price list is filled before the first test and only read after
 * that. For each data row, offers writes its own list file into a temporary folder, passes it to
 * appendNewDesigns and compares the appended rows with two parallel lists, captions and file
 * names.
 */
#include "transfer/UpdateDesignList.h"

#include "TestSupport.h"
#include "catalogue/PriceList.h"
#include "config/Language.h"

#include <QTemporaryDir>
#include <QTest>

class tst_UpdateDesignList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void offers_data();
    void offers();
    void unreadableListOffersNothing();

private:
    PriceList m_priceList;
};

namespace {

using Kind = UpdateDesignList::Kind;

}

// Calendar type 1 with design 10 version "1.2"; album type 2 with design 20
// version "2.0" and design 21 version "".
void tst_UpdateDesignList::initTestCase()
{
    auto calendarType = std::make_unique<CalendarType>();
    calendarType->id = 1;
    auto calendarDesign = std::make_unique<CalendarDesign>();
    calendarDesign->id = 10;
    // The version to compare is kept in text for a calendar design, but in text1 for an album
    // design.
    calendarDesign->text = QStringLiteral("1.2");
    calendarType->designs.push_back(std::move(calendarDesign));
    m_priceList.calendarTypes.push_back(std::move(calendarType));

    auto albumType = std::make_unique<AlbumType>();
    albumType->id = 2;
    // Both literals decay to const char*, so the two pairs have one type and can share the braced
    // list.
    for (const auto& [id, version] : { std::pair { 20, "2.0" }, std::pair { 21, "" } }) {
        auto design = std::make_unique<AlbumDesign>();
        design->id = id;
        design->text1 = QString::fromLatin1(version);
        albumType->designs.push_back(std::move(design));
    }
    m_priceList.albumTypes.push_back(std::move(albumType));
}

void tst_UpdateDesignList::offers_data()
{
    // Kind travels as an int, so the enum needs no meta type declaration.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("fileNames");

    // Nothing is offered: 2.0 equals the stored version of design 20, and the empty version equals
    // the empty one of design 21.
    QTest::newRow("album current") << int(Kind::Album)
        << QByteArray("[COMMON]\ntemplates=2\n[TEMPLATE1]\nalbumid=2\nid=20\nversion=2.0\nfilename=a.zqat\n"
                      "[TEMPLATE2]\nalbumid=2\nid=21\nversion=\n")
        << QStringList() << QStringList();
    QTest::newRow("calendar current") << int(Kind::Calendar)
        << QByteArray("[COMMON]\ntemplates=1\n[TEMPLATE1]\ncalendarid=1\nid=10\nversion=1.2\n")
        << QStringList() << QStringList();
    QTest::newRow("newer version") << int(Kind::Album)
        << QByteArray("[COMMON]\ntemplates=1\n[TEMPLATE1]\nalbumid=2\nid=20\nversion=2.1\nname=Leaves\n"
                      "filename=leaves.zqat\n")
        << QStringList { QStringLiteral("Album design: Leaves [2.1]") } << QStringList { QStringLiteral("leaves.zqat") };
    // Versions are compared as text, so 1.20 differs from the stored 1.2 although the numbers are
    // equal. The info value replaces the usual "Calendar design:" prefix.
    QTest::newRow("version compared exactly") << int(Kind::Calendar)
        << QByteArray("[COMMON]\ntemplates=1\n[TEMPLATE1]\ncalendarid=1\nid=10\nversion=1.20\nname=Sea\n"
                      "info=Napt\xE1r:\nfilename=sea.zqct\n")
        << QStringList { QStringLiteral("Napt\u00e1r: Sea [1.20]") } << QStringList { QStringLiteral("sea.zqct") };
    // Design 20 with version 2.0 exists, but under type 2. The search goes through the type first,
    // so type 9 makes it new.
    QTest::newRow("type missing") << int(Kind::Album)
        << QByteArray("[COMMON]\ntemplates=1\n[TEMPLATE1]\nalbumid=9\nid=20\nversion=2.0\nname=New\n"
                      "filename=new.zqat\n")
        << QStringList { QStringLiteral("Album design: New [2.0]") } << QStringList { QStringLiteral("new.zqat") };
    QTest::newRow("design missing from its type") << int(Kind::Album)
        << QByteArray("[COMMON]\ntemplates=1\n[TEMPLATE1]\nalbumid=2\nid=22\nversion=2.0\nname=Other\n"
                      "filename=other.zqat\n")
        << QStringList { QStringLiteral("Album design: Other [2.0]") } << QStringList { QStringLiteral("other.zqat") };
    // A calendar list is searched by calendarid, so albumid=2 does not count. The missing name
    // becomes a dash and the missing file name stays empty.
    QTest::newRow("album list read as calendar list") << int(Kind::Calendar)
        << QByteArray("[COMMON]\ntemplates=1\n[TEMPLATE1]\nalbumid=2\nid=20\nversion=2.0\n")
        << QStringList { QStringLiteral("Calendar design: - [2.0]") } << QStringList { QStringLiteral("") };
    QTest::newRow("defaults of an empty section") << int(Kind::Calendar)
        << QByteArray("[COMMON]\ntemplates=1\n[TEMPLATE1]\n")
        << QStringList { QStringLiteral("Calendar design: - [0.0]") } << QStringList { QStringLiteral("") };
    QTest::newRow("no templates") << int(Kind::Album) << QByteArray("[COMMON]\n") << QStringList() << QStringList();
    // Section 1 is current and section 2 does not exist, so it reads as defaults and gives one
    // row. The huge count must not produce a row for each number up to it.
    QTest::newRow("count beyond the sections") << int(Kind::Album)
        << QByteArray("[COMMON]\ntemplates=2000000000\n[TEMPLATE1]\nalbumid=2\nid=20\nversion=2.0\n")
        << QStringList { QStringLiteral("Album design: - [0.0]") } << QStringList { QStringLiteral("") };
    QTest::newRow("windows-1250 name") << int(Kind::Album)
        << QByteArray("[COMMON]\ntemplates=1\n[TEMPLATE1]\nalbumid=2\nid=20\nversion=3\nname=\xF5sz\n")
        << QStringList { QStringLiteral("Album design: \u0151sz [3]") } << QStringList { QStringLiteral("") };
}

void tst_UpdateDesignList::offers()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, fileNames);

    QTemporaryDir dir;
    const QString listFile = dir.filePath(QStringLiteral("list.ini"));
    TestSupport::writeFile(listFile, ini);
    std::vector<UpdateRow> rows(1); // rows already present are kept
    const Language language;

    const bool anyNew = UpdateDesignList::appendNewDesigns(listFile, Kind(kind), m_priceList, language, rows);

    // The result tells whether this call appended something; the row that was there before does
    // not count.
    QCOMPARE(anyNew, !captions.isEmpty());
    // A failed QCOMPARE leaves the function, so the loop below cannot index past the end of rows.
    QCOMPARE(rows.size(), size_t(captions.size()) + 1);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const UpdateRow& row = rows[size_t(i) + 1];
        QCOMPARE(row.caption, captions[i]);
        QCOMPARE(row.fileName, fileNames[i]);
        QVERIFY(row.checked);
        QVERIFY(row.allowEdit);
        QCOMPARE(row.ftpConn, kind == int(Kind::Album) ? QStringLiteral("album") : QStringLiteral("calendar"));
        QCOMPARE(row.progress, 0);
    }
}

void tst_UpdateDesignList::unreadableListOffersNothing()
{
    std::vector<UpdateRow> rows;
    const Language language;
    // A list that cannot be opened gives false and adds no default row, unlike an empty section in
    // a readable list.
    QVERIFY(!UpdateDesignList::appendNewDesigns(QStringLiteral("/nonexistent/album.ini"), Kind::Album,
        m_priceList, language, rows));
    QVERIFY(rows.empty());
}

QTEST_GUILESS_MAIN(tst_UpdateDesignList)
#include "tst_UpdateDesignList.moc"
