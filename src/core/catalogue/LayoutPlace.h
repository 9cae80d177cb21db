#pragma once

#include <QtGlobal>

class PageLayout;

// A rectangle of an album page layout, in millimetres.
class LayoutPlace {
public:
    PageLayout* pageLayout = nullptr;
    qint32 reserved = 0;
    qint32 kind = 0; // 1: picture rectangle, anything else: text rectangle
    double width = 0;
    double height = 0;
    double top = 0;
    double left = 0;

    bool isPicture() const { return kind == 1; }
};
