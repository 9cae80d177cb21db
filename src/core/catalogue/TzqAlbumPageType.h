#pragma once

#include "catalogue/TzqAlbumPageObject.h"

#include <QString>
#include <memory>
#include <vector>

class TzqAlbumType;

// A page layout of an album type: its picture and text rectangles in order.
class TzqAlbumPageType {
public:
    TzqAlbumType* owner = nullptr;
    qint32 id = 0;
    QString name;
    std::vector<std::unique_ptr<TzqAlbumPageObject>> objects;

    int pictureCount() const;
    int textCount() const;
};
