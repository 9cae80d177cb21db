/*
 * Covers the region map format in two ways: MapFile is called directly on text and files, and the
 * lab program is run with its map dump and map build commands. A map is INI-like text with a
 * [COMMON] section and one section per region, and it is stored compressed. The direct tests pin
 * down defaults, rejected values and size limits; the lab tests check exit codes, that a refused
 * dump prints nothing to standard output, and that dump and build undo each other.
 */
#include "TestSupport.h"
#include "catalogue/MapFile.h"
#include "io/Zlib.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_MapFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesCommonAndRegions()
    {
        // Region a sets most of its keys while b leaves them out or damages one, so b shows the
        // fallbacks. Colours are hexadecimal with either a $ or a 0x prefix.
        const auto map = MapFile::parse(u"[COMMON]\nName=Test\nOriginalSize=400,200\nDefaultRegionColor=$00FF00\n"
                                        "DefaultMouseOverColor=0x10\n\n[a]\nname=A\nregionid=3\nZOrder=2\nmouseevents=1\n"
                                        "namefontcolor=$0000FF\n0,0\n10,0\n10,10\n[b]\nregionid=4\nparent=3\n"
                                        "regioncolor=junk\n1,1\n"_s);
        QVERIFY(map);
        QCOMPARE(map->name, u"Test"_s);
        QCOMPARE(map->originalSize, QSize(400, 200));
        QCOMPARE(map->defaultRegionColor, 0x00FF00u);
        QCOMPARE(map->defaultMouseOverColor, 0x10u);
        // The text has no key for the frame colour, so this is the built-in default, 0xCCCCCC.
        QCOMPARE(map->defaultFrameColor, 13421772u);
        QCOMPARE(map->regions.size(), 2);
        const MapFile::Region& a = map->regions[0];
        QCOMPARE(a.name, u"A"_s);
        // Neither a display name nor a hint is given, so both take over the region's name.
        QCOMPARE(a.displayName, u"A"_s);
        QCOMPARE(a.hint, u"A"_s);
        QCOMPARE(a.regionId, 3);
        QCOMPARE(a.zOrder, 2);
        QVERIFY(a.mouseEvents);
        QCOMPARE(a.fontColor, 0xFFu);
        QCOMPARE(a.points, (QList<QPoint> { { 0, 0 }, { 10, 0 }, { 10, 10 } }));
        const MapFile::Region& b = map->regions[1];
        QCOMPARE(b.name, u"unknown"_s);
        QCOMPARE(b.parent, 3);
        // An unreadable regioncolor is no error: the region takes the map's DefaultRegionColor. An
        // unreadable namefontcolor does make parse fail, as the font colour row below shows.
        QCOMPARE(b.regionColor, 0x00FF00u);
        QCOMPARE(b.mouseOverColor, 0x10u);
        QVERIFY(b.visible);
        QVERIFY(!b.showHint);
    }

    void damaged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("size") << u"[COMMON]\nOriginalSize=4x2\n"_s;
        QTest::newRow("point") << u"[COMMON]\nOriginalSize=4,2\n[a]\n1,x\n"_s;
        QTest::newRow("name position") << u"[COMMON]\n[a]\nnamecoord=1\n"_s;
        QTest::newRow("font colour") << u"[COMMON]\n[a]\nnamefontcolor=red\n"_s;
    }

    void damaged()
    {
        QFETCH(QString, text);
        QString error;
        // A failed parse returns an empty result and must also fill in the error text.
        QVERIFY(!MapFile::parse(text, &error));
        QVERIFY(!error.isEmpty());
    }

    // A few kB that declare more than a map may hold are refused, saying so,
    // before the regions and points are built.
    void beyondTheLimitsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QString points = u"[COMMON]\nOriginalSize=4,2\n[a]\n"_s;
        // The loop includes the limit itself, so it writes MaxPoints + 1 points, the smallest
        // number that is refused. The regions below are counted the same way.
        for (int i = 0; i <= MapFile::MaxPoints; ++i)
            points += u"1,1\n"_s;
        QString regions = u"[COMMON]\nOriginalSize=4,2\n"_s;
        for (int i = 0; i <= MapFile::MaxRegions; ++i)
            regions += u"[r%1]\n1,1\n"_s.arg(i);
        QTest::newRow("points") << points << u"points, more than 20000"_s;
        QTest::newRow("regions") << regions << u"regions, more than 1000"_s;
        // The _s literal carries its own length, so the zero character stays in the text instead
        // of ending it.
        QTest::newRow("binary") << u"[COMMON]\nOriginalSize=4,2\n\u0000\u0001"_s << u"binary"_s;
    }

    void beyondTheLimitsRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!MapFile::parse(text, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QTemporaryDir dir;
        const QString file = dir.filePath(u"hungary.map"_s);
        // The same text goes through a compressed file as well, so that load and the lab program
        // have to apply the limits too and not just parse.
        TestSupport::writeFile(file, MapFile::build(text));
        QVERIFY(!MapFile::load(file, true));
        const TestSupport::LabResult dumped = TestSupport::runLab({ u"map"_s, u"dump"_s, file });
        QCOMPARE(dumped.exitCode, 1);
        QVERIFY(dumped.out.isEmpty());
        QVERIFY2(dumped.err.contains(reason.toUtf8()), dumped.err.constData());
    }

    void labRefusesAPriceListAsAMap()
    {
        const TestSupport::LabResult dumped =
            TestSupport::runLab({ u"map"_s, u"dump"_s, QStringLiteral(LUMORA_BINARY_DIR "/demo/lumora.zq3") });
        QCOMPARE(dumped.exitCode, 1);
        QVERIFY(dumped.out.isEmpty());
        QVERIFY2(dumped.err.contains("not a valid map"), dumped.err.constData());
    }

    void shippedMap()
    {
        const QString file = QStringLiteral(LUMORA_BINARY_DIR "/demo/hungary.map");
        const auto map = MapFile::load(file, true);
        QVERIFY(map);
        QCOMPARE(map->regions.size(), 20);
        QList<int> ids;
        for (const MapFile::Region& region : map->regions) {
            QVERIFY2(region.points.size() >= 3, qPrintable(region.name));
            ids << region.regionId;
        }
        // There are exactly 20 regions, so sorted ids that equal 1 to 20 leave no room for a gap
        // or a duplicate.
        std::sort(ids.begin(), ids.end());
        for (int id = 1; id <= 20; ++id)
            QCOMPARE(ids[id - 1], id);
    }

    void labDumpThenBuildGivesTheSameText()
    {
        QTemporaryDir dir;
        const QString file = QStringLiteral(LUMORA_BINARY_DIR "/demo/hungary.map");
        const TestSupport::LabResult dumped = TestSupport::runLab({ u"map"_s, u"dump"_s, file });
        QCOMPARE(dumped.exitCode, 0);
        const QString source = dir.filePath(u"map.ini"_s);
        TestSupport::writeFile(source, dumped.out);
        const QString rebuilt = dir.filePath(u"again.map"_s);
        QCOMPARE(TestSupport::runLab({ u"map"_s, u"build"_s, source, u"-o"_s, rebuilt }).exitCode, 0);
        // The texts are compared after inflating, because equal text may be compressed to
        // different bytes.
        QCOMPARE(Zlib::inflate(TestSupport::readFile(rebuilt)), Zlib::inflate(TestSupport::readFile(file)));
    }

    void labRefusesDamagedInput()
    {
        QTemporaryDir dir;
        const QString truncated = dir.filePath(u"cut.map"_s);
        TestSupport::writeFile(truncated, TestSupport::readFile(QStringLiteral(LUMORA_BINARY_DIR "/demo/hungary.map")).left(100));
        QCOMPARE(TestSupport::runLab({ u"map"_s, u"dump"_s, truncated }).exitCode, 1);
        const QString bad = dir.filePath(u"bad.ini"_s);
        TestSupport::writeFile(bad, "[COMMON]\nOriginalSize=a,b\n");
        const QString out = dir.filePath(u"out.map"_s);
        QCOMPARE(TestSupport::runLab({ u"map"_s, u"build"_s, bad, u"-o"_s, out }).exitCode, 1);
        // A failed build must not leave an output file behind that could be taken for a finished
        // map.
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(tst_MapFile)
#include "tst_MapFile.moc"
