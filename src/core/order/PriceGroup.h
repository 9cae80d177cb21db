#pragma once

#include "order/PriceLine.h"

#include <QString>
#include <memory>
#include <vector>

// The priced lines of one product kind: one value per catalogue entry in use
// (photo size, poster medium, album type, calendar type), in the order of
// first use. Entries are not owned; values are.
class PriceGroup {
public:
    PriceGroup() = default;
    PriceGroup(const PriceGroup&) = delete;
    PriceGroup& operator=(const PriceGroup&) = delete;
    virtual ~PriceGroup() = default;

    // Rebuilds entries and values from the subclass's item list.
    virtual void recalculate() {}

    void clear();
    int count() const { return static_cast<int>(m_values.size()); }
    PriceLine* values(int index) const;
    const void* entry(int index) const;
    double totalPrice() const;
    // Appends the entry and a new value named after it; returns the index.
    int addEntry(const void* entry, const QString& name);
    // Index of the entry, -1 when absent.
    int indexOf(const void* entry) const;

protected:
    // The value of the entry, appended when the entry is new.
    PriceLine& valueFor(const void* entry, const QString& name);

private:
    std::vector<const void*> m_entries;
    std::vector<std::unique_ptr<PriceLine>> m_values;
};
