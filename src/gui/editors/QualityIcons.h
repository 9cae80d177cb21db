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
// The mark of a damaged picture file (cut short): a grey face crossed red.
QIcon damagedFace();
// The three quality faces, then the damaged mark at DamagedFace.
QList<QIcon> faces();
constexpr int DamagedFace = 3;
QIcon square(int quality);
QPixmap warning();
// The 45 x 15 mark of an album picture: the correction glyph, the FIT glyph
// (in the first free of the two left slots) and at the right the quality
// face, or the damaged mark, as the prints grid shows them in its columns.
QImage albumBadge(int quality, bool fit, bool correction, bool damaged);
// The 15 x 15 glyphs of the badge's left slots.
QImage correctionGlyph();
QImage fitGlyph();
enum class Stand { Loading, Damaged, Missing };
QPixmap standIn(Stand stand, QSize size);
}
