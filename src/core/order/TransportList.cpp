/*
 * Filters the price list's transports, then sorts them and puts the preferred one on top. The
 * entries point into the price list and hold finished price texts, so the list must be built again
 * when the catalogue or the order total changes.
 */
#include "order/TransportList.h"

#include "catalogue/AmountText.h"
#include "catalogue/FeeTable.h"
#include "catalogue/PriceList.h"
#include "order/Order.h"

#include <algorithm>

namespace {

constexpr qint32 firstTransportId = 1;
constexpr qint32 lastMediaTransportId = 2;

bool offered(const Transport& transport, qint32 region, qint32 mediaId)
{
    // With a medium id above 0 a transport of id 3 is left out whatever its region.
    if (mediaId > 0 && transport.id > lastMediaTransportId)
        return false;
    return region == TransportList::AllRegions || transport.mapRegion == region
        || transport.mapRegion == TransportList::AllRegions;
}

}

QList<TransportList::Entry> TransportList::build(const Order& order, qint32 region, qint32 mediaId)
{
    QList<Entry> entries;
    const PriceList& list = order.priceList();
    for (const auto& transport : list.transports) {
        if (offered(*transport, region, mediaId))
            entries.append({ transport.get(), title(*transport), priceText(order, *transport) });
    }
    // Stable, so transports with the same prefix keep the price list's order; those without a
    // prefix come first.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.transport->titlePrefix.compare(b.transport->titlePrefix, Qt::CaseInsensitive) < 0;
    });
    const auto first = std::find_if(entries.begin(), entries.end(),
                                    [](const Entry& entry) { return entry.transport->id == firstTransportId; });
    if (first != entries.end())
        std::rotate(entries.begin(), first, first + 1);
    return entries;
}

QString TransportList::title(const Transport& transport)
{
    if (transport.titlePrefix.isEmpty())
        return transport.name;
    return transport.titlePrefix + QStringLiteral(" - ") + transport.name;
}

double TransportList::price(const Order& order, const Transport& transport)
{
    const FeeTable* fees = order.priceList().findTransfer(transport.transferId);
    // A transfer id without a fee table also gives -1, and priceText() passes that on like an
    // amount.
    return fees ? fees->feeFor(order.orderTotal()) : -1;
}

QString TransportList::priceText(const Order& order, const Transport& transport)
{
    return amountText(price(order, transport), order.priceList().currency);
}
