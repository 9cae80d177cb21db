/*
 * Prices the group before the listeners run, so they read current sums, and holds both back while
 * a batch is open.
 */
#include "order/ProductList.h"

#include "order/PriceGroup.h"

void ProductList::changed()
{
    if (m_batchDepth > 0) {
        m_pending = true;
        return;
    }
    m_group.recalculate();
    if (onChange)
        onChange();
    if (orderChanged)
        orderChanged();
}

void ProductList::endBatch()
{
    if (m_batchDepth > 0 && --m_batchDepth == 0 && m_pending) {
        // Reset before changed(), or a listener that opens and closes a batch of its own would
        // fire the event again.
        m_pending = false;
        changed();
    }
}

void ProductList::cleared()
{
    if (onCleared)
        onCleared();
    changed();
}
