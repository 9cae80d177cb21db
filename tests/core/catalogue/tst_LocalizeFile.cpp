/*
 * Checks that settings from a lumora.localize file replace the connection data of the price list's
 * upload endpoint, and that another endpoint keeps its host. Each case works in a fresh temporary
 * folder, builds a list through addEndpoint and hands folder and list to LocalizeFile::apply. The
 * return value tells whether the settings were applied, so the cases check it together with the
 * fields.
 */
#include "catalogue/PriceList.h"
#include "catalogue/LocalizeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The list owns the returned endpoint. The pointer stays valid when a later call makes the vector
// grow, because only the unique_ptr moves and not the Endpoint it holds.
Endpoint* addEndpoint(PriceList& list, const QString& name)
{
    auto update = std::make_unique<Endpoint>();
    update->name = name;
    update->host = QStringLiteral("ftp.lab.example");
    update->remotePath = QStringLiteral("/in");
    update->user = QStringLiteral("lab");
    update->password = QStringLiteral("secret");
    update->port = 2121;
    list.updates.push_back(std::move(update));
    return list.updates.back().get();
}

}

class tst_LocalizeFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void overridesTheUploadEndpoint_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected"); // host, port, user, pass, path

        QTest::newRow("every key") << QByteArray("[FTP]\nhost=10.0.0.5\nport=990\nuser=partner\npass=pw\npath=/up\n")
                                   << QStringList { u"10.0.0.5"_s, u"990"_s, u"partner"_s, u"pw"_s, u"/up"_s };
        // A key absent from the file resets its field instead of keeping the old value: the
        // endpoint starts with port 2121 and user lab, and ends with port 21 and no user.
        QTest::newRow("missing keys clear their fields") << QByteArray("[FTP]\nhost=10.0.0.5\n")
                                                         << QStringList { u"10.0.0.5"_s, u"21"_s, u""_s, u""_s, u""_s };
        QTest::newRow("bad port falls back") << QByteArray("[FTP]\nhost=h\nport=x\n")
                                             << QStringList { u"h"_s, u"21"_s, u""_s, u""_s, u""_s };
        QTest::newRow("empty file clears everything") << QByteArray("")
                                                      << QStringList { u""_s, u"21"_s, u""_s, u""_s, u""_s };
    }

    void overridesTheUploadEndpoint()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("lumora.localize")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        PriceList list;
        Endpoint* other = addEndpoint(list, QStringLiteral("pricelist"));
        // The name is in upper case here and in lower case in the next test, so the lookup has to
        // ignore letter case.
        Endpoint* upload = addEndpoint(list, QStringLiteral("UPLOAD"));
        QVERIFY(LocalizeFile::apply(list, dir.path()));
        QCOMPARE((QStringList { upload->host, QString::number(upload->port), upload->user, upload->password,
                               upload->remotePath }),
                 expected);
        QCOMPARE(other->host, QStringLiteral("ftp.lab.example"));
    }

    void withoutFileOrEndpointNothingChanges()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        PriceList list;
        Endpoint* upload = addEndpoint(list, QStringLiteral("upload"));
        QVERIFY(!LocalizeFile::apply(list, dir.path()));
        QCOMPARE(upload->host, QStringLiteral("ftp.lab.example"));
        QCOMPARE(upload->port, 2121);

        QFile file(dir.filePath(QStringLiteral("lumora.localize")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[FTP]\nhost=x\n");
        file.close();
        // Now the file exists but the list has no endpoint to override, which is the other reason
        // for apply to return false.
        PriceList withoutUpload;
        addEndpoint(withoutUpload, QStringLiteral("help"));
        QVERIFY(!LocalizeFile::apply(withoutUpload, dir.path()));
        QCOMPARE(withoutUpload.updates[0]->host, QStringLiteral("ftp.lab.example"));
    }
};

QTEST_GUILESS_MAIN(tst_LocalizeFile)
#include "tst_LocalizeFile.moc"
