/*
 * Builds under one root folder what an order test reads: private settings folders, a program
 * folder with its catalogue, two pictures, a saved order and a customer file. make() fills the
 * struct's paths as it goes and packageArguments() only turns them into a command line, so make()
 * has to run first. fillCatalogue() serves both the catalogue written to disk and the price list
 * of the order in memory, which keeps their ids and prices equal.
 */
#include "LabOrderFixture.h"

#include "ModelFixture.h"
#include "TestSupport.h"
#include "catalogue/PriceListWriter.h"
#include "order/Order.h"

#include <QDir>
#include <QTest>

void LabOrderFixture::fillCatalogue(PriceList& list)
{
    list.currency = QStringLiteral("Ft");
    ModelFixture::addPhotoSize(list, 1, 35);
    ModelFixture::addPhotoSize(list, 2, 120);
    auto fees = std::make_unique<FeeTable>();
    fees->id = 9;
    fees->firstLimit = 100000;
    fees->firstFee = 990;
    // The transport finds its fees by number: transferId 9 below has to stay equal to fees->id.
    list.transfers.push_back(std::move(fees));
    auto transport = std::make_unique<Transport>();
    transport->owner = &list;
    transport->id = 61;
    transport->name = QStringLiteral("courier");
    transport->transferId = 9;
    list.transports.push_back(std::move(transport));
}

bool LabOrderFixture::make(const QString& root)
{
    const QDir dir(root);
    // These hold for the whole process and stay set after make() returns; child processes inherit
    // them by default.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("etc")).toUtf8());
    orderList = dir.filePath(QStringLiteral("data/Lumora 3/orders.list"));
    // QVERIFY leaves its function with a plain return, which a bool function cannot have, hence
    // the lambda. A failure ends only the lambda and make() runs on.
    [&] { QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("etc/Lumora 3")))); }();
    TestSupport::writeFile(dir.filePath(QStringLiteral("etc/Lumora 3/partner.ini")),
                           "[Lumora 3]\r\nPartnerID=4711\r\n");

    appDir = dir.filePath(QStringLiteral("app"));
    [&] { QVERIFY(QDir().mkpath(appDir)); }();
    PriceList catalogue;
    fillCatalogue(catalogue);
    [&] { QVERIFY(PriceListWriter::save(catalogue, QDir(appDir).filePath(QStringLiteral("lumora.zq3")))); }();

    [&] { QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("pics")))); }();
    pictures = {ModelFixture::writePicture(dir.filePath(QStringLiteral("pics/one.jpg")), QSize(300, 200)),
                ModelFixture::writePicture(dir.filePath(QStringLiteral("pics/two.jpg")), QSize(200, 300))};
    Order order;
    fillCatalogue(order.priceList());
    [&] {
        QVERIFY(order.addPhotoById(pictures.at(0), 1, 0, 2, true, false));
        QVERIFY(order.addPhotoById(pictures.at(1), 2, 0, 1, false, true));
        QVERIFY(order.addPhotoById(pictures.at(0), 2, 0, 1, false, true));
    }();
    saved = dir.filePath(QStringLiteral("order.zqs"));
    [&] { QVERIFY(order.saveOrder(saved, false)); }();

    customer = dir.filePath(QStringLiteral("customer.json"));
    TestSupport::writeFile(customer, R"({"name": "Kiss Éva", "email": "eva@example.org", "phone": "+36 1 234",
        "zip": "1111", "city": "Budapest", "street": "Fő utca 1", "transport_id": 61})");
    // Catches a failure from any of the lambdas above, but also one the test function had recorded
    // before calling make().
    return !QTest::currentTestFailed();
}

QStringList LabOrderFixture::packageArguments(const QString& out, const QString& other) const
{
    return {QStringLiteral("order"), QStringLiteral("package"), other.isEmpty() ? saved : other,
            QStringLiteral("--app-dir"), appDir,
            QStringLiteral("--customer"), customer, QStringLiteral("--out"), out};
}
