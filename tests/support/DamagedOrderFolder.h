#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The ways a packaged order folder arrives damaged from another computer,
// made on a folder of one photo whose pictures.data is not compressed. Each
// damage but "md5" keeps the manifest matching, so that only the check
// named is the one that fails.
namespace DamagedOrderFolder {
// "missing" (pictures.data removed), "garble" (customer.data not a zlib
// stream), "md5" (a picture byte changed), "truncated" (pictures.data cut
// in the middle of a picture, the manifest made to match), "count" (orders.data names one
// picture more), "escape" (the packaged name and its path "../0.jpg"),
// "foreign" (orders.data names /etc/passwd), "link" (pictures.data a
// symbolic link to the same bytes outside the folder), "inflating"
// (pictures.data compressed, 130 kB that inflate to 128 MiB). False on a
// write failure.
bool damage(const QString& folder, const QString& kind);
// Every file of the folder by name, with its bytes.
QMap<QString, QByteArray> files(const QString& folder);
}
