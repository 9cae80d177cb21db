#pragma once

#include "catalogue/TzqPhoto.h"
#include "catalogue/TzqPhotosGroup.h"

#include <functional>
#include <memory>
#include <vector>

class TzqMainObj;

// The photo print lines of the order with their priced group.
class TzqPhotos {
public:
    explicit TzqPhotos(TzqMainObj* owner = nullptr);
    TzqPhotos(const TzqPhotos&) = delete;
    TzqPhotos& operator=(const TzqPhotos&) = delete;
    ~TzqPhotos();

    TzqMainObj* owner() const { return m_owner; }
    // Fired by Changed after the group is recalculated: first OnChange (the
    // editor), then orderChanged (the order's change event).
    std::function<void()> OnChange;
    std::function<void()> orderChanged;

    // Takes over one reference of `picture`; the new photo becomes current.
    TzqPhoto* Add(TzqPicture* picture, TzqPhotoSize* size, bool fit, bool correction, qint32 quantity,
                  TzqEffect* effect);
    void Remove(TzqPhoto* photo);
    // Frees every photo and recalculates the group; fires no event.
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    TzqPhoto* Items(int index) const;
    qint32 TotalQuantity() const;
    double TotalPrice() const;
    void Changed();

    TzqPhotosGroup& group() { return m_group; }
    const TzqPhotosGroup& group() const { return m_group; }
    // The photo added last; none after clearCurrent or its removal.
    TzqPhoto* current() const { return m_current; }
    void clearCurrent() { m_current = nullptr; }

private:
    TzqMainObj* m_owner;
    std::vector<std::unique_ptr<TzqPhoto>> m_items;
    TzqPhotosGroup m_group{this};
    TzqPhoto* m_current = nullptr;
};
