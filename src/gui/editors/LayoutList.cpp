/*
 * Packs the first dragged item's row as decimal text under a format of its own and reads it back
 * at the drop.
 */
#include "editors/LayoutList.h"

#include <QMimeData>

namespace {
const QString layoutFormat = QStringLiteral("application/x-lumora-album-layout");
}

int LayoutList::rowOf(const QMimeData* data)
{
    if (!data || !data->hasFormat(layoutFormat))
        return -1;
    bool ok = false;
    const int row = QString::fromLatin1(data->data(layoutFormat)).toInt(&ok);
    // Text that is no number, or a negative one, counts as no layout.
    return ok && row >= 0 ? row : -1;
}

QStringList LayoutList::mimeTypes() const
{
    return {layoutFormat};
}

QMimeData* LayoutList::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    auto* carried = new QMimeData;
    carried->setData(layoutFormat, QByteArray::number(row(items.first())));
    return carried;
}
