#pragma once

#include "catalogue/LayoutPlace.h"

#include <QString>
#include <memory>
#include <vector>

class AlbumType;

// A page layout of an album type: its picture and text rectangles in order.
class PageLayout {
public:
    AlbumType* owner = nullptr;
    qint32 id = 0;
    QString name;
    std::vector<std::unique_ptr<LayoutPlace>> places;

    int pictureCount() const;
    int textCount() const;
};
