/*
 * Walks through the products of an order and collects findings without changing anything. `check`
 * visits photos, posters, calendars and albums in that order and hands each picture to
 * `checkPicture`, which decides whether it is missing, poor or fine. Album texts are tested
 * separately for their font. `text` and `icon` then turn a single finding into what is displayed.
 */
#include "order/OrderPreflight.h"

#include "catalogue/AlbumType.h"
#include "catalogue/CalendarType.h"
#include "catalogue/PhotoSize.h"
#include "catalogue/PosterMedium.h"
#include "config/Language.h"
#include "order/Album.h"
#include "order/AlbumPage.h"
#include "order/AlbumPicture.h"
#include "order/AlbumText.h"
#include "order/Calendar.h"
#include "order/CalendarPage.h"
#include "order/Order.h"
#include "order/Picture.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Finding = OrderPreflight::Finding;
using Kind = OrderPreflight::Kind;

// A picture of a product: gone, or (when `poor`) too small for it.
void checkPicture(QList<Finding>& findings, const Picture* picture, bool poor, const QString& product, int page)
{
    // A page or frame without a picture is no finding.
    if (!picture)
        return;
    const QString file = QDir::toNativeSeparators(picture->fileName());
    // A missing file hides the resolution finding, so a picture yields at most one finding per
    // place it is used.
    if (!QFileInfo(picture->fileName()).isFile())
        findings.append({ Kind::MissingPicture, product, page, file });
    else if (poor)
        findings.append({ Kind::LowResolution, product, page, file });
}

// An album without a type is still checked; its product name is then empty. Pages are counted from
// 0 here and reported from 1.
void checkAlbum(QList<Finding>& findings, const Album& album)
{
    const QString product = album.albumType() ? album.albumType()->name : QString();
    for (int p = 0; p < album.pageCount(); ++p) {
        const AlbumPage* page = album.pages(p);
        for (int i = 0; i < page->pictureCount(); ++i) {
            // The quality is asked for only when the frame holds a picture.
            const AlbumPicture* place = page->pictures(i);
            checkPicture(findings, place->picture(), place->picture() && place->quality() == 0, product, p + 1);
        }
        for (int i = 0; i < page->textCount(); ++i) {
            const AlbumText* text = page->texts(i);
            // An empty `fontFamily` marks a font that is not available. Empty texts print nothing,
            // so their font does not matter.
            if (!text->text().isEmpty() && text->fontFamily().isEmpty())
                findings.append({ Kind::MissingFont, product, p + 1, text->fontName() });
        }
    }
}

// The quality is read even for a page without a picture; `checkPicture` then ignores it.
void checkCalendar(QList<Finding>& findings, const Calendar& calendar)
{
    const QString product = calendar.calendarType() ? calendar.calendarType()->name : QString();
    for (int p = 0; p < calendar.pageCount(); ++p) {
        const CalendarPage* page = calendar.pages(p);
        checkPicture(findings, page->picture(), page->quality() == 0, product, p + 1);
    }
}

}

// Photos and posters pass page 0, which `text` takes as "no page to name". The product is named by
// its size or medium, or left empty when there is none.
QList<Finding> OrderPreflight::check(const Order& order)
{
    QList<Finding> findings;
    for (int i = 0; i < order.photos().count(); ++i) {
        const PhotoPrint* print = order.photos().items(i);
        checkPicture(findings, print->picture(), print->quality() == 0, print->size() ? print->size()->name : QString(), 0);
    }
    for (int i = 0; i < order.posters().count(); ++i) {
        const Poster* poster = order.posters().items(i);
        const bool poor = poster->quality() == 0;
        checkPicture(findings, poster->picture(), poor, poster->medium() ? poster->medium()->name : QString(), 0);
    }
    for (int i = 0; i < order.calendars().count(); ++i)
        checkCalendar(findings, *order.calendars().items(i));
    for (int i = 0; i < order.albums().count(); ++i)
        checkAlbum(findings, *order.albums().items(i));
    return findings;
}

// Builds the place first, then puts it into the message: product "A", page 3 and subject "x.jpg"
// give "A, page 3: x.jpg". Because `where` goes in with a single `arg`, a "%1" in a file name is
// not replaced.
QString OrderPreflight::text(const Finding& finding, const Language& language)
{
    const auto status = [&language](const char* key, const char* defaultText) {
        return language.text(QStringLiteral("status"), QString::fromLatin1(key), QString::fromLatin1(defaultText));
    };
    QString where = finding.product;
    if (finding.page > 0)
        where += QStringLiteral(", ") + status("025", "page %1").arg(finding.page);
    where += QStringLiteral(": ") + finding.subject;
    switch (finding.kind) {
    case Kind::MissingPicture:
        return status("023", "Picture not found! %1").arg(where);
    case Kind::MissingFont:
        return status("024", "Font not installed! %1").arg(where);
    default:
        return status("022", "Resolution too low for a sharp print! %1").arg(where);
    }
}

int OrderPreflight::icon(const Finding& finding)
{
    return finding.kind == Kind::MissingPicture ? 1 : 2;
}
