#pragma once

#include <QtGlobal>

class QIODevice;

// Writes all `size` bytes of `data` to `device`, writing again after a short
// write. A full file system may first take part of a write without an
// error; the next write then fails and leaves the reason in the device's
// errorString(). False on the first failed write.
bool writeFully(QIODevice& device, const char* data, qint64 size);
