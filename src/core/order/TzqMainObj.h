#pragma once

#include "catalogue/TzqAlbums.h"
#include "catalogue/TzqCalendars.h"
#include "catalogue/TzqPhotos.h"
#include "catalogue/TzqPosters.h"
#include "catalogue/TzqPriceList.h"
#include "order/TzqCustomer.h"
#include "order/TzqPictures.h"

#include <QString>
#include <functional>
#include <memory>

// The order being assembled: the price list, the four product lists, the
// pictures they share and the customer. Every product change recalculates
// its list's group, then fires OnChange. Products point into the price list,
// so the price list is reloaded only while the order holds no products.
class TzqMainObj {
public:
    enum ErrorCode : qint32 { NoSpace = 1001, FolderNotCreated = 1002, PictureMissing = 1003, Cancelled = 1004 };

    TzqMainObj();
    TzqMainObj(const TzqMainObj&) = delete;
    TzqMainObj& operator=(const TzqMainObj&) = delete;
    ~TzqMainObj();

    TzqPriceList& priceList() { return *m_priceList; }
    const TzqPriceList& priceList() const { return *m_priceList; }
    TzqPosters& posters() { return *m_posters; }
    const TzqPosters& posters() const { return *m_posters; }
    TzqPictures& pictures() { return *m_pictures; }
    const TzqPictures& pictures() const { return *m_pictures; }
    TzqPhotos& photos() { return *m_photos; }
    const TzqPhotos& photos() const { return *m_photos; }
    TzqCalendars& calendars() { return *m_calendars; }
    const TzqCalendars& calendars() const { return *m_calendars; }
    TzqAlbums& albums() { return *m_albums; }
    const TzqAlbums& albums() const { return *m_albums; }
    TzqCustomer& customer() { return *m_customer; }
    const TzqCustomer& customer() const { return *m_customer; }

    // 0 or the code of the last failure (ErrorCode); after LoadPriceList the
    // price list's own status value.
    qint32 LastError = 0;
    // The picture that caused PictureMissing.
    QString MissingFile;
    // pictures.data is written as one zlib stream.
    bool CompressPictures = false;
    // Once per packaging step and per copied picture.
    std::function<void()> OnProgress;
    // Asks for the medium of picture `index`; 2 means Cancel.
    std::function<int(int index)> OnMediaRequest;
    // Fired by ClearOrder, every product change and every customer change.
    std::function<void()> OnChange;
    // The installed font family that shows an album font name; empty when
    // none does. Unset: the font name itself.
    std::function<QString(const QString& fontName)> FontList;

    // Each add takes a file only when it is a supported picture and returns
    // the new product, else none.
    TzqPhoto* AddPhoto(const QString& path, TzqPhotoSize* size, bool fit, bool correction, qint32 copies,
                       TzqEffect* effect);
    TzqPhoto* AddPhotoById(const QString& path, qint32 sizeId, qint32 effectId, qint32 copies, bool fit,
                           bool correction);
    TzqPoster* AddPoster(const QString& path, TzqPosterMedia* medium, TzqEffect* effect, double width,
                         qint32 copies);
    TzqPoster* AddPosterById(const QString& path, qint32 mediumId, qint32 effectId, double width, qint32 copies);
    TzqCalendar* AddCalendar(TzqCalendarType* type, TzqCalendarTemplate* calendarTemplate, qint32 copies);
    TzqCalendar* AddCalendarById(qint32 typeId, qint32 templateId, qint32 copies);
    bool SetCalendarPicture(TzqCalendar* calendar, int pageIndex, const QString& path, bool correction,
                            TzqEffect* effect, qint32 rotation);
    bool SetCalendarPictureByIndex(int calendarIndex, int pageIndex, const QString& path, bool correction,
                                   qint32 effectId, qint32 rotation);
    TzqAlbum* AddAlbum(TzqAlbumType* type, TzqAlbumTemplate* albumTemplate, qint32 copies);
    TzqAlbum* AddAlbumById(qint32 typeId, qint32 templateId, qint32 copies);
    TzqAlbumPage* AddAlbumPage(TzqAlbum* album, qint32 pageTypeId);
    bool SetAlbumPicture(TzqAlbumPage* page, int frameIndex, const QString& path, qint32 rotation,
                         bool correction, bool fit, qint32 effectId);
    bool SetAlbumText(TzqAlbumPage* page, int frameIndex, const QString& text, const QString& fontName,
                      bool rotated, int alignment, qint32 colour, qint32 style, qint32 size);

    // Photos + posters + albums + calendars group totals.
    double ItemsTotal() const;
    // ItemsTotal raised to the minimum order price.
    double OrderTotal() const;
    // 0 without a chosen transport; else its fee for OrderTotal, -1 when no
    // bracket (or no fee table, or no such transport) applies.
    double TransportPrice() const;
    QString TransportName() const;
    double GrandTotal() const;

    // Loads the price list file; LastError := its status value. Refused
    // (false, nothing loaded) while the order holds products.
    bool LoadPriceList(const QString& path);
    // Removes the album and calendar types without designs; refused while
    // the order holds products.
    bool PrunePriceList();

    bool IsEmpty() const;
    bool HasOrderableItems() const;
    // Shown by a photo, a poster, a page of a finished calendar or a frame of
    // a finished album.
    bool IsPictureUsed(const TzqPicture* picture) const;
    int UsedPictureCount() const;
    // Empties the four product lists, clears the order id, fires OnChange.
    void ClearOrder();

    // orders.data in the packaging form (packaged names, finished calendars
    // and albums only) or the saving form (full paths, every product).
    bool SaveOrder(const QString& file, bool packaging) const;
    // Reads a saved order into the (empty) order; false, with nothing
    // added, when the file cannot be read whole.
    bool LoadOrder(const QString& file);
    // folder/pictures.data: the used pictures, sorted by volume, each
    // checked by CheckPicture first; zlib-compressed when CompressPictures.
    bool WritePicturesData(const QString& folder);
    // folder/customer.data with the MD5 manifest of the folder's files.
    bool WriteCustomerData(const QString& folder) const;
    // The medium and existence check of picture `index`: true passes; false
    // with `ok` cleared fails (LastError says why); false with `ok` kept asks
    // again for the same picture.
    bool CheckPicture(int index, bool& ok);
    // The pictures' total size is below the volume's free bytes; else
    // LastError := NoSpace. Passes when the volume cannot be asked.
    bool HasFreeSpace(const QString& folder);
    // The packaging core: a new order id for the customer, the folder
    // `folder`/order id (an id whose folder exists is drawn again), then pictures.data, orders.data (packaging form) and
    // customer.data, with OnProgress before each step. On false LastError
    // says why; what was written stays.
    bool Package(const QString& folder);

    // Writes megrendeles.html of the order; false when it cannot be saved.
    bool WriteSummary(const QString& file, const QString& version) const;

private:
    bool holdsProducts() const;
    void changed() const;

    std::unique_ptr<TzqPriceList> m_priceList;
    std::unique_ptr<TzqPosters> m_posters;
    std::unique_ptr<TzqPictures> m_pictures;
    std::unique_ptr<TzqPhotos> m_photos;
    std::unique_ptr<TzqCalendars> m_calendars;
    std::unique_ptr<TzqAlbums> m_albums;
    std::unique_ptr<TzqCustomer> m_customer;
    // MD5 of the pictures.data written last, and the folder it went to.
    QString m_picturesDigestFolder;
    QString m_picturesDigest;
};
