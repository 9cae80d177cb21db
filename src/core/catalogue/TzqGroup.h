#pragma once

#include "catalogue/TzqGroupValue.h"

#include <QString>
#include <memory>
#include <vector>

// The priced lines of one product kind: one value per catalogue entry in use
// (photo size, poster medium, album type, calendar type), in the order of
// first use. Entries are not owned; values are.
class TzqGroup {
public:
    TzqGroup() = default;
    TzqGroup(const TzqGroup&) = delete;
    TzqGroup& operator=(const TzqGroup&) = delete;
    virtual ~TzqGroup() = default;

    // Rebuilds entries and values from the subclass's item list.
    virtual void Recalculate() {}

    void Clear();
    int Count() const { return static_cast<int>(m_values.size()); }
    TzqGroupValue* Values(int index) const;
    const void* entry(int index) const;
    double TotalPrice() const;
    // Appends the entry and a new value named after it; returns the index.
    int AddEntry(const void* entry, const QString& name);
    // Index of the entry, -1 when absent.
    int indexOf(const void* entry) const;

protected:
    // The value of the entry, appended when the entry is new.
    TzqGroupValue& valueFor(const void* entry, const QString& name);

private:
    std::vector<const void*> m_entries;
    std::vector<std::unique_ptr<TzqGroupValue>> m_values;
};
