#pragma once

#include "io/AtomicFile.h"

#include "order/Albums.h"
#include "order/Calendars.h"
#include "order/PhotoPrints.h"
#include "order/Posters.h"
#include "catalogue/PriceList.h"
#include "order/Customer.h"
#include "order/OrderLoader.h"
#include "order/Pictures.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The order being assembled: the price list, the four product lists, the
// pictures they share and the customer. Every product change recalculates
// its list's group, then fires onChange. Products point into the price list,
// so the price list is reloaded only while the order holds no products.
class Order {
public:
    enum ErrorCode : qint32 {
        NoSpace = 1001, FolderNotCreated = 1002, PictureMissing = 1003, Cancelled = 1004, WriteFailed = 1005,
        NotListed = 1006, NothingToOrder = 1007
    };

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

    // 0 or the code of the last failure (ErrorCode); 0 after loadPriceList.
    qint32 lastError() const { return m_lastError; }
    void setLastError(qint32 code) { m_lastError = code; }
    // The file and the reason of a NoSpace, WriteFailed or NotListed
    // failure; empty for the other codes.
    const QString& lastErrorText() const { return m_lastErrorText; }
    void setFailure(qint32 code, const QString& text);
    // Forgets the last failure, its text and its picture.
    void clearError();
    // The picture that caused PictureMissing.
    const QString& missingFile() const { return m_missingFile; }
    // pictures.data is written as one zlib stream.
    bool compressPictures() const { return m_compressPictures; }
    void setCompressPictures(bool compress) { m_compressPictures = compress; }
    // Once per packaging step and per copied picture.
    std::function<void()> onProgress;
    // Asks for the medium of picture `index`; 2 means Cancel.
    std::function<int(int index)> onMediaRequest;
    // Fired by clearOrder, every product change and every customer change.
    std::function<void()> onChange;
    // The installed font family that shows an album font name; empty when
    // none does. Unset: the font name itself.
    std::function<QString(const QString& fontName)> fontList;

    // Each add takes a file only when it is a supported picture and returns
    // the new product, else none.
    PhotoPrint* addPhoto(const QString& path, PhotoSize* size, bool fit, bool correction, qint32 copies,
                       Effect* effect);
    PhotoPrint* addPhotoById(const QString& path, qint32 sizeId, qint32 effectId, qint32 copies, bool fit,
                           bool correction);
    Poster* addPoster(const QString& path, PosterMedium* medium, Effect* effect, double width,
                         qint32 copies);
    Poster* addPosterById(const QString& path, qint32 mediumId, qint32 effectId, double width, qint32 copies);
    Calendar* addCalendar(CalendarType* type, CalendarDesign* calendarDesign, qint32 copies);
    Calendar* addCalendarById(qint32 typeId, qint32 designId, qint32 copies);
    bool setCalendarPicture(Calendar* calendar, int pageIndex, const QString& path, bool correction,
                            Effect* effect, qint32 rotation);
    bool setCalendarPictureByIndex(int calendarIndex, int pageIndex, const QString& path, bool correction,
                                   qint32 effectId, qint32 rotation);
    Album* addAlbum(AlbumType* type, AlbumDesign* albumDesign, qint32 copies);
    Album* addAlbumById(qint32 typeId, qint32 designId, qint32 copies);
    AlbumPage* addAlbumPage(Album* album, qint32 pageLayoutId);
    bool setAlbumPicture(AlbumPage* page, int frameIndex, const QString& path, qint32 rotation,
                         bool correction, bool fit, qint32 effectId);
    bool setAlbumText(AlbumPage* page, int frameIndex, const QString& text, const QString& fontName,
                      bool rotated, int alignment, qint32 colour, qint32 style, qint32 size);

    // Photos + posters + albums + calendars group totals.
    double itemsTotal() const;
    // itemsTotal raised to the minimum order price.
    double orderTotal() const;
    // 0 without a chosen transport; else its fee for orderTotal, -1 when no
    // bracket (or no fee table, or no such transport) applies.
    double transportPrice() const;
    QString transportName() const;
    double grandTotal() const;

    // Loads the price list file; lastError := its status value. Refused
    // (false, nothing loaded) while the order holds products.
    bool loadPriceList(const QString& path);
    // Removes the album and calendar types without designs; refused while
    // the order holds products.
    bool prunePriceList();

    bool isEmpty() const;
    bool hasOrderableItems() const;
    // Shown by a photo, a poster, a page of a finished calendar or a frame of
    // a finished album.
    bool isPictureUsed(const Picture* picture) const;
    int usedPictureCount() const;
    // Empties the four product lists, clears the order id, fires onChange.
    // The empty order has nothing to save.
    void clearOrder();
    // A product changed since the order was last saved, loaded or cleared.
    bool hasUnsavedChanges() const { return m_unsavedChanges; }
    // The order as it stands was written to or read from its saved file.
    void markSaved() { m_unsavedChanges = false; }

    // The records of orders.data in the packaging form (packaged names,
    // finished calendars and albums only) or the saving form (full paths,
    // every product).
    OrderData orderData(bool packaging) const;
    // orders.data in that form.
    bool saveOrder(const QString& file, bool packaging, AtomicFile::Failure* failure = nullptr) const;
    // Reads a saved order into the (empty) order; false, with nothing
    // added and `error` saying why, when the file cannot be read whole.
    // Products that cannot be loaded are left out; `dropped`, when given,
    // receives each.
    bool loadOrder(const QString& file, QList<OrderLoader::Drop>* dropped = nullptr, QString* error = nullptr);
    // The same for a saved order already read (and perhaps relinked).
    QList<OrderLoader::Drop> loadOrderData(const OrderData& data);
    // folder/pictures.data: the used pictures, sorted by volume, each
    // checked by checkPicture first; zlib-compressed when compressPictures.
    bool writePicturesData(const QString& folder, AtomicFile::Failure* failure = nullptr);
    // folder/customer.data with the MD5 manifest of the folder's files; its
    // order total is priced from the items of the packaging form, exactly
    // what orders.data holds.
    bool writeCustomerData(const QString& folder, AtomicFile::Failure* failure = nullptr) const;
    // The medium and existence check of picture `index`: true passes; false
    // with `ok` cleared fails (lastError says why); false with `ok` kept asks
    // again for the same picture.
    bool checkPicture(int index, bool& ok);
    // The pictures' total size is below the volume's free bytes; else
    // lastError := NoSpace. Passes when the volume cannot be asked.
    bool hasFreeSpace(const QString& folder);
    // The packaging core: a new order id for the customer, the folder
    // `folder`/order id (an id whose folder exists is drawn again), then pictures.data, orders.data (packaging form) and
    // customer.data, with onProgress before each step. On false lastError
    // says why; what was written stays.
    bool package(const QString& folder);

    // Writes megrendeles.html of the order; false when it cannot be saved.
    bool writeSummary(const QString& file, const QString& version, AtomicFile::Failure* failure = nullptr) const;

private:
    bool holdsProducts() const;
    void changed() const;

    qint32 m_lastError = 0;
    QString m_lastErrorText;
    QString m_missingFile;
    bool m_compressPictures = false;
    bool m_unsavedChanges = false;
    bool m_clearing = false;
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
