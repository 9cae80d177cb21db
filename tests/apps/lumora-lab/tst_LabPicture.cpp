/*
 * Packages an order of pictures in several formats with lumora-lab, extracts it again and compares
 * each result with a picture computed here; a second test reads what the program says about one
 * HEIC. initTestCase has to come first: it has the sample files written to the folder "phone" and
 * records them in m_samples, which the order test walks, while the info test opens one of the
 * files by name. Expected pictures come from printed(), actual ones from paths in the JSON that
 * runLab hands back.
 */
#include "FormatFixtures.h"
#include "LabOrderFixture.h"
#include "TestSupport.h"
#include "order/Order.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <libexif/exif-data.h>

using TestSupport::LabResult;
using TestSupport::readFile;
using TestSupport::runLab;

namespace {

// A sample of each converted format, with its orientation and whether its
// bottom right patch is transparent.
struct Sample {
    const char* kind;
    int orientation;
    bool transparent;
};
// The row "heic-exif" with orientation 6 is used by name elsewhere: infoTellsTheFacts opens
// heic-exif6.heic, and the order test checks the EXIF for this kind alone. Changing the row means
// changing both.
const Sample Samples[] = {
    {"heic-exif", 6, false}, {"heic-10bit", 1, false}, {"heic-burst", 3, false}, {"avif", 8, false},
    {"webp", 1, true},       {"png", 1, true},         {"jxl", 1, false},
};

// Computes how a sample should look as a JPEG, which has no transparency: the patches are painted
// over white, so a transparent patch turns white, and the whole is then turned by the sample's
// orientation.
QImage printed(const Sample& sample)
{
    QImage canvas(FormatFixtures::SampleSize, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and a transparent patch lets them show through, so
    // the fill has to come before the drawing.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, FormatFixtures::patches(FormatFixtures::SampleSize, sample.transparent));
    // The painter is still in scope at the return, so it must let go of the canvas before the
    // image is read.
    painter.end();
    return FormatFixtures::oriented(canvas, sample.orientation);
}

// Output that is not a JSON object gives an empty object here. Its values then read as "", 0 or
// false, so a comparison with a real value fails instead of crashing.
QJsonObject jsonOf(const LabResult& result)
{
    return QJsonDocument::fromJson(result.out).object();
}

// Gives the EXIF maker text of a JPEG, or an empty array if the data cannot be loaded or the tag
// is absent; both cases then fail the comparison with ExifMake.
QByteArray exifMakeOf(const QByteArray& jpeg)
{
    ExifData* exif = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                             unsigned(jpeg.size()));
    if (!exif)
        return {};
    // The entry belongs to exif, so its text is copied before exif_data_unref lets go of it. The
    // copy ends at the zero byte that closes EXIF text.
    ExifEntry* make = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_MAKE);
    const QByteArray text = make ? QByteArray(reinterpret_cast<const char*>(make->data)) : QByteArray();
    exif_data_unref(exif);
    return text;
}

}

class tst_LabPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A failed check here makes Qt Test skip the test functions, so they can rely on the samples
    // being there.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_fixture.make(m_dir.path()));
        const QString pictures = m_dir.filePath(QStringLiteral("phone"));
        QVERIFY(QDir().mkpath(pictures));
        for (const Sample& sample : Samples) {
            const QString path = FormatFixtures::sample(QString::fromLatin1(sample.kind), pictures, sample.orientation);
            QVERIFY2(!path.isEmpty(), sample.kind);
            // The key is the bare file name, for example "heic-exif6.heic", which is also what the
            // extract listing gives as file_name. Each row of Samples therefore needs a file name
            // of its own.
            m_samples.insert(QFileInfo(path).fileName(), sample);
        }
    }

    // Prints of every converted format and a JPEG are packaged; the folder
    // verifies, and each extracted picture is the JPEG `picture convert`
    // writes: named ".jpg", in display orientation, its patches within ΔE 2
    // of the source, the HEIC's EXIF kept. The JPEG goes as it was.
    void orderedPicturesReachTheLabAsJpegs_data()
    {
        // The value stays text because it goes both to --ziptype and into the folder name, giving
        // case-0 and case-1. That keeps the saved order, package and extraction of one row apart
        // from those of the other.
        QTest::addColumn<QString>("ziptype");
        QTest::newRow("compressed") << "0";
        QTest::newRow("stored") << "1";
    }

    void orderedPicturesReachTheLabAsJpegs()
    {
        QFETCH(QString, ziptype);
        const QString root = m_dir.filePath(QStringLiteral("case-") + ziptype);
        Order order;
        LabOrderFixture::fillCatalogue(order.priceList());
        const QString jpeg = m_fixture.pictures.first();
        QVERIFY(order.addPhotoById(jpeg, 1, 0, 1, false, false));
        for (const QString& name : m_samples.keys())
            QVERIFY2(order.addPhotoById(m_dir.filePath(QStringLiteral("phone/") + name), 1, 0, 1, false, false),
                     qPrintable(name));
        const QString saved = root + QStringLiteral("/order.zqs");
        QVERIFY(QDir().mkpath(root));
        QVERIFY(order.saveOrder(saved, false));

        const LabResult packaged = runLab(m_fixture.packageArguments(root + QStringLiteral("/out"), saved)
                                          << QStringLiteral("--ziptype") << ziptype);
        QVERIFY2(packaged.exitCode == 0, packaged.err.constData());
        // The program chooses the name of the package folder, so verify and extract take it from
        // the JSON.
        const QString folder = jsonOf(packaged).value(QStringLiteral("folder")).toString();
        const LabResult verified = runLab({QStringLiteral("order"), QStringLiteral("verify"), folder});
        QVERIFY2(verified.exitCode == 0, verified.out.constData());
        const QString target = root + QStringLiteral("/extracted");
        const LabResult extracted = runLab({QStringLiteral("order"), QStringLiteral("extract"), folder,
                                            QStringLiteral("-o"), target});
        QVERIFY2(extracted.exitCode == 0, extracted.err.constData());
        const QJsonArray entries = QJsonDocument::fromJson(extracted.out).array();
        // The loop below would pass on an empty list, so the count is checked first: seven samples
        // and the JPEG make eight entries.
        QCOMPARE(entries.size(), m_samples.size() + 1);
        for (const QJsonValue& value : entries) {
            const QString name = value.toObject().value(QStringLiteral("file_name")).toString();
            const QString packagedName = value.toObject().value(QStringLiteral("packaged_name")).toString();
            const QByteArray bytes = readFile(value.toObject().value(QStringLiteral("path")).toString());
            QVERIFY2(packagedName.endsWith(QStringLiteral(".jpg")), qPrintable(packagedName));
            // The plain JPEG is not in m_samples, so it has to leave the loop before the lookup
            // below rejects its name.
            if (name == QFileInfo(jpeg).fileName()) {
                QCOMPARE(bytes, readFile(jpeg));
                continue;
            }
            // QHash::value gives a default Sample for an unknown name, with a null kind, hence the
            // check before it.
            QVERIFY2(m_samples.contains(name), qPrintable(name));
            const Sample sample = m_samples.value(name);
            FormatFixtures::checkPatches(QImage::fromData(bytes, "JPEG"), printed(sample), 2.0);
            // A failed check inside a helper returns from the helper alone. Asking for the failure
            // here ends this function too and names the file.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(name));
            // The original ending stays in the name: heic-exif6.heic becomes heic-exif6.heic.jpg.
            const QString converted = root + u'/' + name + QStringLiteral(".jpg");
            const LabResult convert = runLab({QStringLiteral("picture"), QStringLiteral("convert"),
                                              m_dir.filePath(QStringLiteral("phone/") + name), QStringLiteral("-o"),
                                              converted});
            QVERIFY2(convert.exitCode == 0, convert.err.constData());
            // Packaging and `picture convert` must give the same bytes, so anything that varies
            // between runs, such as a time written into the JPEG, would break this check.
            QCOMPARE(readFile(converted), bytes);
            // kind is a char pointer; comparing it directly with a literal would compare
            // addresses, not text.
            if (QString::fromLatin1(sample.kind) == u"heic-exif")
                QCOMPARE(exifMakeOf(bytes), QByteArray(FormatFixtures::ExifMake));
        }
    }

    // The facts of a HEIC: its format, its size turned upright, how it goes
    // to the lab; a copy cut short is refused with the reason.
    void infoTellsTheFacts()
    {
        const QString heic = m_dir.filePath(QStringLiteral("phone/heic-exif6.heic"));
        const LabResult info = runLab({QStringLiteral("picture"), QStringLiteral("info"), heic});
        QCOMPARE(info.exitCode, 0);
        const QJsonObject facts = jsonOf(info);
        QCOMPARE(facts.value(QStringLiteral("format")).toString(), QStringLiteral("HEIF"));
        // Orientation 6 is a quarter turn, so 64 by 96 upright corresponds to 96 by 64 before the
        // turn.
        QCOMPARE(facts.value(QStringLiteral("width")).toInt(), 64);
        QCOMPARE(facts.value(QStringLiteral("height")).toInt(), 96);
        QCOMPARE(facts.value(QStringLiteral("supported")).toBool(), true);
        QCOMPARE(facts.value(QStringLiteral("sent_as")).toString(), QStringLiteral("JPEG"));

        // The multiplication comes first because 2 / 3 alone is 0 in whole numbers; 3001 bytes
        // give 6002 / 3 = 2000.
        const QString cut = FormatFixtures::cut(heic, m_dir.filePath(QStringLiteral("cut.heic")),
                                                QFileInfo(heic).size() * 2 / 3);
        const LabResult refused = runLab({QStringLiteral("picture"), QStringLiteral("info"), cut});
        // For info, an unusable picture is still an answer, so the exit code is 0 and "supported"
        // carries the verdict. convert below cannot deliver its file and exits with 1.
        QCOMPARE(refused.exitCode, 0);
        QCOMPARE(jsonOf(refused).value(QStringLiteral("supported")).toBool(), false);
        QVERIFY(jsonOf(refused).value(QStringLiteral("reason")).toString().contains(QStringLiteral("cut short")));
        const LabResult notConverted = runLab({QStringLiteral("picture"), QStringLiteral("convert"), cut,
                                               QStringLiteral("-o"), m_dir.filePath(QStringLiteral("cut.jpg"))});
        QCOMPARE(notConverted.exitCode, 1);
        // A failed conversion must not leave a partial file under the target name.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("cut.jpg"))));
    }

private:
    QTemporaryDir m_dir;
    LabOrderFixture m_fixture;
    // Filled once in initTestCase and read afterwards. The copied kind pointers stay valid because
    // they point to string literals.
    QHash<QString, Sample> m_samples;
};

QTEST_GUILESS_MAIN(tst_LabPicture)
#include "tst_LabPicture.moc"
