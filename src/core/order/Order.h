#pragma once

#include "order/Albums.h"
#include "order/Calendars.h"
#include "order/PhotoPrints.h"
#include "order/Posters.h"
#include "catalogue/PriceList.h"
#include "order/Customer.h"
#include "order/Pictures.h"

#include <QString>
#include <functional>
#include <memory>

// The order being assembled: the price list, the four product lists, the
// pictures they share and the customer. Every product change recalculates
// its list's group, then fires OnChange. Products point into the price list,
// so the price list is reloaded only while the order holds no products.
class Order {
public:
    enum ErrorCode : qint32 { NoSpace = 1001, FolderNotCreated = 1002, PictureMissing = 1003, Cancelled = 1004 };

    Order();
    Order(const Order&) = delete;
    Order& operator=(const Order&) = delete;
    ~Order();

    PriceList& priceList() { return *m_priceList; }
    const PriceList& priceList() const { return *m_priceList; }
    Posters& posters() { return *m_posters; }
    const Posters& posters() const { return *m_posters; }
    Pictures& pictures() { return *m_pictures; }
    const Pictures& pictures() const { return *m_pictures; }
    PhotoPrints& photos() { return *m_photos; }
    const PhotoPrints& photos() const { return *m_photos; }
    Calendars& calendars() { return *m_calendars; }
    const Calendars& calendars() const { return *m_calendars; }
    Albums& albums() { return *m_albums; }
    const Albums& albums() const { return *m_albums; }
    Customer& customer() { return *m_customer; }
    const Customer& customer() const { return *m_customer; }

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
    PhotoPrint* AddPhoto(const QString& path, PhotoSize* size, bool fit, bool correction, qint32 copies,
                       Effect* effect);
    PhotoPrint* AddPhotoById(const QString& path, qint32 sizeId, qint32 effectId, qint32 copies, bool fit,
                           bool correction);
    Poster* AddPoster(const QString& path, PosterMedium* medium, Effect* effect, double width,
                         qint32 copies);
    Poster* AddPosterById(const QString& path, qint32 mediumId, qint32 effectId, double width, qint32 copies);
    Calendar* AddCalendar(CalendarType* type, CalendarDesign* calendarTemplate, qint32 copies);
    Calendar* AddCalendarById(qint32 typeId, qint32 templateId, qint32 copies);
    bool SetCalendarPicture(Calendar* calendar, int pageIndex, const QString& path, bool correction,
                            Effect* effect, qint32 rotation);
    bool SetCalendarPictureByIndex(int calendarIndex, int pageIndex, const QString& path, bool correction,
                                   qint32 effectId, qint32 rotation);
    Album* AddAlbum(AlbumType* type, AlbumDesign* albumTemplate, qint32 copies);
    Album* AddAlbumById(qint32 typeId, qint32 templateId, qint32 copies);
    AlbumPage* AddAlbumPage(Album* album, qint32 pageTypeId);
    bool SetAlbumPicture(AlbumPage* page, int frameIndex, const QString& path, qint32 rotation,
                         bool correction, bool fit, qint32 effectId);
    bool SetAlbumText(AlbumPage* page, int frameIndex, const QString& text, const QString& fontName,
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
    bool IsPictureUsed(const Picture* picture) const;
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

    std::unique_ptr<PriceList> m_priceList;
    std::unique_ptr<Posters> m_posters;
    std::unique_ptr<Pictures> m_pictures;
    std::unique_ptr<PhotoPrints> m_photos;
    std::unique_ptr<Calendars> m_calendars;
    std::unique_ptr<Albums> m_albums;
    std::unique_ptr<Customer> m_customer;
    // MD5 of the pictures.data written last, and the folder it went to.
    QString m_picturesDigestFolder;
    QString m_picturesDigest;
};
