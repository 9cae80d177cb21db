// The writes of orderdesk that must survive a SIGKILL, driven in a loop for
// bench/crash-trials.sh: the same core calls the program makes when it saves
// its settings file, changes orders.list and saves an order. Each mode first
// writes its two versions A and B to REFDIR/a and REFDIR/b, prints "ready",
// then writes A, B, A, ... to TARGET until it is killed. After the kill,
// TARGET must equal REFDIR/a or REFDIR/b, or be absent.
//
// Usage: bench_CrashWriter settings REFDIR TARGET
//        bench_CrashWriter orders-list REFDIR TARGET
//        bench_CrashWriter saved-order REFDIR TARGET APPDIR PICTURE...
//        bench_CrashWriter packed LIST      (prints the "PACKED" keys of LIST;
//                                            exit 1 when LIST does not load)

#include "catalogue/CatalogueLoader.h"
#include "config/IniFile.h"
#include "config/SettingsSchema.h"
#include "order/Order.h"
#include "order/OrderList.h"
#include "order/OrderListIni.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using Writer = std::function<bool(const QString& path, int version)>;

int writeForever(const QString& refDir, const QString& target, const Writer& write)
{
    QDir().mkpath(refDir);
    if (!write(refDir + QStringLiteral("/a"), 0) || !write(refDir + QStringLiteral("/b"), 1)) {
        std::fprintf(stderr, "cannot write the versions in %s\n", qPrintable(refDir));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (int version = 0;; version = 1 - version) {
        if (!write(target, version)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
}

// As the settings dialog and the program's exit save them.
bool writeSettings(const QString& path, int version)
{
    IniFile ini;
    SettingsSchema::declare(ini);
    SettingsSchema::writeInteger(ini, SettingsSchema::UpdateAttempts, version == 0 ? 3 : 7);
    SettingsSchema::writeString(ini, SettingsSchema::MainLanguage,
                                version == 0 ? QStringLiteral("hungarian.lang") : QStringLiteral("english.lang"));
    return ini.saveXmlFile(path, false);
}

// As saving an order under a name lists it; the file is new at first.
bool writeOrdersList(const QString& path, int version)
{
    OrderList list(path);
    return list.setTitle(OrderList::Saved, QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}.zqs"),
                         version == 0 ? QStringLiteral("Nyári képek") : QStringLiteral("Őszi képek – 2"));
}

std::unique_ptr<Order> orderOf(const QString& appDir, const QStringList& pictures, int copies)
{
    auto order = std::make_unique<Order>();
    CatalogueLoader::load(order->priceList(), appDir + QStringLiteral("/lumora.zq3"), appDir + u'/', {});
    if (order->priceList().photoSizes.empty())
        return nullptr;
    PhotoSize* size = order->priceList().photoSizes.front().get();
    for (const QString& picture : pictures) {
        if (!order->addPhoto(picture, size, false, true, copies, nullptr))
            return nullptr;
    }
    return order;
}

int printPacked(const QString& path)
{
    OrderListIni ini;
    if (!ini.load(path))
        return 1;
    for (const OrderList::Entry& entry : OrderList(path).entries(OrderList::Packed))
        std::printf("%s\n", entry.key.toLocal8Bit().constData());
    return 0;
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QStringLiteral("packed") && args.size() == 3)
        return printPacked(args[2]);
    if (mode == QStringLiteral("settings") && args.size() == 4)
        return writeForever(args[2], args[3], writeSettings);
    if (mode == QStringLiteral("orders-list") && args.size() == 4)
        return writeForever(args[2], args[3], writeOrdersList);
    if (mode == QStringLiteral("saved-order") && args.size() >= 6) {
        const std::unique_ptr<Order> versions[] = { orderOf(args[4], args.mid(5), 1), orderOf(args[4], args.mid(5), 2) };
        if (!versions[0] || !versions[1]) {
            std::fprintf(stderr, "no order from %s and the pictures\n", qPrintable(args[4]));
            return 1;
        }
        return writeForever(args[2], args[3], [&versions](const QString& path, int version) {
            return versions[version]->saveOrder(path, false);
        });
    }
    std::fprintf(stderr, "usage: see the head of bench/bench_CrashWriter.cpp\n");
    return 2;
}
