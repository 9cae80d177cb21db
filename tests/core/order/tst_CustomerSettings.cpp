/*
 * Tests how the customer's details are kept in the settings between runs, and how the folder for
 * orders is chosen. Customer data goes through save() into an IniFile in memory and through load()
 * into a fresh Customer, so whatever differs between the two was left out by the rules of one of
 * them. Two switches in the PERSONAL section turn saving and loading off separately. The folder
 * test works on a real temporary directory because orderFolder() creates what is missing.
 */
#include "config/IniFile.h"
#include "order/Customer.h"
#include "order/CustomerSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tag goes into name, city and street, so an address stored under the wrong keys shows up in
// the comparison. The zip code is the same for all and cannot show this.
void fill(Address& address, const QString& tag)
{
    address.setName(tag + QStringLiteral(" name"));
    address.setZipCode(QStringLiteral("1011"));
    address.setCity(tag + QStringLiteral(" city"));
    address.setStreet(tag + QStringLiteral(" street"));
}

}

class tst_CustomerSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<bool>("bill");
        QTest::newRow("with invoice") << true;
        QTest::newRow("without invoice") << false;
    }

    void roundTrip()
    {
        QFETCH(bool, bill);
        Customer customer;
        fill(customer.address(), QStringLiteral("own"));
        fill(customer.transportAddress(), QStringLiteral("delivery"));
        fill(customer.billAddress(), QStringLiteral("invoice"));
        customer.setEmail(QStringLiteral("a@b.cd;e@f.gh"));
        customer.setPhone(QStringLiteral("+36 1 234 5678"));
        // Credit id and coupon code are filled so that their absence after loading means
        // something: they are not kept in the settings.
        customer.setCreditID(QStringLiteral("R-AAA-AAA-AAA"));
        customer.setCouponCode(QStringLiteral("AAAA-AAAA-AAAA-AAAA"));
        customer.setNeedBill(bill);
        IniFile settings;
        // The folder passed here ends up as SAVE/path, the same key from which orderFolder() takes
        // its answer.
        CustomerSettings::save(settings, customer, QStringLiteral("/orders"));

        QCOMPARE(settings.readString(QStringLiteral("SAVE"), QStringLiteral("path"), {}), QStringLiteral("/orders"));
        QVERIFY(!settings.findKey(QStringLiteral("PERSONAL"), QStringLiteral("credit")));
        Customer loaded;
        QVERIFY(CustomerSettings::load(settings, loaded));
        QCOMPARE(loaded.address().street(), QStringLiteral("own street"));
        QCOMPARE(loaded.transportAddress().city(), QStringLiteral("delivery city"));
        QCOMPARE(loaded.email(), customer.email());
        QCOMPARE(loaded.phone(), customer.phone());
        QCOMPARE(loaded.needBill(), bill);
        // The invoice address is kept just when an invoice is wanted. Without one, the address
        // filled above comes back empty.
        QCOMPARE(loaded.billAddress().name(), bill ? QStringLiteral("invoice name") : QString());
        QVERIFY(loaded.creditID().isEmpty());
        QVERIFY(loaded.couponCode().isEmpty());
    }

    void switchedOff()
    {
        IniFile settings;
        // "save" off makes save() leave the section as it is, so the stored name stays "kept".
        // "read" off makes load() return false and leave the customer untouched, although a name
        // is there to be read.
        settings.writeBool(QStringLiteral("PERSONAL"), QStringLiteral("save"), false);
        settings.writeBool(QStringLiteral("PERSONAL"), QStringLiteral("read"), false);
        settings.writeString(QStringLiteral("PERSONAL"), QStringLiteral("name"), QStringLiteral("kept"));
        Customer customer;
        customer.address().setName(QStringLiteral("new"));
        CustomerSettings::save(settings, customer, QStringLiteral("/orders"));
        QCOMPARE(settings.readString(QStringLiteral("PERSONAL"), QStringLiteral("name"), {}), QStringLiteral("kept"));
        Customer loaded;
        QVERIFY(!CustomerSettings::load(settings, loaded));
        QVERIFY(loaded.address().name().isEmpty());
    }

    void valueTooLongForItsFieldIsLeftOut()
    {
        IniFile settings;
        // Six characters do not fit the zip code's four. The value is dropped as a whole, not
        // shortened, and the other keys still load, so load() reports success.
        settings.writeString(QStringLiteral("PERSONAL"), QStringLiteral("zipcode"), QStringLiteral("123456"));
        settings.writeString(QStringLiteral("PERSONAL"), QStringLiteral("city"), QStringLiteral("Pécs"));
        Customer customer;
        QVERIFY(CustomerSettings::load(settings, customer));
        QVERIFY(customer.address().zipCode().isEmpty());
        QCOMPARE(customer.address().city(), QStringLiteral("Pécs"));
    }

    void orderFolder()
    {
        QTemporaryDir dir;
        IniFile settings;
        // With no SAVE/path in the settings, the folder is the given name below the base
        // directory, and it is created at once.
        const QString fallback = CustomerSettings::orderFolder(settings, dir.path(), QStringLiteral("Lumora orders"));
        QCOMPARE(fallback, QDir(dir.path()).filePath(QStringLiteral("Lumora orders")));
        QVERIFY(QFileInfo(fallback).isDir());

        // A stored path wins over the fallback, and all missing levels are created: none of a, b
        // or c exists yet.
        const QString deep = dir.filePath(QStringLiteral("a/b/c"));
        settings.writeString(QStringLiteral("SAVE"), QStringLiteral("path"), deep);
        QCOMPARE(CustomerSettings::orderFolder(settings, dir.path(), QString()), deep);
        QVERIFY(QFileInfo(deep).isDir());

        // A plain file stands where a directory would be needed, so "file/sub" cannot be created.
        // The empty result tells the caller that there is no usable folder, and the fallback is
        // not tried.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        settings.writeString(QStringLiteral("SAVE"), QStringLiteral("path"), dir.filePath(QStringLiteral("file/sub")));
        QVERIFY(CustomerSettings::orderFolder(settings, dir.path(), QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_CustomerSettings)
#include "tst_CustomerSettings.moc"
