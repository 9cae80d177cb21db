/*
 * Builds the catalogue in a fixed order, with the price list first because the later steps work on
 * what it holds.
 */
#include "catalogue/CatalogueLoader.h"

#include "catalogue/PriceList.h"

#include <QDir>

bool CatalogueLoader::load(PriceList& list, const QString& priceListFile,
                           const QString& designFolder, const EffectNames& effectNames)
{
    const bool loaded = list.loadFromFile(priceListFile);
    completeLoad(list, designFolder, effectNames);
    return loaded;
}

void CatalogueLoader::completeLoad(PriceList& list, const QString& designFolder, const EffectNames& effectNames)
{
    const QDir folder(designFolder);
    list.loadAlbumDesigns(folder.filePath(QStringLiteral("albums")));
    list.loadCalendarDesigns(folder.filePath(QStringLiteral("calendars")));
    // Must follow both design loads: before them, types whose designs are still to be read would
    // count as having none.
    list.pruneTypesWithoutDesigns();
    list.addBuiltInEffects(effectNames.none, effectNames.grayscale, effectNames.sepia);
}
