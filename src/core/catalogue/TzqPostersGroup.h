#pragma once

#include "catalogue/TzqGroup.h"

class TzqPosters;

// Lines per poster medium; a line below the medium's minimum charge is
// raised to it.
class TzqPostersGroup : public TzqGroup {
public:
    explicit TzqPostersGroup(const TzqPosters* posters) : m_posters(posters) {}
    void Recalculate() override;

private:
    const TzqPosters* m_posters;
};
