#pragma once

#include <QListWidget>
#include <QStringList>

class QMimeData;

// The picture list of the picture browser: large 60 x 60 icons with their
// captions, read-only, dragged onto the product editors. Each item keeps the
// full path of its file under PathRole. Interface thread only.
class PictureList : public QListWidget {
    Q_OBJECT

public:
    static constexpr int PathRole = Qt::UserRole + 1;

    explicit PictureList(QWidget* parent = nullptr);

    // What a drag of `paths` carries: the files as text/uri-list (what the
    // editors and the file manager read) and the full paths, one a line, as
    // plain text.
    static QMimeData* mimeDataFor(const QStringList& paths);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};
