#pragma once

#include <QList>
#include <QString>

// The content of orders.data (and of a saved order), record by record, as
// the file holds it. Identifiers refer to the price list; paths are packaged
// names or full original paths depending on the form.
struct OrderData {
    struct Photo {
        QString path;
        qint32 sizeId = 0;
        qint32 effectId = 0;
        bool fit = false;
        bool autoCorrect = false;
        qint32 copies = 0;
    };
    struct Poster {
        QString path;
        qint32 mediumId = 0;
        qint32 effectId = 0;
        double widthCm = 0;  // rounded to 2 decimals when written
        double heightCm = 0; // rounded to 2 decimals when written
        bool correction = false;
        qint32 copies = 0;
    };
    struct CalendarPage {
        QString path; // empty: no picture
        qint32 designPageId = 0;
        qint32 effectId = 0;
        bool correction = false;
        quint8 rotation = 0;
    };
    struct AlbumPicture {
        QString path; // empty: no picture
        qint32 effectId = 0;
        bool correction = false;
        bool fit = false;
        quint8 rotation = 0;
    };
    struct AlbumText {
        QString text;
        quint8 alignment = 0; // 0 left, 1 right, 2 centre
        qint32 colour = 0;
        QString fontName;
        quint8 style = 0;     // 1 bold, 2 italic, 4 underline
        quint8 size = 0;      // low byte of the font size
        bool rotated = false;
    };
    struct AlbumPage {
        qint32 pageLayoutId = 0;
        QList<AlbumPicture> pictures;
        QList<AlbumText> texts;
    };
    // Header shared by calendars and albums.
    struct Product {
        qint32 position = 0; // in the order's list; gaps where products were left out
        qint32 typeId = 0;
        qint32 designId = 0;
        qint32 copies = 0;
    };
    struct Calendar : Product {
        QList<CalendarPage> pages;
    };
    struct Album : Product {
        QList<AlbumPage> pages;
    };

    QList<Photo> photos;
    QList<Poster> posters;
    QList<Calendar> calendars;
    QList<Album> albums;
};
