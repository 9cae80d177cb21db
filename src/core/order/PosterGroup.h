#pragma once

#include "order/PriceGroup.h"

class Posters;
class PosterMedium;

// Lines per poster medium; a line below the medium's minimum charge is
// raised to it.
class PosterGroup : public PriceGroup {
public:
    explicit PosterGroup(const Posters* posters) : m_posters(posters) {}
    void recalculate() override;
    // The least a line of the medium costs.
    static double minimumPrice(const PosterMedium* medium);

private:
    const Posters* m_posters;
};
