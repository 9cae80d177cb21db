#pragma once

#include <QString>
#include <QStringList>

// Reads a written disc image back with xorriso, independent of our code.
namespace DiscReadBack {
// Extracts the whole tree into `into`, reading only the Joliet names when
// `joliet` (Rock Ridge otherwise); the extracted files relative to `into`,
// sorted. Empty with a test failure when xorriso fails.
QStringList extract(const QString& image, const QString& into, bool joliet);
// Whether both files hold the same bytes.
bool sameBytes(const QString& one, const QString& other);
}
