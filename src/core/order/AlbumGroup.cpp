/*
 * Sums the copies and prices of the finished albums into one price line per album type.
 */
#include "order/AlbumGroup.h"

#include "catalogue/AlbumType.h"
#include "order/Albums.h"

void AlbumGroup::recalculate()
{
    // The loop adds to the lines, so without this a second run would count the albums twice.
    clear();
    for (int i = 0; i < m_albums->count(); ++i) {
        const Album* album = m_albums->items(i);
        if (!album->finished())
            continue;
        const AlbumType* type = album->albumType();
        PriceLine& value = valueFor(type, type ? type->name : QString());
        value.quantity += album->copies();
        value.price += album->price();
    }
}
