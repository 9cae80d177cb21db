#include "order/AlbumGroup.h"

#include "catalogue/AlbumType.h"
#include "order/Albums.h"

void AlbumGroup::Recalculate()
{
    Clear();
    for (int i = 0; i < m_albums->Count(); ++i) {
        const Album* album = m_albums->Items(i);
        if (!album->Finished())
            continue;
        const AlbumType* type = album->albumType();
        PriceLine& value = valueFor(type, type ? type->name : QString());
        value.quantity += album->copies();
        value.price += album->Price();
    }
}
