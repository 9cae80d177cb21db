#pragma once

#include <QColor>
#include <QImage>

class AlbumPage;
class AlbumType;
class PageLayout;
class AlbumPicture;
class AlbumText;
class CompositePage;

// Puts an album page's data on a composite page: the page at the album
// type's size with the design's background, one picture place per picture
// rectangle and one text place per text rectangle of the layout, each
// showing its entry. Pictures come from their cached display images; one not
// decoded yet shows as an empty place until showPicture() runs again.
namespace AlbumPageView {
// Rebuilds every place of `view` for `page`; `background` is the design's
// decoded background (null: the page colour alone).
void build(CompositePage& view, const AlbumPage& page, const QImage& background);
// The picture place `index` again from its entry.
void showPicture(CompositePage& view, int index, const AlbumPicture& entry);
// The text place `index` again from its entry.
void showText(CompositePage& view, int index, const AlbumText& entry);
// A square of `side` pixels: the layout on a page of the type's
// proportions over `background`, picture rectangles filled grey, text
// rectangles as lines of writing; the rest in `mask`.
QImage layoutThumbnail(const PageLayout& layout, const AlbumType& type, const QImage& background, int side,
                       const QColor& mask);
}
