#pragma once

#include <QString>
#include <array>
#include <span>

// Every language key that orderdesk and vexoburner look up, with the
// built-in English text of each place of use (one to three; most keys have
// one). The reference for translators and for "lumora-lab lang check".
namespace TextCatalogue {

struct Entry {
    const char* section;
    const char* key;
    // The defaults of the places of use; unused slots are null.
    std::array<const char*, 3> defaults;
};

std::span<const Entry> entries();
// The entry for the section and key (A to Z in any letter case), or null.
const Entry* find(const QString& section, const QString& key);

}
