#pragma once

#include "catalogue/AlbumType.h"
#include "catalogue/CalendarType.h"
#include "catalogue/Effect.h"
#include "catalogue/PhotoSize.h"
#include "catalogue/PosterMedium.h"
#include "catalogue/FeeTable.h"
#include "catalogue/Transport.h"
#include "catalogue/Endpoint.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TaggedContainer;

// The lab's whole offer, read from lumora.zq3 and the design folders.
// Owns every catalogue entry; order items hold plain pointers into it, so the
// order is emptied before the list is loaded again.
class PriceList {
public:
    PriceList() = default;
    PriceList(const PriceList&) = delete;
    PriceList& operator=(const PriceList&) = delete;

    std::vector<std::unique_ptr<PhotoSize>> photoSizes;
    std::vector<std::unique_ptr<PosterMedium>> posterMedia;
    std::vector<std::unique_ptr<AlbumType>> albumTypes;
    std::vector<std::unique_ptr<Effect>> effects;
    std::vector<std::unique_ptr<CalendarType>> calendarTypes;
    std::vector<std::unique_ptr<FeeTable>> transfers;
    std::vector<std::unique_ptr<Transport>> transports;
    std::vector<std::unique_ptr<Endpoint>> updates;
    QStringList fontNames;

    double reservedReal = 0;         // tag 0
    double minimumOrderPrice = 0;    // tag 1
    qint32 defaultPhotoSizeId = 0;   // tag 2
    QString currency;                // tag 3
    double expiryDate = 0;           // tag 4, days since 1899-12-30
    qint32 priceRounding = 0;        // tag 5, raw; see roundingPosition()
    QByteArray priceListDocument;    // tag 999, MHT
    QByteArray infoDocument;         // tag 998, MHT

    // Loads lumora.zq3. Clears first; on failure returns false, with `error`
    // saying why, and keeps what was read up to the failure (no rollback).
    // A file that inflates beyond CatalogueFile::PriceListInflateLimit, or
    // whose lists declare more entries than a price list may hold, is
    // refused before its records are built.
    bool loadFromFile(const QString& fileName, QString* error = nullptr);
    // The same over an already decompressed container.
    bool loadFromContainer(const QByteArray& container, QString* error = nullptr);

    // Empties the nine lists; scalars and documents keep their values.
    void clear();

    PhotoSize* findPhotoSize(qint32 id) const;
    PosterMedium* findPosterMedia(qint32 id) const;
    Effect* findEffect(qint32 id) const;
    AlbumType* findAlbumType(qint32 id) const;
    CalendarType* findCalendarType(qint32 id) const;
    Transport* findTransport(qint32 id) const;
    FeeTable* findTransfer(qint32 id) const;
    // First endpoint whose name equals `name` ignoring letter case.
    Endpoint* findUpdate(const QString& name) const;

    Effect* addEffect(qint32 id, const QString& name, double percent, double fixed);
    // The three built-in effects in list order 0, 2, 1 with the given names.
    void addBuiltInEffects(const QString& none, const QString& grayscale, const QString& sepia);
    void deleteAlbumType(int index);
    void deleteCalendarType(int index);
    // Removes, from the last to the first, every album and calendar type that
    // received no design.
    void pruneTypesWithoutDesigns();

    // Every *.zqat / *.zqct of the folder, sorted by name; always true, a
    // file that cannot be read is skipped.
    bool loadAlbumDesigns(const QString& folder);
    bool loadCalendarDesigns(const QString& folder);
    bool loadAlbumDesign(const QString& fileName);
    bool loadCalendarDesign(const QString& fileName);
    // The same over an already decompressed design: true when it was read
    // (attached, or ignored because no type has its id), false when damaged.
    bool loadAlbumDesign(const QByteArray& container);
    bool loadCalendarDesign(const QByteArray& container);

    // Prices are rounded to a multiple of 10^roundingPosition(): the low byte
    // of tag 5 taken as a signed value.
    int roundingPosition() const { return static_cast<qint8>(priceRounding & 0xff); }

private:
    // Readers of the container's parts; they throw FormatError on short data
    // and leave in the lists what they read before it.
    void readScalars(TaggedContainer& container);
    void readLists(TaggedContainer& container);
    // `recordsLeft`: how many more records the file may hold; lowered by
    // each count read, before its records are built.
    void readAlbumTypes(TaggedContainer& container, qint64& recordsLeft);
    void readCalendarTypes(TaggedContainer& container, qint64& recordsLeft);
    static QStringList designFiles(const QString& folder, const QString& pattern);
};
