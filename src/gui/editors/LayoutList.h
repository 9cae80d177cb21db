#pragma once

#include <QListWidget>

class QMimeData;

// The album editor's list of layout thumbnails. A drag from it carries the
// layout's row in a format of its own, so that a drop tells a layout from
// any other list item.
class LayoutList : public QListWidget {
    Q_OBJECT

public:
    using QListWidget::QListWidget;

    // The layout row that `data` carries; -1 when it carries none.
    static int rowOf(const QMimeData* data);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};
