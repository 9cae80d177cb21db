/*
 * Dumps, verifies, unpacks, prices and packages orders from the command line. runOrderCommand
 * picks a handler by the first word and passes it the rest; the handler's return value is the exit
 * code. The handlers take their options and operands from LabArguments and test ok() before they
 * use them. Dump, verify and extract work on an order's files directly, while price and package
 * first fill an Order through loadOrder, which needs a program folder for its price list.
 */
#include "LabArguments.h"
#include "LabCommandLine.h"
#include "LabCommands.h"
#include "LabHelp.h"
#include "LabOutput.h"
#include "LabSource.h"
#include "order/OrderFolderCheck.h"
#include "OrderJson.h"
#include "PictureExtractor.h"
#include "order/PicturesDataReader.h"

#include "catalogue/CatalogueLoader.h"
#include "order/OrderDataFile.h"
#include "order/OrderDataPrice.h"
#include "order/OrderPackager.h"
#include "order/OrderFolder.h"
#include "order/Order.h"
#include "order/OrderList.h"
#include "platform/PartnerFile.h"
#include "version/ProgramVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {
QString folderFile(const QString& folder, const char* name)
{
    return QDir(folder).filePath(QString::fromLatin1(name));
}

// Gathers everything before it prints the first byte, so a folder that fails halfway gives an
// error message and no partial JSON.
int dumpFolder(const QString& folder)
{
    OrderFolder center;
    // The second call runs only when the first succeeds, and errorCode() describes whichever
    // failed. The customer, version, totals and manifest printed below are taken from this object,
    // so it has to be filled first.
    if (!center.checkFolder(folder) || !center.readCustomerFile(folder))
        return LabOutput::fail(QStringLiteral("%1: not a valid order folder (%2)").arg(folder).arg(center.errorCode()));
    OrderData order;
    if (!OrderDataFile::load(folderFile(folder, "orders.data"), order))
        return LabOutput::fail(QStringLiteral("%1: orders.data cannot be read").arg(folder));
    PicturesDataReader reader;
    QJsonArray pictures;
    // The reader has to be told whether the pictures are compressed; that flag comes from the
    // OrderFolder filled above.
    if (!reader.open(folderFile(folder, "pictures.data"), center.picturesCompressed() != 0))
        return LabOutput::fail(reader.error());
    for (qint32 i = 0; i < reader.count(); ++i) {
        PicturesDataReader::Entry entry;
        // The entries are read in sequence, header and then body, although no picture content is
        // printed. A failure in either part ends the dump with the reader's error.
        if (!reader.readHeader(entry) || !reader.readBody(entry, {}))
            return LabOutput::fail(reader.error());
        pictures.append(QJsonObject{{QStringLiteral("packaged_name"), entry.packagedName},
                                    {QStringLiteral("size"), entry.size},
                                    {QStringLiteral("file_name"), entry.fileName}});
    }
    QJsonArray manifest;
    for (const CustomerDataFile::ManifestEntry& entry : center.manifest())
        manifest.append(QJsonObject{{QStringLiteral("name"), entry.name}, {QStringLiteral("value"), entry.value}});
    // The products are written one at a time where a placeholder stands.
    const QString placeholder = QStringLiteral("\u0001orders-%1\u0001").arg(QRandomGenerator::global()->generate64(), 0, 36);
    const QByteArray json = QJsonDocument(QJsonObject{
        {QStringLiteral("kind"), QStringLiteral("folder")},
        {QStringLiteral("orders"), placeholder},
        {QStringLiteral("customer"), OrderJson::fromCustomer(center.customer())},
        {QStringLiteral("version"), center.version()},
        {QStringLiteral("pictures_compressed"), center.picturesCompressed() != 0},
        {QStringLiteral("order_total"), center.orderTotal()},
        {QStringLiteral("manifest"), manifest},
        {QStringLiteral("pictures"), pictures}}).toJson(QJsonDocument::Indented);
    const QByteArray quoted = QJsonDocument(QJsonArray{placeholder}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    // The position has to be searched because QJsonObject orders its keys itself: "customer" comes
    // before "orders" whatever the order in the list above.
    const qsizetype at = json.indexOf(quoted);
    // The text up to here ends after the key "orders" and its colon, so the brace opens the object
    // that takes the placeholder's place.
    LabOutput::printJsonText(json.left(at) + "{\n");
    OrderJson::writeOrderData(order, 2, &LabOutput::printJsonText);
    // Closes that object and continues right behind the placeholder's closing quote, where the
    // comma before the next key stands.
    LabOutput::printJsonText("    }" + json.mid(at + quoted.size()));
    return 0;
}

// Accepts two kinds of input and tells them apart by whether the path is a folder. The "kind" key
// in the output, "folder" or "saved", says which one was read.
int dump(const QStringList& words)
{
    LabArguments args(QStringLiteral("order dump"), words);
    const QStringList operands = args.operands({ QStringLiteral("PATH") });
    if (!args.ok())
        return args.usageError();
    const QString path = operands.first();
    if (const int missing = LabOutput::failWhenMissing(path))
        return missing;
    if (QFileInfo(path).isDir())
        return dumpFolder(path);
    OrderData order;
    QString error;
    if (!OrderDataFile::load(path, order, &error))
        return LabOutput::fail(QStringLiteral("%1: %2").arg(path, error));
    // A saved order has no customer or picture list here, so the frame is short enough to write by
    // hand around the products. The file is loaded by then, so a load failure prints no JSON.
    LabOutput::printJsonText("{\n    \"kind\": \"saved\",\n    \"orders\": {\n");
    OrderJson::writeOrderData(order, 2, &LabOutput::printJsonText);
    LabOutput::printJsonText("    }\n}\n");
    return 0;
}

// The order total of customer.data against the total priced from the
// packaged items with the price list of `appDir`; on a difference `result`
// says what differs and false is returned.
bool checkTotal(const QString& folder, const QString& appDir, QJsonObject& result)
{
    // Marks the result as failed in the form the caller prints. insert() replaces a value already
    // under the key, so "valid" turns false even if the folder check had set it to true.
    const auto fail = [&result](const QString& check, const QString& message) {
        result.insert(QStringLiteral("valid"), false);
        result.insert(QStringLiteral("check"), check);
        result.insert(QStringLiteral("message"), message);
        return false;
    };
    // Loaded before the order files, so a folder without a readable price list is reported as the
    // check "price_list", whatever state the order is in.
    PriceList priceList;
    if (!QFileInfo(appDir).isDir()
        || !CatalogueLoader::load(priceList, QDir(appDir).filePath(QStringLiteral("lumora.zq3")), appDir, {}))
        return fail(QStringLiteral("price_list"), QStringLiteral("%1: no readable price list").arg(appDir));
    OrderFolder center;
    OrderData data;
    if (!center.readCustomerFile(folder) || !OrderDataFile::load(folderFile(folder, "orders.data"), data))
        return fail(QStringLiteral("order_total"), QStringLiteral("%1: the order files cannot be read").arg(folder));
    const OrderDataPrice pricing(priceList);
    // The two totals count as equal when they differ by less than 0.005: 1990 against 1990.004
    // passes, 1990 against 1990.01 does not.
    const double stored = center.orderTotal();
    const double computed = pricing.orderTotal(data);
    const QStringList unknown = pricing.unknownEntries(data);
    // The amounts are added before the checks below, so the output shows them for a failed check
    // as well as for a passed one.
    result.insert(QStringLiteral("order_total"), stored);
    result.insert(QStringLiteral("computed_order_total"), computed);
    result.insert(QStringLiteral("items_total"), pricing.itemsTotal(data));
    // Tested before the totals are compared, so when items are unknown and the totals differ too,
    // the check is named "price_list_entries" and the items are listed.
    if (!unknown.isEmpty()) {
        result.insert(QStringLiteral("unknown"), QJsonArray::fromStringList(unknown));
        return fail(QStringLiteral("price_list_entries"),
                    QStringLiteral("items not in the price list: ") + unknown.join(QStringLiteral(", ")));
    }
    // Totals are whole or two-decimal amounts; anything below a cent is noise.
    if (qAbs(stored - computed) >= 0.005)
        return fail(QStringLiteral("order_total"),
                    QStringLiteral("customer.data says %1, the packaged items cost %2").arg(stored).arg(computed));
    return true;
}

// Prints the result as JSON whether the order is valid or not, so a failed check shows in the
// output and in exit code 1 and not as a message on standard error.
int verify(const QStringList& words)
{
    LabArguments args(QStringLiteral("order verify"), words);
    const QString appDir = args.option(QStringLiteral("--app-dir"));
    const QStringList operands = args.operands({ QStringLiteral("FOLDER") });
    if (!args.ok())
        return args.usageError();
    OrderFolderCheck check(operands.first());
    bool valid = check.run();
    QJsonObject result = check.result();
    // The price check runs only for a folder that passed the first check, and only when --app-dir
    // was given. It adds its findings to the same result object.
    if (valid && !appDir.isEmpty())
        valid = checkTotal(operands.first(), appDir, result);
    LabOutput::printJson(result);
    return valid ? 0 : 1;
}

// Leaves the reading and writing to PictureExtractor and prints its written() report once run()
// has succeeded.
int extract(const QStringList& words)
{
    LabArguments args(QStringLiteral("order extract"), words);
    const QString output = args.requiredOption(QStringLiteral("-o"), QStringLiteral("DIR"));
    const QStringList operands = args.operands({ QStringLiteral("FOLDER") });
    if (!args.ok())
        return args.usageError();
    PictureExtractor extractor(operands.first(), output);
    if (!extractor.run())
        return LabOutput::fail(extractor.error());
    LabOutput::printJson(extractor.written());
    return 0;
}

// Loads the catalogue of `appDir` as the program does, then the saved order.
// Every product left out is named on standard error; unless `allowMissing`
// the load then fails.
bool loadOrder(Order& order, const QString& appDir, const QString& saved, bool allowMissing, QString& error)
{
    // Both paths are tested before the catalogue is loaded, so a mistyped path is named as such
    // instead of appearing as a load failure.
    if (!QFileInfo::exists(saved)) {
        error = QStringLiteral("%1: no such file").arg(saved);
        return false;
    }
    if (!QFileInfo(appDir).isDir()) {
        error = QStringLiteral("%1: not a folder").arg(appDir);
        return false;
    }
    // Fills the price list inside the order itself. This has to come before order.loadOrder(),
    // which would otherwise run while the price list is still unfilled.
    if (!CatalogueLoader::load(order.priceList(), QDir(appDir).filePath(QStringLiteral("lumora.zq3")), appDir, {})) {
        error = QStringLiteral("%1: no readable price list").arg(appDir);
        return false;
    }
    // loadOrder() can succeed and still leave products out; those are collected here and do not
    // make it return false.
    QList<OrderLoader::Drop> dropped;
    QString reason;
    if (!order.loadOrder(saved, &dropped, &reason)) {
        error = QStringLiteral("%1: %2").arg(saved, reason);
        return false;
    }
    for (const OrderLoader::Drop& drop : dropped)
        LabOutput::warn(QStringLiteral("left out: ") + OrderLoader::describe(drop));
    // The warnings above are printed in either case. With two products left out and no
    // --allow-missing, there are two "left out:" lines and then an error that gives the count 2.
    if (!dropped.isEmpty() && !allowMissing) {
        error = QStringLiteral("%1: %2 products or pictures cannot be loaded (--allow-missing goes on without them)")
                    .arg(saved)
                    .arg(dropped.size());
        return false;
    }
    return true;
}

// Lists the lines of one price group. A group without lines gives an empty array, so its key still
// appears in the output.
QJsonArray groupLines(const PriceGroup& group)
{
    QJsonArray lines;
    for (int i = 0; i < group.count(); ++i) {
        const PriceLine* value = group.values(i);
        lines.append(QJsonObject{{QStringLiteral("name"), value->name},
                                 {QStringLiteral("quantity"), value->quantity},
                                 {QStringLiteral("price"), value->price}});
    }
    return lines;
}

// Calculates without writing any order files: the amounts are read from the loaded order and
// printed.
int price(const QStringList& words)
{
    LabArguments args(QStringLiteral("order price"), words);
    const QString appDir = args.requiredOption(QStringLiteral("--app-dir"), QStringLiteral("DIR"));
    const QString transport = args.option(QStringLiteral("--transport"));
    const bool allowMissing = args.flag(QStringLiteral("--allow-missing"));
    const QStringList operands = args.operands({ QStringLiteral("SAVED.zqs") });
    if (!args.ok())
        return args.usageError();
    Order order;
    QString error;
    if (!loadOrder(order, appDir, operands.first(), allowMissing, error))
        return LabOutput::fail(error);
    // Has to come before the totals are read below, so that they are calculated with the chosen
    // transport. Without the option the customer stays as loadOrder left it.
    if (!transport.isEmpty()) {
        bool ok = false;
        // toInt() accepts the whole text or nothing, so "12x" is refused with exit 1. Whether the
        // price list has a transport with that number is not looked up at this point.
        const int id = transport.toInt(&ok);
        if (!ok)
            return LabOutput::fail(QStringLiteral("%1: not a transport id").arg(transport));
        order.customer().setTransportIndex(id);
    }
    LabOutput::printJson(QJsonObject{
        {QStringLiteral("groups"),
         QJsonObject{{QStringLiteral("photos"), groupLines(order.photos().group())},
                     {QStringLiteral("posters"), groupLines(order.posters().group())},
                     {QStringLiteral("calendars"), groupLines(order.calendars().group())},
                     {QStringLiteral("albums"), groupLines(order.albums().group())}}},
        {QStringLiteral("items_total"), order.itemsTotal()},
        {QStringLiteral("order_total"), order.orderTotal()},
        {QStringLiteral("transport_price"), order.transportPrice()},
        {QStringLiteral("grand_total"), order.grandTotal()},
        {QStringLiteral("currency"), order.priceList().currency}});
    return 0;
}

// GenericDataLocation does not include the application's name, so the path is the same for each
// program that asks. On Linux it is usually ~/.local/share/Lumora 3/orders.list.
QString orderListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Lumora 3/orders.list");
}

// Gives the headline for the order's last error. A missing picture adds its file name on a second
// line, and a code without a case of its own gets the default text.
QString packagingErrorTitle(const Order& order)
{
    switch (order.lastError()) {
    case Order::NoSpace:
        return QStringLiteral("Not enough free space");
    case Order::FolderNotCreated:
        return QStringLiteral("Can not create output directory");
    case Order::PictureMissing:
        return QStringLiteral("File not found\n") + order.missingFile();
    case Order::Cancelled:
        return QStringLiteral("Aborted by user");
    case Order::WriteFailed:
        return QStringLiteral("Can not write the order");
    case Order::NotListed:
        return QStringLiteral("The order is packaged but not listed");
    case Order::NothingToOrder:
        return QStringLiteral("Nothing to order");
    default:
        return QStringLiteral("Undefined error");
    }
}

// Puts the detailed text, when there is one, on a new line below the title; without it no empty
// line is left at the end.
QString packagingError(const Order& order)
{
    const QString title = packagingErrorTitle(order);
    return order.lastErrorText().isEmpty() ? title : title + QLatin1Char('\n') + order.lastErrorText();
}

// Works in a fixed order: check the options, read the customer file, load the order, complete its
// customer, then package. The checks that need the least come first, and the new folder is not
// begun until everything has been read.
int package(const QStringList& words)
{
    LabArguments args(QStringLiteral("order package"), words);
    const QString appDir = args.requiredOption(QStringLiteral("--app-dir"), QStringLiteral("DIR"));
    const QString customerFile = args.requiredOption(QStringLiteral("--customer"), QStringLiteral("C.json"));
    const QString parent = args.requiredOption(QStringLiteral("--out"), QStringLiteral("PARENT"));
    // The default is given as text because it takes the same path through toInt() as a typed
    // value.
    const QString zipType = args.option(QStringLiteral("--ziptype"), QStringLiteral("0"));
    const QString name = args.option(QStringLiteral("--name"));
    const bool allowMissing = args.flag(QStringLiteral("--allow-missing"));
    const QStringList operands = args.operands({ QStringLiteral("SAVED.zqs") });
    if (!args.ok())
        return args.usageError();
    bool zipTypeOk = false;
    const int zipTypeValue = zipType.toInt(&zipTypeOk);
    // "3", "-1" and "auto" are all refused here. The exit code is 2, as for other mistakes on the
    // command line, while unreadable files below give 1.
    if (!zipTypeOk || zipTypeValue < 0 || zipTypeValue > 2)
        return LabOutput::fail(
            QStringLiteral("lumora-lab order package: --ziptype is 0 (always compress), 1 (never) or 2 (automatic), not \"%1\"")
                .arg(zipType),
            2);
    // The customer file is tested and parsed before the order, so a mistake in it shows without
    // loading the catalogue.
    if (const int missing = LabOutput::failWhenMissing(customerFile))
        return missing;
    QJsonObject customer;
    QString error;
    if (!LabSource::readObject(customerFile, customer, error))
        return LabOutput::fail(error);
    Order order;
    if (!loadOrder(order, appDir, operands.first(), allowMissing, error))
        return LabOutput::fail(error);
    // Comes after loadOrder, so the values of the customer file are applied to the order that has
    // been loaded.
    OrderJson::toCustomer(customer, order.customer());
    // The partner id is taken from PartnerFile and not from the customer's JSON. It is set after
    // toCustomer, so the value from PartnerFile is the one that stands.
    order.customer().setPartnerId(PartnerFile::read().partnerId);
    // The choice may depend on the pictures, which are passed in, so this has to follow the
    // loading of the order. The order's present setting is handed over as well.
    order.setCompressPictures(OrderPackager::compressPicturesFor(zipTypeValue, order.pictures(), order.compressPictures()));
    // No one can insert a medium here: every request is answered Cancel.
    order.onMediaRequest = [](int) { return 2; };

    // The list lies outside the folder given with --out, so the new order is recorded in the
    // user's own list wherever its folder is put.
    const QString listPath = orderListPath();
    // path() drops the file name, so this makes the folder that holds the list. An existing folder
    // is no error for mkpath().
    QDir().mkpath(QFileInfo(listPath).path());
    OrderList orderList(listPath);
    OrderPackager packager(order);
    // Applies to the folder the same LabCommandLine::shown that warn() applies to messages.
    packager.listedName = [](const QString& folder) { return LabCommandLine::shown(folder); };
    // One call for both steps. It can return false although the folder is complete, when the entry
    // in the list is what failed, so the folder is looked at separately below.
    const bool recorded = packager.packageAndRecord(parent, ProgramVersion::Text, name, orderList);
    // A complete folder that only missed the list can still be sent: say where.
    if (!packager.folder().isEmpty())
        LabOutput::printJson(QJsonObject{{QStringLiteral("folder"), packager.folder()},
                                         {QStringLiteral("order_id"), order.customer().orderID()}});
    // Starts the message with the number of the error, followed by its text. When the folder was
    // packaged but not listed, standard output already holds the JSON with folder and order id,
    // and the exit code is still 1.
    if (!recorded)
        return LabOutput::fail(QStringLiteral("%1 %2").arg(order.lastError()).arg(packagingError(order)));
    return 0;
}
}

// Entry point of the order commands. The handlers receive the words after the action, and each
// returns the exit code directly.
int runOrderCommand(const QStringList& args)
{
    // Empty when no action was typed; none of the comparisons match then, and the last line
    // reports a missing command.
    const QString action = args.value(0);
    if (action == QStringLiteral("dump"))
        return dump(args.mid(1));
    if (action == QStringLiteral("verify"))
        return verify(args.mid(1));
    if (action == QStringLiteral("extract"))
        return extract(args.mid(1));
    if (action == QStringLiteral("price"))
        return price(args.mid(1));
    if (action == QStringLiteral("package"))
        return package(args.mid(1));
    // The one action whose handler is not a function of this namespace block; it takes its words
    // and returns its exit code like the others.
    if (action == QStringLiteral("upload"))
        return runOrderUpload(args.mid(1));
    // The names offered in the message come from the help table, so an action added here needs a
    // row there to be listed.
    return LabHelp::unknownCommand(QStringLiteral("order"), action);
}
