/*
 * Shows pictures as a grid of icons that can be dragged out but not rearranged, and turns the
 * dragged items into their file paths.
 */
#include "browser/PictureList.h"

#include <QMimeData>
#include <QUrl>

namespace {
constexpr int CellWidth = 110;
constexpr int CellHeight = 118;
}

PictureList::PictureList(QWidget* parent)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(60, 60));
    setGridSize(QSize(CellWidth, CellHeight));
    setWordWrap(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Comes after setMovement(), because making the view static turns dragging off; items can
    // leave the list but not move within it.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

QMimeData* PictureList::mimeDataFor(const QStringList& paths)
{
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    mime->setText(paths.join(QLatin1Char('\n')));
    return mime;
}

QStringList PictureList::mimeTypes() const
{
    // The same two formats that mimeDataFor() fills in; a drag announces no other.
    return {QStringLiteral("text/uri-list"), QStringLiteral("text/plain")};
}

QMimeData* PictureList::mimeData(const QList<QListWidgetItem*>& items) const
{
    QStringList paths;
    for (const QListWidgetItem* entry : items)
        paths.append(entry->data(PathRole).toString());
    return mimeDataFor(paths);
}
