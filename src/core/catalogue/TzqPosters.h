#pragma once

#include "catalogue/TzqPoster.h"
#include "catalogue/TzqPostersGroup.h"

#include <functional>
#include <memory>
#include <vector>

class TzqMainObj;

// The poster lines of the order with their priced group.
class TzqPosters {
public:
    explicit TzqPosters(TzqMainObj* owner = nullptr);
    TzqPosters(const TzqPosters&) = delete;
    TzqPosters& operator=(const TzqPosters&) = delete;
    ~TzqPosters();

    TzqMainObj* owner() const { return m_owner; }
    // Fired by Changed after the group is recalculated: first OnChange (the
    // editor), then orderChanged (the order's change event).
    std::function<void()> OnChange;
    std::function<void()> orderChanged;

    // Takes over one reference of `picture`; the new poster becomes current
    // and gets the width (its height derived, the medium's limits applied).
    TzqPoster* Add(TzqPicture* picture, TzqPosterMedia* medium, TzqEffect* effect, double width,
                   qint32 quantity);
    void Remove(TzqPoster* poster);
    // Frees every poster and recalculates the group; fires no event.
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    TzqPoster* Items(int index) const;
    qint32 TotalQuantity() const;
    double TotalPrice() const;
    void Changed();

    TzqPostersGroup& group() { return m_group; }
    const TzqPostersGroup& group() const { return m_group; }
    // The poster added last; none after clearCurrent or its removal.
    TzqPoster* current() const { return m_current; }
    void clearCurrent() { m_current = nullptr; }

private:
    TzqMainObj* m_owner;
    std::vector<std::unique_ptr<TzqPoster>> m_items;
    TzqPostersGroup m_group{this};
    TzqPoster* m_current = nullptr;
};
