/*
 * Rebuilds one priced line per album type from the finished albums, adding up copies and prices;
 * finished albums without a type share one unnamed line.
 */
#include "catalogue/TzqAlbumsGroup.h"

#include "catalogue/TzqAlbumType.h"
#include "catalogue/TzqAlbums.h"

void TzqAlbumsGroup::Recalculate()
{
    Clear();
    for (int i = 0; i < m_albums->Count(); ++i) {
        const TzqAlbum* album = m_albums->Items(i);
        if (!album->Finished())
            continue;
        const TzqAlbumType* type = album->albumType();
        TzqGroupValue& value = valueFor(type, type ? type->name : QString());
        value.quantity += album->copies();
        value.price += album->Price();
    }
}
