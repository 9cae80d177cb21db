#include "catalogue/CatalogueLoader.h"

#include "catalogue/PriceList.h"

#include <QDir>

bool CatalogueLoader::load(PriceList& list, const QString& priceListFile,
                           const QString& designFolder, const EffectNames& effectNames)
{
    const bool loaded = list.LoadFromFile(priceListFile);
    const QDir folder(designFolder);
    list.LoadAlbumTemplates(folder.filePath(QStringLiteral("albums")));
    list.LoadCalendarTemplates(folder.filePath(QStringLiteral("calendars")));
    list.pruneTypesWithoutTemplates();
    list.addBuiltInEffects(effectNames.none, effectNames.grayscale, effectNames.sepia);
    return loaded;
}
