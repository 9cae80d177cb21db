#pragma once

#include "order/PriceGroup.h"

class Albums;

// Lines per album type of the finished albums; no minimum.
class AlbumGroup : public PriceGroup {
public:
    explicit AlbumGroup(const Albums* albums) : m_albums(albums) {}
    void recalculate() override;

private:
    const Albums* m_albums;
};
