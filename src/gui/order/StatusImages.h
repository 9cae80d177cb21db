#pragma once

#include <QIcon>
#include <QList>

// The four images of the status lists: 0 ok, 1 error, 2 warning,
// 3 information.
namespace StatusImages {
QList<QIcon> all();
}
