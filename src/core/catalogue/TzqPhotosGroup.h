#pragma once

#include "catalogue/TzqGroup.h"

class TzqPhotos;

// Lines per photo size; a line below minimum quantity x unit price is raised
// to that amount.
class TzqPhotosGroup : public TzqGroup {
public:
    explicit TzqPhotosGroup(const TzqPhotos* photos) : m_photos(photos) {}
    void Recalculate() override;

private:
    const TzqPhotos* m_photos;
};
