#pragma once

#include <QRectF>
#include <QString>

class CalendarType;

// A page layout of a calendar type with its two picture windows (mm).
class CalendarPageLayout {
public:
    CalendarType* owner = nullptr;
    qint32 id = 0;
    QString name;
    double landscapeWidth = 0;
    double landscapeHeight = 0;
    double landscapeTop = 0;
    double landscapeLeft = 0;
    double portraitWidth = 0;
    double portraitHeight = 0;
    double portraitTop = 0;
    double portraitLeft = 0;
    bool cover = false;
};
