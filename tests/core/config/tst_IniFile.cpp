/*
 * Checks a settings store that is filled by write, declare or load calls, saved to real files as
 * XML text or as a compressed stream, and read back with typed reads that take a fallback. The
 * tests build their own store and mostly save into a fresh temporary folder, so they share no data
 * and can run in any order. Two of them change state of the whole process, a pending alarm and a
 * file size limit, and must put it back before their checks run. Rows and reads use fallbacks that
 * differ from the expected value where they can, so that a lookup which finds nothing does not
 * pass for a hit.
 */
#include "TestSupport.h"
#include "config/IniFile.h"
#include "io/Zlib.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// Wraps `body` in the header and root element that the store itself writes, with CRLF line ends.
// The body must bring its own final line break, since "</INI>" follows it directly. The frame is
// 54 bytes before the body and 8 after it.
QByteArray xmlFile(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<INI>\r\n" + body + "</INI>\r\n";
}

// A valid document of exactly `size` bytes, padded with a comment.
QByteArray documentOfSize(qint64 size)
{
    // The section is real content, so a test can tell a document that was loaded from one that was
    // merely accepted.
    const QByteArray section = "    <Section Name=\"A\"><Key Name=\"k\" Value=\"1\"/></Section>\r\n";
    // The frame is measured with an empty comment in place, so the padding is simply what is left.
    // The frame comes to 130 bytes, so a size of 1000 gets 870 padding characters. A size below
    // the frame cannot be met, because the padding cannot shrink under zero.
    const qint64 frame = xmlFile(section + "<!---->\r\n").size();
    return xmlFile(section + "<!--" + QByteArray(size - frame, 'x') + "-->\r\n");
}

// Saves and loads the store again through a real file.
void roundTrip(const IniFile& source, IniFile& target, const QString& path, bool compressed = false)
{
    QVERIFY(source.saveXmlFile(path, compressed));
    QVERIFY(target.loadXmlFile(path, compressed));
}

}

// Qt Test finds the tests by their private slots. A slot named like a test with "_data" at the end
// fills the table for it, and the test then runs once per row, so the two names must change
// together.
class tst_IniFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A value written, saved to a real file and loaded again reads back as
    // `read`; `stored` is what the plain file holds for it.
    void valueRoundTrips_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("read");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("compressed");

        QTest::newRow("true") << QVariant(true) << QVariant(true) << QByteArray("Value=\"True\"") << false;
        QTest::newRow("false") << QVariant(false) << QVariant(false) << QByteArray("Value=\"False\"") << false;
        QTest::newRow("empty text stays empty")
            << QVariant(QString()) << QVariant(QString()) << QByteArray("Value=\"\"") << false;
        // Line breaks and tabs have to be stored as character references, because an XML parser
        // turns raw ones inside an attribute into spaces. The emoji has no byte in Windows-1250
        // and becomes its decimal code point. U+0001 is not allowed in XML 1.0 even as a
        // reference, so it is dropped and `read` differs from `written` here.
        QTest::newRow("line breaks and characters beyond the code page")
            << QVariant(QStringLiteral("a\r\nb\tc 😀 \u0001x")) << QVariant(QStringLiteral("a\r\nb\tc 😀 x"))
            << QByteArray("Value=\"a&#13;&#10;b&#9;c &#128512; x\"") << false;
        // `stored` stays empty because the plain text cannot be searched for in compressed bytes;
        // the test skips that check for this row.
        QTest::newRow("compressed") << QVariant(QStringLiteral("Győr")) << QVariant(QStringLiteral("Győr"))
                                    << QByteArray() << true;
    }

    void valueRoundTrips()
    {
        QFETCH(QVariant, written);
        QFETCH(QVariant, read);
        QFETCH(QByteArray, stored);
        QFETCH(bool, compressed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        // The type inside the variant picks the write and read calls, so a row needs no column for
        // it. A row of a further type would go through the text branch.
        const bool isBool = written.typeId() == QMetaType::Bool;
        IniFile ini;
        if (isBool)
            ini.writeBool(QStringLiteral("PERSONAL"), QStringLiteral("k"), written.toBool());
        else
            ini.writeString(QStringLiteral("PERSONAL"), QStringLiteral("k"), written.toString());
        IniFile loaded;
        roundTrip(ini, loaded, path, compressed);
        if (!compressed)
            QVERIFY2(readFile(path).contains(stored), readFile(path).constData());
        // The fallback is the opposite of the expected value, so a key that got lost on the way
        // cannot pass. The text branch does the same with "x", which no row expects.
        if (isBool)
            QCOMPARE(loaded.readBool(QStringLiteral("PERSONAL"), QStringLiteral("k"), !read.toBool()), read.toBool());
        else
            QCOMPARE(loaded.readString(QStringLiteral("PERSONAL"), QStringLiteral("k"), QStringLiteral("x")),
                     read.toString());
    }

    // The value -1 stands for "not found", as it is the fallback of the read. Only the letters A
    // to Z match in either case: "BASKÉT" finds the section written as "basKÉT", while "BASKéT"
    // finds none, because é and É count as different characters.
    void namesMatchInAnyLetterCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("value");
        QTest::newRow("same") << "BASKET" << "top" << 42;
        QTest::newRow("other case") << "basket" << "TOP" << 42;
        QTest::newRow("mixed") << "BaSkEt" << "ToP" << 42;
        QTest::newRow("accent as written") << "BASKÉT" << "top" << 7;
        QTest::newRow("accent is not folded") << "BASKéT" << "top" << -1;
        QTest::newRow("other key") << "BASKET" << "left" << -1;
    }

    void namesMatchInAnyLetterCase()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(int, value);
        IniFile ini;
        ini.writeInteger(QStringLiteral("BASKET"), QStringLiteral("top"), 42);
        // The second section differs from the first by its accent alone, so this must create a new
        // section and leave the 42 in place.
        ini.writeInteger(QStringLiteral("basKÉT"), QStringLiteral("top"), 7);
        QCOMPARE(ini.readInteger(section, key, -1), value);
    }

    // The first write fixes the spelling of the section and key names, and a later write in
    // another case changes only the value. The size checks come first because `front()` needs a
    // list that is not empty.
    void writeInOtherCaseReusesTheKey()
    {
        IniFile ini;
        ini.writeString(QStringLiteral("Main"), QStringLiteral("Language"), QStringLiteral("a.lang"));
        ini.writeString(QStringLiteral("MAIN"), QStringLiteral("language"), QStringLiteral("b.lang"));
        QCOMPARE(ini.sections().size(), size_t(1));
        QCOMPARE(ini.sections().front()->keys().size(), size_t(1));
        QCOMPARE(ini.sections().front()->name(), QStringLiteral("Main"));
        QCOMPARE(ini.sections().front()->keys().front()->name(), QStringLiteral("Language"));
        QCOMPARE(ini.readString(QStringLiteral("main"), QStringLiteral("LANGUAGE"), {}), QStringLiteral("b.lang"));
    }

    // Columns give the result of reading the same text as a number and as a truth value. In the
    // integer column 21 means the text did not qualify and the fallback came back.
    void loadedTextQualifies_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("integer");
        QTest::addColumn<int>("boolean"); // -1: the fallback
        QTest::newRow("2121") << "2121" << 2121 << 1;
        QTest::newRow("abc") << "abc" << 21 << -1;
        QTest::newRow("empty") << "" << 21 << -1;
        QTest::newRow("zero") << "0" << 0 << 0;
        QTest::newRow("negative") << "-1" << -1 << 1;
        // 2147483648 is one more than the largest 32-bit integer, so the integer read falls back.
        // The boolean read still sees a number other than zero and gives true, as it does for
        // "0.5".
        QTest::newRow("beyond 32 bits") << "2147483648" << 21 << 1;
        QTest::newRow("fraction") << "0.5" << 21 << 1;
        QTest::newRow("True") << "True" << 21 << 1;
        QTest::newRow("fALSE") << "fALSE" << 21 << 0;
        QTest::newRow("yes") << "yes" << 21 << -1;
    }

    // Text that came from a file is converted at read time, and a text that does not fit the asked
    // type yields the fallback. The string read returns the text unchanged, including the empty
    // one, which is not replaced by "fallback".
    void loadedTextQualifies()
    {
        QFETCH(QString, text);
        QFETCH(int, integer);
        QFETCH(int, boolean);
        IniFile ini;
        // The loader takes the document as a list of lines, and the row's text is put in as the
        // value attribute.
        QVERIFY(ini.loadXmlText({ QStringLiteral("<INI><Section Name=\"CONNECTION\">"),
            QStringLiteral("<Key Name=\"proxyport\" Default=\"21\" Value=\"%1\" LoadDefault=\"True\"/>").arg(text),
            QStringLiteral("</Section></INI>") }));
        const QString section = QStringLiteral("CONNECTION");
        const QString key = QStringLiteral("proxyport");
        QCOMPARE(ini.readInteger(section, key, 21), integer);
        QCOMPARE(ini.readString(section, key, QStringLiteral("fallback")), text);
        // Loaded text does not qualify as a float: even the row "0.5" gives the fallback 9.5. Only
        // a value stored as a floating-point number is read back this way, as the next test shows.
        QCOMPARE(ini.readFloat(section, key, 9.5), 9.5);
        // One read cannot show that a fallback was used, as the value might happen to be equal.
        // With both fallbacks tried, each must come back as given.
        if (boolean < 0) {
            QCOMPARE(ini.readBool(section, key, true), true);
            QCOMPARE(ini.readBool(section, key, false), false);
        } else {
            // The fallback is again the opposite of the result: for 0 it is true and false must
            // come back, for 1 the other way round.
            QCOMPARE(ini.readBool(section, key, boolean == 0), boolean == 1);
        }
    }

    // A value set in memory keeps its type, unlike one loaded from a file. The integer 5 reads as
    // an integer and as true, but not as a string, where the fallback is returned instead of "5".
    void writtenValuesReadByType()
    {
        IniFile ini;
        const QString s = QStringLiteral("S");
        ini.writeInteger(s, QStringLiteral("int"), 5);
        // `getKey` creates the section or key when it is not there yet, so the value can be set on
        // the result directly. `findKey` and `findSection` give null for a missing entry.
        ini.getKey(s, QStringLiteral("float")).setValue(QVariant(2.5));
        QCOMPARE(ini.readInteger(s, QStringLiteral("int"), 0), 5);
        QCOMPARE(ini.readBool(s, QStringLiteral("int"), false), true);
        QCOMPARE(ini.readString(s, QStringLiteral("int"), QStringLiteral("fallback")), QStringLiteral("fallback"));
        QCOMPARE(ini.readFloat(s, QStringLiteral("float"), 0), 2.5);
    }

    // A declared default is data about the key and not its value. The key is declared with 3, yet
    // reading it with the fallback 7 gives 7, the same as for a section that does not exist.
    void unsetValueGivesTheFallback()
    {
        IniFile ini;
        ini.declareKey(QStringLiteral("UPDATE"), QStringLiteral("attempts"), 3, true);
        const QString s = QStringLiteral("UPDATE");
        const QString k = QStringLiteral("attempts");
        QCOMPARE(ini.readInteger(s, k, 7), 7);
        QCOMPARE(ini.readBool(s, k, true), true);
        QCOMPARE(ini.readString(s, k, QStringLiteral("f")), QStringLiteral("f"));
        QCOMPARE(ini.readFloat(s, k, 1.5), 1.5);
        QCOMPARE(ini.readInteger(QStringLiteral("NONE"), k, 8), 8);
    }

    // Element names are matched in exact case, although the names in their attributes are not. A
    // skipped section takes its keys with it, and the load still succeeds.
    void loadSkipsElementsOfOtherNames()
    {
        IniFile ini;
        QVERIFY(ini.loadXmlText({ QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<INI>"),
            QStringLiteral("<Section Name=\"A\"><key Name=\"lower\" Value=\"1\"/><Key Name=\"upper\" Value=\"2\"/>"),
            QStringLiteral("<Key Name=\"novalue\" Default=\"5\"/><Other/></Section>"),
            QStringLiteral("<section Name=\"B\"><Key Name=\"x\" Value=\"3\"/></section>"), QStringLiteral("</INI>") }));
        QCOMPARE(ini.sections().size(), size_t(1));
        QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("lower"), -1), -1);
        QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("upper"), -1), 2);
        // A key without a value attribute stays unset and gives the fallback, while an empty value
        // attribute would give empty text. Its default is kept, but as the text "5" and not as a
        // number.
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("novalue"), QStringLiteral("f")), QStringLiteral("f"));
        QCOMPARE(ini.findKey(QStringLiteral("A"), QStringLiteral("novalue"))->defaultValue(), QVariant(QStringLiteral("5")));
        QCOMPARE(ini.readInteger(QStringLiteral("B"), QStringLiteral("x"), -1), -1);
    }

    // A load replaces the whole store and does not merge into it. Keys that were declared or
    // written before are gone unless the file has them, so anything that must exist after a load
    // has to be declared again.
    void loadRemovesDeclaredKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        writeFile(path, xmlFile("    <Section Name=\"UPDATE\">\r\n"
                                "        <Key Name=\"attempts\" Default=\"3\" Value=\"5\" LoadDefault=\"True\"/>\r\n"
                                "    </Section>\r\n"));
        IniFile ini;
        ini.declareKey(QStringLiteral("BASKET"), QStringLiteral("top"), 10000, true);
        ini.writeBool(QStringLiteral("UPDATE"), QStringLiteral("autoupdate"), false);
        QVERIFY(ini.loadXmlFile(path));
        QVERIFY(!ini.findSection(QStringLiteral("BASKET")));
        // The false written before the load must be gone, so the fallback true comes back.
        QCOMPARE(ini.readBool(QStringLiteral("UPDATE"), QStringLiteral("autoupdate"), true), true);
        QCOMPARE(ini.readInteger(QStringLiteral("UPDATE"), QStringLiteral("attempts"), 3), 5);
    }

    void metadataRoundTrips()
    {
        QTemporaryDir dir;
        IniFile ini;
        ini.declareKey(QStringLiteral("CONNECTION"), QStringLiteral("proxytype"), -1, true);
        ini.declareKey(QStringLiteral("MAIN"), QStringLiteral("language"), QVariant(), false);
        IniFile loaded;
        roundTrip(ini, loaded, dir.filePath(QStringLiteral("c.settings")), true);
        const IniKey* type = loaded.findKey(QStringLiteral("CONNECTION"), QStringLiteral("proxytype"));
        QVERIFY(type);
        // Defaults lose their type in the file: the integer -1 returns as the text "-1".
        QCOMPARE(type->defaultValue(), QVariant(QStringLiteral("-1")));
        QCOMPARE(type->loadDefault(), true);
        // An unset value is saved as an empty attribute, so after the round trip the key counts as
        // set to empty text.
        QCOMPARE(type->value(), QVariant(QString()));
        QCOMPARE(loaded.findKey(QStringLiteral("MAIN"), QStringLiteral("language"))->loadDefault(), false);
    }

    // Pins the exact bytes: indentation, attribute order, CRLF line ends and the order in which
    // sections and keys were created. Any change of the writer that alters them shows up here,
    // even if the file would still load.
    void xmlByteForm()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        IniFile ini;
        ini.declareKey(QStringLiteral("PERSONAL"), QStringLiteral("save"), true, true);
        ini.writeString(QStringLiteral("PERSONAL"), QStringLiteral("city"), QStringLiteral("Győr <\"&\"> ñ"));
        ini.getSection(QStringLiteral("EMPTY"));
        QVERIFY(ini.saveXmlFile(path));
        // ő has a place in Windows-1250 and is the single byte F5, whereas ñ has none and is
        // written as &#241;. A section without keys closes itself in one tag. A key made by a
        // plain write gets an empty default and "False" for its load flag.
        const QByteArray expected = xmlFile(
            "    <Section Name=\"PERSONAL\">\r\n"
            "        <Key Name=\"save\" Default=\"True\" Value=\"\" LoadDefault=\"True\"/>\r\n"
            "        <Key Name=\"city\" Default=\"\" Value=\"Gy\xf5r &lt;&quot;&amp;&quot;&gt; &#241;\" LoadDefault=\"False\"/>\r\n"
            "    </Section>\r\n"
            "    <Section Name=\"EMPTY\"/>\r\n");
        QCOMPARE(readFile(path), expected);
        IniFile loaded;
        QVERIFY(loaded.loadXmlFile(path));
        QCOMPARE(loaded.readString(QStringLiteral("personal"), QStringLiteral("CITY"), {}),
            QStringLiteral("Győr <\"&\"> ñ"));
    }

    void readsFileWithoutEncodingAttribute()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.settings"));
        // XML without an encoding attribute counts as UTF-8 by default, where the lone byte E9
        // would be an error; the loader has to read it as Windows-1250. The letter c is written as
        // \x63 because a plain c after \xe9 would be taken as another hex digit.
        writeFile(path, "<?xml version=\"1.0\"?>\n<INI>\n  <Section Name=\"TRANSPORT\">\n"
                        "  <Key Name=\"city\" Value=\"P\xe9\x63s\"/></Section></INI>");
        IniFile ini;
        QVERIFY(ini.loadXmlFile(path));
        QCOMPARE(ini.readString(QStringLiteral("TRANSPORT"), QStringLiteral("city"), {}), QStringLiteral("Pécs"));
    }

    // Only a file that cannot be found leaves the store as it was. Once there is content, a failed
    // load leaves the store without its earlier section.
    void failedLoads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<bool>("keepsStore");
        QTest::newRow("missing file") << QByteArray() << false << true;
        QTest::newRow("unclosed element") << QByteArray("<INI><Section Name=\"A\">") << false << false;
        // The length is passed explicitly because the bytes contain zeros, which would otherwise
        // end the array early.
        QTest::newRow("garbage") << QByteArray("\x00\x01 not xml", 11) << false << false;
        QTest::newRow("text after the root") << QByteArray("<INI/><INI/>") << false << false;
        QTest::newRow("damaged zlib") << QByteArray("\x78\xda\x01\x02", 4) << true << false;
        // The header takes 54 bytes, so the cut at 60 keeps four spaces and "<S" and falls inside
        // the section tag.
        QTest::newRow("truncated") << xmlFile("    <Section Name=\"A\">\r\n").left(60) << false << false;
        QTest::newRow("UTF-16") << QByteArray("\xff\xfe<\0I\0N\0I\0/\0>\0", 14) << false << false;
    }

    void failedLoads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, compressed);
        QFETCH(bool, keepsStore);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.settings"));
        // Empty bytes stand for "create no file". A file of zero length is a different case that
        // loads well and has its own test.
        if (!bytes.isEmpty())
            writeFile(path, bytes);
        IniFile ini;
        ini.declareKey(QStringLiteral("MAIN"), QStringLiteral("autostart"), false, true);
        QString error;
        QVERIFY(!ini.loadXmlFile(path, compressed, &error));
        QCOMPARE(ini.findSection(QStringLiteral("MAIN")) != nullptr, keepsStore);
        QVERIFY(!error.isEmpty());
    }

    void onlyARegularFileIsRead_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("device behind a link") << QStringLiteral("device");
    }

    void onlyARegularFileIsRead()
    {
        QFETCH(QString, entry);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        // Each row creates its entry at the very path the settings file would have. The link leads
        // to a device that delivers bytes without end, so the check must look at what is behind
        // the link.
        if (entry == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (entry == QStringLiteral("folder"))
            QVERIFY(QDir().mkpath(path));
        if (entry == QStringLiteral("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        IniFile ini;
        ini.declareKey(QStringLiteral("MAIN"), QStringLiteral("autostart"), false, true);
        // An open that waits for a writer ends the test here instead of hanging.
        ::alarm(10);
        QString error;
        // The alarm covers this call alone. It is cancelled before the checks, as a pending one
        // would end the process during a later test.
        const bool loaded = ini.loadXmlFile(path, false, &error);
        ::alarm(0);
        QVERIFY(!loaded);
        QCOMPARE(error, QStringLiteral("not a regular file"));
        // A refused entry is treated like a missing file: the declared section is still there.
        QVERIFY(ini.findSection(QStringLiteral("MAIN")));
    }

    // The limit is inclusive: a document of exactly that many bytes loads, and one more byte is
    // refused.
    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("loads");
        QTest::newRow("at the limit") << IniFile::maxXmlBytes << true;
        QTest::newRow("one byte over") << IniFile::maxXmlBytes + 1 << false;
    }

    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        writeFile(path, documentOfSize(size));
        IniFile ini;
        QString error;
        QCOMPARE(ini.loadXmlFile(path, false, &error), loads);
        // The key is read as well as the result, so a load that reports success but drops the
        // content fails. Over the limit, the 0 is the fallback.
        QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("k"), 0), loads ? 1 : 0);
        QCOMPARE(error.isEmpty(), loads);
    }

    void saveOverTheLimitIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        writeFile(path, "old");
        IniFile ini;
        // The value alone has as many bytes as the limit allows, so the markup around it pushes
        // the document over.
        ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QString(IniFile::maxXmlBytes, QLatin1Char('x')));
        QString error;
        QVERIFY(!ini.saveXmlFile(path, false, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(path), QByteArray("old"));
    }

    // The save puts a regular file in place of the link. Writing through the link would overwrite
    // a file elsewhere.
    void saveReplacesASymlinkNotItsTarget()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("elsewhere"));
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        writeFile(target, "not settings");
        QVERIFY(QFile::link(target, path));
        IniFile ini;
        ini.writeInteger(QStringLiteral("ORDER"), QStringLiteral("ziptype"), 1);
        QVERIFY(ini.saveXmlFile(path));
        // This check is needed beside the next one, because `isFile` is also true for a link that
        // leads to a file.
        QVERIFY(!QFileInfo(path).isSymLink());
        QVERIFY(QFileInfo(path).isFile());
        QCOMPARE(readFile(target), QByteArray("not settings"));
        IniFile loaded;
        QVERIFY(loaded.loadXmlFile(path));
        QCOMPARE(loaded.readInteger(QStringLiteral("ORDER"), QStringLiteral("ziptype"), 2), 1);
    }

    // Zero bytes are not a valid XML document, but the load accepts them as a store without
    // sections and still drops what was there before.
    void emptyFileIsAnEmptyStore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("empty.settings"));
        writeFile(path, QByteArray());
        IniFile ini;
        ini.getSection(QStringLiteral("MAIN"));
        QVERIFY(ini.loadXmlFile(path));
        QVERIFY(ini.sections().empty());
    }

    void compressedFileIsOneZlibStream()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("z.settings"));
        IniFile ini;
        ini.writeInteger(QStringLiteral("ORDER"), QStringLiteral("ziptype"), 1);
        QVERIFY(ini.saveXmlFile(path, true));
        // The whole file is handed to inflate, so nothing may stand in front of the stream. What
        // comes out begins with the same header as a plain file.
        const std::optional<QByteArray> plain = Zlib::inflate(readFile(path));
        QVERIFY(plain.has_value());
        QVERIFY(plain->startsWith("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<INI>\r\n"));
        IniFile loaded;
        QVERIFY(loaded.loadXmlFile(path, true));
        QCOMPARE(loaded.readInteger(QStringLiteral("ORDER"), QStringLiteral("ziptype"), 2), 1);
    }

    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumora.settings"));
        IniFile old;
        old.writeString(QStringLiteral("PERSONAL"), QStringLiteral("name"), QStringLiteral("Old"));
        QVERIFY(old.saveXmlFile(path));
        const QByteArray before = readFile(path);

        IniFile big;
        big.writeString(QStringLiteral("PERSONAL"), QStringLiteral("name"), QString(4096, QLatin1Char('x')));
        // A file size limit makes the disk "full" for this process, even as root.
        std::signal(SIGXFSZ, SIG_IGN);
        // With the signal ignored, a write past the limit fails with an error; by default the
        // signal would end the process.
        rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        // Only the soft limit is lowered, which lets an ordinary process raise it again. The 1024
        // bytes are too few for the value of 4096 characters.
        limited.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &limited);
        QString error;
        const bool ok = big.saveXmlFile(path, false, &error);
        // The limit is restored before the checks, because a failing check returns at once and
        // would leave it in force for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(path), before);
        // The folder must list the settings file alone, so a save that leaves a partial file
        // beside it fails here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("lumora.settings") });
    }

    // The save does not create missing folders; it fails and fills in the error text.
    void saveIntoMissingFolderFails()
    {
        QTemporaryDir dir;
        IniFile ini;
        QString error;
        QVERIFY(!ini.saveXmlFile(dir.filePath(QStringLiteral("none/lumora.settings")), false, &error));
        QVERIFY(!error.isEmpty());
    }
};

// Runs without a graphical application. The moc file has to be included below because the class
// with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_IniFile.moc"
