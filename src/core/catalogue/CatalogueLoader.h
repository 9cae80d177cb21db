#pragma once

#include <QString>

class PriceList;

// The catalogue as the program loads it: the price list, then the album and
// calendar designs of the folder's "albums" and "calendars" sub-folders, then
// the types without designs removed, then the three built-in effects.
class CatalogueLoader {
public:
    struct EffectNames {
        QString none = QStringLiteral("none");
        QString grayscale = QStringLiteral("grayscale");
        QString sepia = QStringLiteral("sepia");
    };

    // Runs every step whatever the price list load gave (the program goes on
    // with what was read); returns the result of the price list load.
    static bool load(PriceList& list, const QString& priceListFile, const QString& designFolder,
                     const EffectNames& effectNames);
    // The steps after the price list load: designs, pruning, effects. For a
    // program that shows the price list's first screen before the rest.
    static void completeLoad(PriceList& list, const QString& designFolder, const EffectNames& effectNames);
};
