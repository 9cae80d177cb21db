/*
 * Builds the tabbed page that hosts the photo, poster, calendar and album editors, and passes
 * order-wide actions on to them. The constructor makes the editors on one shared order and
 * language, gives each its own page in the page control and opens the photo page first. After
 * that, editors() is the common path: loading the catalogue, clearing and rebuilding each walk
 * that list and call the editor method of the same name.
 */
#include "editors/ProductsPage.h"

#include "config/Language.h"
#include "editors/AlbumEditor.h"
#include "editors/CalendarEditor.h"
#include "editors/PhotoPrintsEditor.h"
#include "editors/PosterEditor.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"

#include <QVBoxLayout>

ProductsPage::ProductsPage(Order& order, const Language& language, QWidget* parent)
    : QWidget(parent)
    , m_pages(new PageControl(this))
    , m_photoEditor(new PhotoPrintsEditor(order, language))
    , m_posterEditor(new PosterEditor(order, language))
    , m_calendarEditor(new CalendarEditor(order, language))
    , m_albumEditor(new AlbumEditor(order, language))
{
    setObjectName(QStringLiteral("pProducts"));
    const auto caption = [&language](const char* key, const char* english) {
        return language.text(QStringLiteral("products"), QString::fromLatin1(key), QString::fromUtf8(english));
    };
    auto* photoPage = new Page(m_pages, caption("001", "Photo"));
    photoPage->setObjectName(QStringLiteral("oxpPhoto"));
    auto* posterPage = new Page(m_pages, caption("002", "Poster"));
    posterPage->setObjectName(QStringLiteral("oxpPoster"));
    auto* calendarPage = new Page(m_pages, caption("003", "Calendar"));
    calendarPage->setObjectName(QStringLiteral("oxpCalendar"));
    auto* albumPage = new Page(m_pages, caption("004", "Album"));
    albumPage->setObjectName(QStringLiteral("oxpAlbum"));
    // The pair type is spelled out because the four editors have different pointer types, and a
    // braced list in a range-for needs elements of one type.
    for (auto [page, editor] : {std::pair<Page*, QWidget*> {photoPage, m_photoEditor},
                                std::pair<Page*, QWidget*> {posterPage, m_posterEditor},
                                std::pair<Page*, QWidget*> {calendarPage, m_calendarEditor},
                                std::pair<Page*, QWidget*> {albumPage, m_albumEditor}}) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        // The member initialisers built the editors without a parent, since the pages did not
        // exist yet. From here the page owns its editor and deletes it.
        editor->setParent(page);
        layout->addWidget(editor);
    }
    m_pages->setActivePage(photoPage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

QList<ProductEditor*> ProductsPage::editors() const
{
    // A further editor has to be added here as well as in the constructor, or it is shown but
    // misses the catalogue, clear and rebuild calls.
    return {m_photoEditor, m_posterEditor, m_calendarEditor, m_albumEditor};
}

void ProductsPage::initCatalogue()
{
    for (ProductEditor* editor : editors())
        editor->initCatalogue();
}

void ProductsPage::clearEditors()
{
    for (ProductEditor* editor : editors())
        editor->clearEditor();
}

void ProductsPage::rebuildFromOrder()
{
    for (ProductEditor* editor : editors())
        editor->rebuildFromOrder();
}
