#pragma once

#include "backend/DiscLayout.h"

#include <QString>
#include <atomic>

struct iso_data_source;

// Reads a written disc or image back and compares every file of the layout
// with what the order says it holds: the MD5 of the order's manifest for
// pictures.data and orders.data, the MD5 of the source file otherwise (and
// when the manifest cannot be read). Runs on any thread; reads only.
class DiscVerifier {
public:
    // Empty when every file matches; else the first difference in English.
    // `stop` set from another thread ends the check with "cancelled".
    static QString verify(iso_data_source* source, quint32 startBlock, const DiscLayout& layout,
                          const std::atomic_bool& stop);
};
