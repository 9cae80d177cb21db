#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

// The small pictures of the editors, drawn in code: the resolution quality
// marks (0 poor red, 1 acceptable yellow, 2 good green) as faces for grid
// cells and as squares for menus, the aspect warning, and the stand-ins of
// a thumbnail that is still loading, cannot be decoded or whose file is gone.
namespace QualityIcons {
QIcon face(int quality);
QList<QIcon> faces();
QIcon square(int quality);
QPixmap warning();
enum class Stand { Loading, Damaged, Missing };
QPixmap standIn(Stand stand, QSize size);
}
