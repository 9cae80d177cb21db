/*
 * Keeps two parallel lists, where the entry at an index belongs to the value at the same index, so
 * both must grow and be emptied together. Entries are compared by address alone, and a null entry
 * is a valid one.
 */
#include "order/PriceGroup.h"

void PriceGroup::clear()
{
    m_entries.clear();
    m_values.clear();
}

PriceLine* PriceGroup::values(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_values[static_cast<size_t>(index)].get();
}

const void* PriceGroup::entry(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_entries[static_cast<size_t>(index)];
}

double PriceGroup::totalPrice() const
{
    double total = 0;
    for (const auto& value : m_values)
        total += value->price;
    return total;
}

// Does not look for duplicates; valueFor() searches first and so keeps one value per entry.
int PriceGroup::addEntry(const void* entry, const QString& name)
{
    m_entries.push_back(entry);
    auto value = std::make_unique<PriceLine>();
    value->name = name;
    m_values.push_back(std::move(value));
    return count() - 1;
}

int PriceGroup::indexOf(const void* entry) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i] == entry)
            return static_cast<int>(i);
    return -1;
}

// The reference survives later additions because each value is allocated on its own, but clear()
// ends it.
PriceLine& PriceGroup::valueFor(const void* entry, const QString& name)
{
    int index = indexOf(entry);
    if (index < 0)
        index = addEntry(entry, name);
    return *m_values[static_cast<size_t>(index)];
}
