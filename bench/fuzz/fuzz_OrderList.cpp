// libFuzzer target: a hostile orders.list. What loads must save and load
// again to the same text, and no saved order's key may name a file outside
// the folder that holds the list.
#include "FuzzInputFile.h"
#include "order/OrderList.h"
#include "order/OrderListIni.h"

#include <QFileInfo>
#include <cstdlib>

namespace {
QByteArray savedText(const OrderListIni& ini, const QString& name)
{
    const QString path = QDir(fuzzFolder()).filePath(name);
    QFile file(path);
    if (!ini.save(path) || !file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

void checkSavedOrders(const OrderList& list)
{
    for (const auto& entry : list.entries(OrderList::Saved)) {
        const QString path = list.savedOrderPath(entry.key);
        if (!path.isEmpty() && QFileInfo(path).absolutePath() != QFileInfo(list.dataFolder()).absoluteFilePath())
            std::abort();
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzInputFile(QStringLiteral("orders.list"), fuzzInputBytes(data, size));
    OrderListIni ini;
    if (!ini.load(path))
        std::abort();
    const QByteArray saved = savedText(ini, QStringLiteral("saved.list"));
    OrderListIni again;
    if (!again.load(QDir(fuzzFolder()).filePath(QStringLiteral("saved.list")))
        || savedText(again, QStringLiteral("saved-again.list")) != saved)
        std::abort();
    const OrderList list(path);
    for (const QString& section : { OrderList::Packed, OrderList::Uploaded }) {
        for (const auto& entry : list.entries(section)) {
            if (!list.contains(section, entry.key))
                std::abort();
        }
    }
    checkSavedOrders(list);
    return 0;
}
