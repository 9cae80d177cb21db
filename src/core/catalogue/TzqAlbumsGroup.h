#pragma once

#include "catalogue/TzqGroup.h"

class TzqAlbums;

// Lines per album type of the finished albums; no minimum.
class TzqAlbumsGroup : public TzqGroup {
public:
    explicit TzqAlbumsGroup(const TzqAlbums* albums) : m_albums(albums) {}
    void Recalculate() override;

private:
    const TzqAlbums* m_albums;
};
