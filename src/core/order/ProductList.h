#pragma once

#include <functional>

class PriceGroup;

// The change event shared by the order's four product lists: changed()
// recalculates the list's priced group, then fires onChange (the editor),
// then orderChanged (the order's change event). Between beginBatch() and
// endBatch() changes are only noted, and endBatch() handles them once, so
// loading n products costs one recalculation instead of n.
class ProductList {
public:
    ProductList(const ProductList&) = delete;
    ProductList& operator=(const ProductList&) = delete;

    std::function<void()> onChange;
    std::function<void()> orderChanged;
    // Fired when the list was emptied at once, before its change event:
    // the editor lets go of the freed products.
    std::function<void()> onCleared;

    void changed();
    // Batches nest; the outermost endBatch() fires what was noted.
    void beginBatch() { ++m_batchDepth; }
    void endBatch();

    // A batch for the lifetime of a scope: one operation of many steps
    // announces itself once.
    class Batch {
    public:
        explicit Batch(ProductList& list) : m_list(list) { m_list.beginBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch() { m_list.endBatch(); }

    private:
        ProductList& m_list;
    };

protected:
    explicit ProductList(PriceGroup& group) : m_group(group) {}
    ~ProductList() = default;
    // onCleared, then the change event.
    void cleared();

private:
    PriceGroup& m_group;
    int m_batchDepth = 0;
    bool m_pending = false;
};
