#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>

class CalendarType;

// A calendar design (one .zqct file). Images are kept as the file's bytes.
class CalendarDesign {
public:
    enum Image { Preview, CoverLandscape, CoverPortrait, PageLandscape, PagePortrait };

    CalendarType* owner = nullptr;
    qint32 calendarTypeId = 0;
    qint32 id = 0;
    QString name;
    qint32 picturePosition = 0;
    qint32 fitMode = 0; // 1 fit, 0 fill, other values leave the panel's mode
    QString text;
    std::array<QByteArray, 5> imageData;

    QImage image(Image which) const;
};
