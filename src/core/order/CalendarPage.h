#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

class Calendar;
class CalendarPageLayout;
class Effect;
class Picture;

// One page of a calendar of the order: its layout and at most one picture
// (one reference held). Rotation counts quarter turns 0..3.
class CalendarPage {
public:
    CalendarPage(Calendar* owner, CalendarPageLayout* layout) : m_owner(owner), m_layout(layout) {}
    CalendarPage(const CalendarPage&) = delete;
    CalendarPage& operator=(const CalendarPage&) = delete;
    ~CalendarPage();

    Calendar* owner() const { return m_owner; }
    CalendarPageLayout* layout() const { return m_layout; }
    Picture* picture() const { return m_picture; }
    Effect* effect() const { return m_effect; }
    qint32 rotation() const { return m_rotation; }
    // Automatic correction by the lab; on for a new page.
    bool correction() const { return m_correction; }

    // Takes over one reference of `picture` (a second reference of the
    // picture already held is given back); then the list's Changed.
    void setPicture(Picture* picture, qint32 rotation, bool correction, Effect* effect);
    void clearPicture();
    void setCorrection(bool correction);
    void setEffect(Effect* effect);
    void setRotation(qint32 rotation);
    // Quarter turns with wrap between 3 and 0; no change event.
    void rotateLeft();
    void rotateRight();

    // The picture, turned by its rotation, is wider than high (a square or
    // no picture is portrait).
    bool landscape() const;
    // The layout's window for the picture's orientation, in millimetres.
    QRectF window() const;
    // The long side in pixels over the window's long side in inches; 0
    // without picture.
    int dpi() const;
    // 2 above the type's good resolution, 1 above its acceptable one, else 0.
    int quality() const;
    // The design's image behind this page: the cover backgrounds for a first
    // page whose layout is a cover, else the page backgrounds; landscape or
    // portrait after the picture.
    QImage background() const;
    QString fileName() const;
    qint32 effectId() const;

    // The editor shows the stored rotations 2 and 3 exchanged and stores an
    // edited value with the same exchange.
    static qint32 shownRotation(qint32 rotation);

private:
    void changed();

    Calendar* m_owner;
    CalendarPageLayout* m_layout;
    Picture* m_picture = nullptr;
    Effect* m_effect = nullptr;
    qint32 m_rotation = 0;
    bool m_correction = true;
};
