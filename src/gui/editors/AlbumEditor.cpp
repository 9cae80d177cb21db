/*
 * Edits the albums of an order: a grid with a row per album, the page list of the selected album,
 * one page shown large, the layouts of its type and a tool box. Selecting a row runs selectAlbum,
 * which fills the lists and calls showPage; m_album and m_page then name what later edits work on.
 * Tools store their value in the settings of the current mode and pass through forTargets, which
 * changes the order's entries and redraws them. Changes of the order come back through onChange to
 * showTotals. m_album and m_page are plain pointers into the order, so they are set to null before
 * their target is deleted.
 */
#include "editors/AlbumEditor.h"

#include "catalogue/AmountText.h"
#include "catalogue/Effect.h"
#include "catalogue/PriceList.h"
#include "composite/CompositePage.h"
#include "composite/PagePlace.h"
#include "composite/TextPlace.h"
#include "config/Language.h"
#include "editors/AlbumPageView.h"
#include "editors/ColourPicker.h"
#include "editors/LayoutList.h"
#include "editors/NewProductDialog.h"
#include "editors/QualityIcons.h"
#include "editors/TotalsBar.h"
#include "grid/Grid.h"
#include "grid/GridColumn.h"
#include "grid/GridRowColours.h"
#include "order/Order.h"
#include "order/PictureLoader.h"
#include "uikit/FramedText.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QComboBox>
#include <QMenu>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QPainter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These strings are the keys by which cells and columns are found. The visible captions are set
// apart from them in applyLanguage, so a change of language leaves the lookups intact.
const QString Id = QStringLiteral("id");
const QString AlbumTypeColumn = QStringLiteral("album_type");
const QString Design = QStringLiteral("design");
const QString Price = QStringLiteral("price");
const QString Pages = QStringLiteral("pages");
const QString Count = QStringLiteral("count");
const QString SumPrice = QStringLiteral("sum_price");

constexpr int ThumbnailSide = 60;
// Upper limit of the number typed in the page count field; addPages may stop earlier, at the album
// type's own maximum.
constexpr int MaxPagesPerClick = 15;
// The off-screen page that thumbnails are drawn from: wide enough that the
// places' rendered bitmaps keep detail at 60 pixels.
constexpr int ThumbnailPageWidth = 180;
// Merely the first content of the size field: showSettings overwrites it with the size of the
// current mode.
constexpr qint32 NewTextSize = 16;
constexpr int ModeGroup = 3;
constexpr int AlignmentGroup = 4;
constexpr QSize ButtonSize(96, 26);

GradientButton* newStepButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new GradientButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(24, 24);
    return button;
}

}

// The order of the steps matters: the callbacks and initCatalogue work on the grid, the lists and
// the tool box, so createWidgets has to come before them.
AlbumEditor::AlbumEditor(Order& order, const Language& language, QWidget* parent)
    : ProductEditor(order, language, parent)
{
    setObjectName(QStringLiteral("pAlbums"));
    createWidgets();
    connect(m_loader, &PictureLoader::displayImageReady, this, &AlbumEditor::displayImageReady);
    m_order.albums().onChange = [this] { showTotals(); };
    m_order.albums().onCleared = [this] { clearEditor(); };
    initCatalogue();
}

// Both callbacks capture this. The order is only referenced here and can live longer than the
// editor, so they are removed, or its next change would call into a destroyed object.
AlbumEditor::~AlbumEditor()
{
    m_order.albums().onChange = nullptr;
    m_order.albums().onCleared = nullptr;
}

void AlbumEditor::createWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    m_pages = new QListWidget(this);
    m_pages->setObjectName(QStringLiteral("lvPages"));
    m_pages->setViewMode(QListView::IconMode);
    m_pages->setIconSize(QSize(ThumbnailSide, ThumbnailSide));
    m_pages->setFlow(QListView::TopToBottom);
    m_pages->setWrapping(false);
    m_pages->setMovement(QListView::Static);
    m_pages->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pages->setFixedWidth(ThumbnailSide + 50);
    m_pages->setDragEnabled(true);
    m_pages->setAcceptDrops(true);
    m_pages->setDragDropMode(QAbstractItemView::DragDrop);
    // Drops land on the viewport, whose filter moves pages, adds layouts
    // and places pictures.
    m_pages->viewport()->setAcceptDrops(true);
    m_pages->viewport()->installEventFilter(this);
    top->addWidget(m_pages);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sbPage"));
    m_scroll->setAlignment(Qt::AlignCenter);
    // fitShownPage sets the size of the page from the viewport and the page's shape, so the scroll
    // area must not stretch it.
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->installEventFilter(this);
    // Created without a parent because setWidget below hands it to the scroll area, which owns it
    // from then on.
    m_view = new CompositePage;
    m_view->setThumbnailSize(ThumbnailSide);
    m_view->setThumbnailMaskColor(palette().color(QPalette::Base));
    m_scroll->setWidget(m_view);
    top->addWidget(m_scroll, 1);
    auto* side = new QVBoxLayout;
    m_layouts = new LayoutList(this);
    m_layouts->setObjectName(QStringLiteral("lvPageTypes"));
    // Layout thumbnails side by side, each name wrapped below its picture.
    m_layouts->setViewMode(QListView::IconMode);
    m_layouts->setIconSize(QSize(ThumbnailSide, ThumbnailSide));
    m_layouts->setGridSize(QSize(ThumbnailSide + 20, ThumbnailSide + 48));
    m_layouts->setWordWrap(true);
    m_layouts->setMovement(QListView::Static);
    m_layouts->setResizeMode(QListView::Adjust);
    m_layouts->setMinimumHeight(ThumbnailSide + 58);
    m_layouts->setDragEnabled(true);
    m_layouts->setDragDropMode(QAbstractItemView::DragOnly);
    side->addWidget(m_layouts, 1);
    auto* pageBox = new QGridLayout;
    m_addButton = newButton("bAdd", QString(), this);
    m_deleteButton = newButton("bDel", QString(), this);
    m_addButton->setMinimumSize(ButtonSize);
    m_deleteButton->setMinimumSize(ButtonSize);
    m_pageCountLabel = new QLabel(this);
    m_pageCountLabel->setObjectName(QStringLiteral("lAddPage"));
    m_pageCountLabel->setWordWrap(true);
    m_pageCount = new QLineEdit(QStringLiteral("1"), this);
    m_pageCount->setObjectName(QStringLiteral("ePageCount"));
    m_pageCount->setMaximumWidth(40);
    m_pageCountDown = newStepButton("bPageDec", QStringLiteral("−"), this);
    m_pageCountUp = newStepButton("bPageInc", QStringLiteral("+"), this);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(m_pageCountDown);
    countRow->addWidget(m_pageCount);
    countRow->addWidget(m_pageCountUp);
    countRow->addStretch(1);
    pageBox->addWidget(m_pageCountLabel, 0, 0, 1, 2);
    pageBox->addLayout(countRow, 1, 0, 1, 2);
    pageBox->addWidget(m_addButton, 2, 0);
    pageBox->addWidget(m_deleteButton, 2, 1);
    side->addLayout(pageBox);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("lText"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("eText"));
    m_text->setEnabled(false);
    m_text->setMaxLength(AlbumText::MaxLength);
    m_textLabel->setBuddy(m_text);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(m_textLabel);
    textRow->addWidget(m_text, 1);
    side->addLayout(textRow);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("pToolBox"));
    createToolBox(box);
    side->addWidget(box);
    top->addLayout(side);
    layout->addLayout(top, 3);

    m_view->setObjectName(QStringLiteral("pPage"));
    // The filter takes layout drags over the page before the page sees them; file drags pass
    // through and come back as picturesDropped or dropRefused.
    m_view->installEventFilter(this);
    createGrid();
    layout->addWidget(m_grid, 2);
    createAlbumButtons(layout);

    connect(m_addButton, &QAbstractButton::clicked, this, &AlbumEditor::addPages);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &AlbumEditor::deletePages);
    connect(m_layouts, &QListWidget::itemDoubleClicked, this, &AlbumEditor::addPages);
    // Typing and both step buttons go through typePageCount, so the limits are kept in one place:
    // a step up from 15 asks for 16 and stays at 15, a step down from 1 stays at 1.
    connect(m_pageCount, &QLineEdit::editingFinished, this, [this] { typePageCount(m_pageCount->text()); });
    connect(m_pageCountUp, &QAbstractButton::clicked, this,
            [this] { typePageCount(QString::number(m_pagesPerClick + 1)); });
    connect(m_pageCountDown, &QAbstractButton::clicked, this,
            [this] { typePageCount(QString::number(m_pagesPerClick - 1)); });
    connect(m_text, &QLineEdit::textEdited, this, &AlbumEditor::typeText);
    // Two cases are filtered out. Clearing the list reports row -1, and showPage itself moves the
    // current row after it has set m_page; without the comparison that move would build the same
    // page again.
    connect(m_pages, &QListWidget::currentRowChanged, this, [this](int index) {
        if (m_album && index >= 0 && m_album->pages(index) != m_page)
            showPage(index);
    });
    connect(m_view, &CompositePage::picturesDropped, this, &AlbumEditor::placeFiles);
    connect(m_view, &CompositePage::dropRefused, this, &AlbumEditor::refuseFiles);
    connect(m_view, &CompositePage::textSelected, this, &AlbumEditor::selectedText);
    connect(m_view, &CompositePage::pictureSelected, this, &AlbumEditor::selectedPicture);
    connect(m_view, &CompositePage::pageSelectedByClick, this, [this] { chooseMode(Mode::WholePage); });

    // A second page that is never put on the screen. Thumbnails of pages other than the shown one
    // are built in it, so that drawing them does not disturb the places and the selection in
    // m_view.
    m_thumbnailView = new CompositePage(this);
    m_thumbnailView->setAttribute(Qt::WA_DontShowOnScreen);
    m_thumbnailView->hide();
    m_thumbnailView->setThumbnailSize(ThumbnailSide);
    m_thumbnailView->setThumbnailMaskColor(palette().color(QPalette::Base));
}

void AlbumEditor::createGrid()
{
    m_grid = newGrid("ngAlbums", false);
    m_grid->addColumn(Grid::Kind::Text, Id, QString(), 40);
    m_grid->addColumn(Grid::Kind::Text, AlbumTypeColumn, QString(), 150).autoWidth = true;
    m_grid->addColumn(Grid::Kind::ComboBox, Design, QString(), 130).editable = true;
    m_grid->addColumn(Grid::Kind::Text, Price, QString(), 90).alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_grid->addColumn(Grid::Kind::Text, Pages, QString(), 70).alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Copies are whole numbers from 1 upwards. The cellEdited handler below checks the same limit
    // again before it touches the album.
    GridColumn& count = m_grid->addColumn(Grid::Kind::Number, Count, QString(), 60);
    count.editable = true;
    count.decimals = 0;
    count.minimum = 1;
    count.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_grid->addColumn(Grid::Kind::Text, SumPrice, QString(), 100).alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_grid->refreshColumns();
    GridRowColours::attachRowColouring(*m_grid);
    // A row is marked while its album reports itself unfinished; a row without an album is not
    // marked.
    markUnfinishedRows([this](int row) {
        const Album* album = m_grid->rowObjectAs<Album>(row);
        return album && !album->finished();
    });
    connect(m_grid, &Grid::cellSelected, this, [this](int, int row) { selectAlbum(row); });
    // Design and copies are the two editable columns, so whatever is not the design is read as a
    // number of copies. Another editable column would need a branch of its own here. Text that is
    // no integer, or is below 1, leaves the album as it was.
    connect(m_grid, &Grid::cellEdited, this, [this](int column, int row, const QString& value) {
        if (column == m_grid->columnIndex(Design)) {
            chooseDesign(row, value);
            return;
        }
        bool ok = false;
        const int copies = value.toInt(&ok);
        if (Album* album = m_grid->rowObjectAs<Album>(row); album && ok && copies >= 1)
            album->setCopies(copies);
    });
    // afterRowsChange is also the handler of this grid signal, so it must stay cheap and must not
    // add or remove rows.
    connect(m_grid, &Grid::postDraw, this, &AlbumEditor::afterRowsChange);
}

// New, copy and delete album, and the totals.
void AlbumEditor::createAlbumButtons(QLayout* layout)
{
    createTotals();
    m_newButton = m_totals->addButton("bNewAlbum");
    m_copyButton = m_totals->addButton("bCopyAlbum");
    m_deleteAlbumButton = m_totals->addButton("bDelAlbum");
    for (GradientButton* button : {m_newButton, m_copyButton, m_deleteAlbumButton})
        button->setMinimumSize(ButtonSize);
    layout->addWidget(m_totals);
    connect(m_newButton, &QAbstractButton::clicked, this, &AlbumEditor::newAlbumFromDialog);
    connect(m_copyButton, &QAbstractButton::clicked, this, &AlbumEditor::copyRow);
    connect(m_deleteAlbumButton, &QAbstractButton::clicked, this, &AlbumEditor::deleteSelected);
}

void AlbumEditor::applyLanguage()
{
    m_grid->setColumnCaption(Id, QStringLiteral("ID"));
    m_grid->setColumnCaption(AlbumTypeColumn, text("grids", "018", "Album type"));
    m_grid->setColumnCaption(Design, text("grids", "015", "Design"));
    m_grid->setColumnCaption(Price, text("frmNew", "110.004", "Base price"));
    m_grid->setColumnCaption(Pages, text("frmNew", "110.006", "Pages count"));
    m_grid->setColumnCaption(Count, text("standards", "015", "count"));
    m_grid->setColumnCaption(SumPrice, text("standards", "001", "Sum"));
    if (GridColumn* count = m_grid->findColumn(Count))
        count->textAfter = u' ' + text("standards", "002", "pcs");
    m_grid->widenToCaptions();
    m_grid->refreshColumns();
    m_newButton->setText(text("frmAlbum", "105.001", "New album"));
    m_copyButton->setText(text("frmAlbum", "105.002", "Copy album"));
    m_deleteAlbumButton->setText(text("frmAlbum", "105.003", "Del album"));
    m_addButton->setText(text("buttons", "008", "Add page"));
    m_deleteButton->setText(text("buttons", "009", "Delete page"));
    m_pageCountLabel->setText(text("frmAlbum", "105.011", "Added page count"));
    m_textLabel->setText(text("frmAlbum", "105.014", "Text") + u':');
    // The index in this array is the numeric value of the mode: chooseMode compares it with
    // int(mode) and createToolBox casts it back.
    m_modeChecks[0]->setText(text("standards", "008", "new"));
    m_modeChecks[1]->setText(text("standards", "009", "selected"));
    m_modeChecks[2]->setText(text("standards", "010", "all"));
    m_fitCheck->setText(text("standards", "011", "FIT"));
    // The index is the alignment number stored in the texts, so right is 1 and centre is 2.
    // Reordering the boxes would change the meaning of albums already laid out.
    m_alignChecks[0]->setText(text("frmAlbum", "105.004", "left"));
    m_alignChecks[1]->setText(text("frmAlbum", "105.006", "right"));
    m_alignChecks[2]->setText(text("frmAlbum", "105.005", "center"));
    m_styleChecks[0]->setText(text("frmAlbum", "105.008", "bold"));
    m_styleChecks[1]->setText(text("frmAlbum", "105.007", "italic"));
    m_styleChecks[2]->setText(text("frmAlbum", "105.009", "underline"));
    m_addPictureButton->setText(text("buttons", "001", "Add"));
    m_correctionCheck->setText(text("standards", "012", "autocorrection"));
    m_effectLabel->setText(text("standards", "016", "effect") + u':');
    m_clearButton->setText(text("buttons", "010", "Clear"));
    m_colourPicker->applyLanguage(m_language);
    m_colourPicker->setToolTip(text("frmAlbum", "105.015", "Text colour"));
    applyTotalsLanguage();
}

void AlbumEditor::initCatalogue()
{
    // The cache is keyed by the address of a design. After a reload of the price list a new design
    // may sit at an old address and would get the wrong picture.
    m_backgrounds.clear();
    const PriceList& list = m_order.priceList();
    m_fonts.setSupportedFonts(list.fontNames);
    m_fonts.refresh();
    m_fontBox->clear();
    for (const QString& name : list.fontNames) {
        m_fontBox->addItem(name);
        const QString family = familyOf(name);
        // Each name is drawn in its own typeface where a family is known for it; the others keep
        // the font of the box.
        if (!family.isEmpty())
            m_fontBox->setItemData(m_fontBox->count() - 1, QFont(family), Qt::FontRole);
    }
    m_effectMenu->clear();
    // The action keeps the index and not the effect itself; applyEffect looks it up in the current
    // list and checks the range.
    for (int i = 0; i < int(list.effects.size()); ++i)
        m_effectMenu->addAction(list.effects[i]->name, this, [this, i] { applyEffect(i); });
    // The settings of each mode hold a pointer to an effect of the price list, so they have to be
    // replaced together with it. They start with the first effect, or none, and the first font;
    // value(0) gives an empty name when there are no fonts.
    for (AlbumSettings& settings : m_settings) {
        settings = AlbumSettings();
        settings.effect = list.effects.empty() ? nullptr : list.effects.front().get();
        settings.fontName = list.fontNames.value(0);
    }
    // The order is emptied before its price list is reloaded: no row may
    // keep an album of the old list.
    clearEditor();
    showCatalogue();
}

// Builds the rows anew from the albums the order already holds, and shows the first one. The
// editor is emptied first, so that selectAlbum does not take the album for one already on display.
void AlbumEditor::rebuildFromOrder()
{
    clearEditor();
    m_grid->beginUpdate();
    for (int i = 0; i < m_order.albums().count(); ++i)
        appendRow(m_order.albums().items(i));
    m_grid->endUpdate();
    if (m_grid->rowCount() > 0) {
        m_grid->setSelectedRow(0);
        // Called directly besides selecting the row. If the grid's cellSelected signal has already
        // done the work, selectAlbum sees the same album and returns.
        selectAlbum(0);
    }
    showTotals();
}

// Empties what is on display without touching the order. It also serves as the order's onCleared
// callback.
void AlbumEditor::clearEditor()
{
    // The pointers go first: emptying the page list below can report a changed row, and that
    // handler, like chooseMode at the end, must find no album and no page.
    m_album = nullptr;
    m_page = nullptr;
    m_view->clearPlaces();
    m_view->setBackgroundImage(QImage());
    m_view->setShowPageNumber(false);
    m_thumbnailView->clearPlaces();
    m_pages->clear();
    m_layouts->clear();
    m_grid->clearRows();
    m_text->clear();
    m_text->setEnabled(false);
    afterRowsChange();
    chooseMode(Mode::New);
}

// Runs after each reported change of the albums, and directly from methods that alter the display.
// It rewrites the sums and the row of the shown album only, so code that changes other rows has to
// call refreshRow itself.
void AlbumEditor::showTotals()
{
    const Albums& albums = m_order.albums();
    showSums(albums.finishedCopies(), albums.totalPrice());
    m_deleteButton->setEnabled(m_album && m_album->pageCount() > 1);
    if (m_album) {
        // The album may have no row yet, for instance while addAlbum is still filling it, so a
        // negative row is skipped.
        const int row = m_grid->findRowByObject(m_album);
        if (row >= 0)
            refreshRow(row);
    }
}

void AlbumEditor::refreshRow(int row)
{
    const Album* album = m_grid->rowObjectAs<Album>(row);
    if (!album)
        return;
    const QString& currency = m_order.priceList().currency;
    const QString pcs = text("standards", "002", "pcs");
    // The ID is simply the position counted from 1. It shifts when a row above is deleted, which
    // is why deleteSelected refreshes the remaining rows.
    m_grid->setCellText(Id, row, QString::number(row + 1));
    m_grid->setCellText(AlbumTypeColumn, row, album->albumType()->name);
    // An album may have no design, and its cell is then empty.
    m_grid->setCellText(Design, row, album->albumDesign() ? album->albumDesign()->name : QString());
    m_grid->setCellText(Price, row, amountText(album->albumType()->basePrice, currency));
    m_grid->setCellText(Pages, row, countText(album->pageCount(), pcs));
    m_grid->setCellNumber(Count, row, album->copies());
    m_grid->setCellText(SumPrice, row, amountText(album->price(), currency));
}

// Brings the buttons into line with the number of rows. A new album needs only a price list with
// album types, whereas the other controls need at least one row. It can be called repeatedly
// without further effect.
void AlbumEditor::afterRowsChange()
{
    const bool rows = m_grid->rowCount() > 0;
    m_newButton->setEnabled(!m_order.priceList().albumTypes.empty());
    for (QWidget* control :
         std::initializer_list<QWidget*> {m_copyButton, m_deleteAlbumButton, m_addButton, m_addPictureButton})
        control->setEnabled(rows);
    m_deleteButton->setEnabled(rows && m_album && m_album->pageCount() > 1);
    if (!rows) {
        m_pages->clear();
        m_layouts->clear();
    }
}

void AlbumEditor::newAlbumFromDialog()
{
    if (m_order.priceList().albumTypes.empty())
        return;
    NewProductDialog dialog(m_order.priceList(), m_language, this);
    dialog.prepareAlbum();
    if (dialog.exec() == QDialog::Accepted)
        addAlbum(dialog.albumTypeIndex(), dialog.albumDesignIndex());
}

// Adds an album with its first pages and selects it. Returns null, with nothing added, for an
// index out of range or a type without page layouts, since the pages below are made from the first
// layout. Callers can therefore pass on the indexes of the dialog unchecked.
Album* AlbumEditor::addAlbum(int typeIndex, int designIndex)
{
    const PriceList& list = m_order.priceList();
    if (typeIndex < 0 || typeIndex >= int(list.albumTypes.size()))
        return nullptr;
    AlbumType* type = list.albumTypes[typeIndex].get();
    if (designIndex < 0 || designIndex >= int(type->designs.size()) || type->pageLayouts.empty())
        return nullptr;
    // Held until the function returns, so that the album, its pages and their texts count as one
    // change of the order.
    const ProductList::Batch batch(m_order.albums());
    Album* album = m_order.addAlbum(type, type->designs[designIndex].get(), 1);
    if (!album)
        return nullptr;
    const AlbumSettings& fresh = settings(Mode::New);
    // There is at least one page even when the type asks for none: a minimum of 0 gives 1 page, a
    // minimum of 20 gives 20. The empty texts get the font and style of the new mode now, ready
    // for typing.
    for (int i = 0; i < qMax(1, type->minimumPages); ++i) {
        AlbumPage* page = album->addPage(type->pageLayouts.front().get());
        for (int t = 0; t < page->textCount(); ++t)
            m_order.setAlbumText(page, t, QString(), fresh.fontName, false, fresh.alignment, fresh.colour,
                                 fresh.style, fresh.fontSize);
    }
    // The row is added after the pages, so its page count and price are those of the complete
    // album.
    const int row = appendRow(album);
    m_grid->setSelectedRow(row);
    selectAlbum(row);
    afterRowsChange();
    return album;
}

// Builds a second album page by page from the shown one, with the same type, design and number of
// copies. Nothing is shared at the level of pages and places, so later edits of one leave the
// other alone.
void AlbumEditor::copyRow()
{
    const Album* source = m_album;
    if (!source)
        return;
    const ProductList::Batch batch(m_order.albums());
    Album* album = m_order.addAlbum(source->albumType(), source->albumDesign(), source->copies());
    if (!album)
        return;
    for (int p = 0; p < source->pageCount(); ++p) {
        const AlbumPage* from = source->pages(p);
        AlbumPage* to = album->addPage(from->pageLayout());
        for (int i = 0; i < from->pictureCount(); ++i) {
            const AlbumPicture* entry = from->pictures(i);
            // An empty place has no file to put in, so its counterpart is left as the layout made
            // it.
            if (entry->picture())
                to->placeFile(i, entry->picture()->fileName(), entry->rotation(), entry->fit(),
                              entry->correction(), entry->effect());
        }
        for (int i = 0; i < from->textCount(); ++i) {
            const AlbumText* entry = from->texts(i);
            // Texts are copied with all their attributes, including the turned state and the
            // resolved font family, so the settings of the current mode play no part.
            to->texts(i)->setAll(entry->text(), entry->fontName(), entry->rotated(), entry->alignment(),
                                 entry->colour(), entry->style(), entry->fontSize(), entry->fontFamily());
        }
    }
    const int row = appendRow(album);
    m_grid->setSelectedRow(row);
    selectAlbum(row);
    afterRowsChange();
}

// Deletes the shown album after a confirmation and selects a neighbour.
void AlbumEditor::deleteSelected()
{
    Album* album = m_album;
    if (!album)
        return;
    if (!confirm(text("frmAlbum", "105.012", "Are you sure to delete the selected album?")))
        return;
    const int row = m_grid->findRowByObject(album);
    // The order matters: the members and the view let go of the album, then its row goes, and only
    // then is it removed from the order. The local pointer and the row number, both taken
    // beforehand, are what the last steps work with.
    m_album = nullptr;
    m_page = nullptr;
    m_view->clearPlaces();
    m_grid->deleteRow(row);
    m_order.albums().remove(album);
    for (int i = 0; i < m_grid->rowCount(); ++i)
        refreshRow(i);
    if (m_grid->rowCount() > 0) {
        // The album that moved up into the gap is selected, or the new last one: deleting row 2 of
        // three leaves two rows and selects row 1, deleting row 0 selects row 0 again.
        const int next = qMin(row, m_grid->rowCount() - 1);
        m_grid->setSelectedRow(next);
        selectAlbum(next);
    } else {
        m_view->setBackgroundImage(QImage());
        m_view->setShowPageNumber(false);
    }
    afterRowsChange();
    showTotals();
}

// Makes the album of a row the one being edited. A row without an album, or with the album already
// shown, changes nothing, so calling it twice is harmless.
void AlbumEditor::selectAlbum(int row)
{
    Album* album = m_grid->rowObjectAs<Album>(row);
    if (!album || album == m_album)
        return;
    m_album = album;
    // With no shown page, rebuildPageList draws all thumbnails afresh; otherwise pageThumbnail
    // could take one from the view, which still shows the former album.
    m_page = nullptr;
    QStringList designs;
    for (const auto& design : album->albumType()->designs)
        designs << design->name;
    // The choices in the design column belong to the column and not to a row, so they are replaced
    // whenever an album, perhaps of another type, is selected.
    m_grid->findColumn(Design)->items = designs;
    rebuildLayoutList();
    rebuildPageList();
    showPage(0);
    showTotals();
}

// Row numbers here equal the indexes in the type's pageLayouts. addPages, changeLayout and
// layoutRowOf rely on that, so no layout may be skipped or sorted.
void AlbumEditor::rebuildLayoutList()
{
    m_layouts->clear();
    if (!m_album)
        return;
    const AlbumType& type = *m_album->albumType();
    const QImage background = designBackground(m_album->albumDesign());
    for (const auto& layout : type.pageLayouts) {
        // A layout without a name is listed under its id.
        const QString name = layout->name.isEmpty() ? QString::number(layout->id) : layout->name;
        const QImage icon = AlbumPageView::layoutThumbnail(*layout, type, background, ThumbnailSide,
                                                           palette().color(QPalette::Base));
        m_layouts->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(icon)), name));
    }
    // With a current row from the start, adding a page works before the user has picked a layout.
    m_layouts->setCurrentRow(0);
}

void AlbumEditor::rebuildPageList()
{
    m_pages->clear();
    if (!m_album)
        return;
    for (int i = 0; i < m_album->pageCount(); ++i) {
        auto* item = new QListWidgetItem(QString::number(i + 1), m_pages);
        item->setTextAlignment(Qt::AlignHCenter);
        // Pictures that are not loaded yet are missing from the first thumbnail; displayImageReady
        // draws it again when they arrive.
        requestPictures(m_album->pages(i));
        refreshThumbnail(i);
    }
}

// Returns the background of a design from a cache, as it is needed for each page and each layout.
// The result is kept even if it is a null image, so background() is asked once per design until
// initCatalogue empties the cache. No design gives a null image.
QImage AlbumEditor::designBackground(const AlbumDesign* design)
{
    if (!design)
        return {};
    auto found = m_backgrounds.constFind(design);
    if (found != m_backgrounds.constEnd())
        return *found;
    const QImage image = design->background();
    m_backgrounds.insert(design, image);
    return image;
}

// The shown page is copied from the live view, which spares building it again; other pages are
// built in the off-screen view. The shortcut holds only while m_view really shows m_page, so code
// that makes the view outdated sets m_page to null before asking for thumbnails.
QImage AlbumEditor::pageThumbnail(AlbumPage* page)
{
    if (page == m_page && m_view->width() > 0)
        return m_view->thumbnail();
    AlbumPageView::build(*m_thumbnailView, *page, designBackground(page->owner()->albumDesign()));
    m_thumbnailView->fitToWidth(ThumbnailPageWidth);
    return m_thumbnailView->thumbnail();
}

// Does nothing when the list item or the page is missing, so the list item has to exist before
// this is called for a new page.
void AlbumEditor::refreshThumbnail(int index)
{
    QListWidgetItem* item = m_pages->item(index);
    if (!item || !m_album || !m_album->pages(index))
        return;
    AlbumPage* page = m_album->pages(index);
    QImage thumbnail = pageThumbnail(page);
    markWorstQuality(thumbnail, *page);
    item->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
}

// The poorest resolution mark of the page's pictures in the thumbnail's
// bottom-right corner; none on a page without pictures.
void AlbumEditor::markWorstQuality(QImage& thumbnail, const AlbumPage& page)
{
    // -1 means that no picture has been seen. Lower numbers are poorer, so qualities 2, 0 and 1
    // end in the mark for 0.
    int worst = -1;
    for (int i = 0; i < page.pictureCount(); ++i) {
        const AlbumPicture* entry = page.pictures(i);
        if (entry->picture())
            worst = worst < 0 ? entry->quality() : qMin(worst, entry->quality());
    }
    if (worst < 0)
        return;
    constexpr int Side = 12;
    QPainter painter(&thumbnail);
    // Leaves one pixel free at the right and at the bottom: in a thumbnail 60 pixels wide the mark
    // starts at 60 - 12 - 1 = 47.
    painter.drawPixmap(thumbnail.width() - Side - 1, thumbnail.height() - Side - 1,
                       QualityIcons::square(worst).pixmap(Side, Side));
}

// Asks the loader for the pictures of a page that have no display image yet. The answer comes
// through displayImageReady, so nothing here waits.
void AlbumEditor::requestPictures(AlbumPage* page)
{
    for (int i = 0; i < page->pictureCount(); ++i) {
        Picture* picture = page->pictures(i)->picture();
        if (picture && picture->cachedDisplayImage().isNull())
            m_loader->requestDisplayImage(picture);
    }
}

// Receives a loaded picture and redraws wherever the shown album uses it. The search covers all
// pages and places, because one picture may be used several times. If it belongs to another album
// nothing happens now; its cached image is used when that album is selected.
void AlbumEditor::displayImageReady(Picture* picture)
{
    if (!m_album)
        return;
    for (int p = 0; p < m_album->pageCount(); ++p) {
        AlbumPage* page = m_album->pages(p);
        bool holds = false;
        for (int i = 0; i < page->pictureCount(); ++i) {
            if (page->pictures(i)->picture() != picture)
                continue;
            holds = true;
            // The view comes before the thumbnail, since the thumbnail of the shown page is copied
            // from the view.
            if (page == m_page)
                AlbumPageView::showPicture(*m_view, i, *page->pictures(i));
        }
        if (holds)
            refreshThumbnail(p);
    }
}

// Puts one page of the album into the large view and makes it the target of the tools. An index
// without a page is ignored and leaves the display as it was.
void AlbumEditor::showPage(int index)
{
    if (!m_album || !m_album->pages(index))
        return;
    // Set before the current row is moved below: the handler of that signal compares with m_page
    // and would otherwise call showPage again.
    m_page = m_album->pages(index);
    // The field may still hold the text of a place on the page shown before.
    m_text->clear();
    m_text->setEnabled(false);
    AlbumPageView::build(*m_view, *m_page, designBackground(m_album->albumDesign()));
    m_view->setPageNumber(index + 1);
    m_view->setShowPageNumber(true);
    // Comes after build, because the fit depends on the shape of the page now in the view.
    fitShownPage();
    requestPictures(m_page);
    if (m_pages->currentRow() != index)
        m_pages->setCurrentRow(index);
    m_pages->scrollToItem(m_pages->item(index));
    showTotals();
}

// Takes the number of pages to add per click and writes the accepted value back: "40" becomes 15,
// "0" becomes 1, and "abc" brings back the number that was valid before.
void AlbumEditor::typePageCount(const QString& typed)
{
    bool ok = false;
    const int value = typed.trimmed().toInt(&ok);
    if (ok)
        m_pagesPerClick = qBound(1, value, MaxPagesPerClick);
    m_pageCount->setText(QString::number(m_pagesPerClick));
}

// Adds as many pages as the count field says, all with the layout selected in the list. A list
// without a current row counts as its first layout, and a type without layouts ends the method at
// the range check.
void AlbumEditor::addPages()
{
    if (!m_album)
        return;
    const AlbumType* type = m_album->albumType();
    const int layoutIndex = qMax(0, m_layouts->currentRow());
    if (layoutIndex >= int(type->pageLayouts.size()))
        return;
    PageLayout* layout = type->pageLayouts[layoutIndex].get();
    const AlbumSettings& fresh = settings(Mode::New);
    const ProductList::Batch batch(m_order.albums());
    for (int i = 0; i < m_pagesPerClick; ++i) {
        // Checked before each page, so a click adds as many as fit: with 18 pages, a maximum of 20
        // and 5 per click, two are added and then the message appears.
        if (m_album->pageCount() >= type->maximumPages) {
            showMessage(text("frmAlbum", "105.010", "Max pagecount!"));
            break;
        }
        AlbumPage* page = m_album->addPage(layout);
        for (int t = 0; t < page->textCount(); ++t)
            m_order.setAlbumText(page, t, QString(), fresh.fontName, false, fresh.alignment, fresh.colour,
                                 fresh.style, fresh.fontSize);
        // The list item has to be there before refreshThumbnail, which sets the icon on it.
        auto* item = new QListWidgetItem(QString::number(m_album->pageCount()), m_pages);
        item->setTextAlignment(Qt::AlignHCenter);
        refreshThumbnail(m_album->pageCount() - 1);
    }
    m_pages->scrollToBottom();
    showTotals();
}

// Deletes the pages selected in the list, or the shown page when none is selected, but never goes
// below the type's minimum or below one page.
void AlbumEditor::deletePages()
{
    if (!m_album)
        return;
    QList<int> rows;
    for (const QModelIndex& index : m_pages->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty() && m_page)
        rows.append(m_album->indexOf(m_page));
    // From the back to the front, so that a deletion does not shift the rows still to come: for
    // rows 1 and 3, page 3 goes first and row 1 still means the same page. The last entry is then
    // the smallest row, which is where the display continues.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    const int first = rows.isEmpty() ? 0 : rows.last();
    const int least = qMax(1, m_album->albumType()->minimumPages);
    // The shown page may be among those deleted, so neither the member nor the view may refer to
    // it any longer.
    m_page = nullptr;
    m_view->clearPlaces();
    {
        const ProductList::Batch batch(m_order.albums());
        for (int row : rows) {
            // With 5 pages, a minimum of 4 and rows 3 and 1 chosen, row 3 is deleted and row 1
            // stays.
            if (m_album->pageCount() <= least)
                break;
            m_album->deletePage(m_album->pages(row));
        }
    }
    rebuildPageList();
    // Shows the page that moved into the first gap, or the last page when the gap was at the end.
    showPage(qMin(first, m_album->pageCount() - 1));
    // With an empty selection, the next deletion falls back to the shown page.
    m_pages->clearSelection();
}

// Puts a dropped file into the given place of the shown page. Just the first of several files is
// used, with the fit, correction and effect of the new mode whatever mode is active. A file that
// cannot be placed is named in a message and the result is false.
bool AlbumEditor::placeFiles(int index, const QStringList& files)
{
    if (!m_page || files.isEmpty())
        return false;
    const AlbumSettings& fresh = settings(Mode::New);
    if (!m_page->placeFile(index, files.first(), 0, fresh.fit, fresh.correction, fresh.effect)) {
        refuseFiles({files.first()});
        return false;
    }
    AlbumPageView::showPicture(*m_view, index, *m_page->pictures(index));
    requestPictures(m_page);
    refreshThumbnail(m_album->indexOf(m_page));
    showTotals();
    return true;
}

void AlbumEditor::refuseFiles(const QStringList& files)
{
    showMessage(text("frmAlbum", "105.013", "Only picture files can be placed on a page:") + u'\n'
                + files.join(u'\n'));
}

// Reacts to a text place being selected in the view. The mode is switched first, because that
// enables the field; a disabled field could not take the focus.
void AlbumEditor::selectedText(int index)
{
    if (!m_page || !m_page->texts(index))
        return;
    chooseMode(Mode::Selected);
    m_text->setText(m_page->texts(index)->text());
    m_text->setFocus();
}

void AlbumEditor::selectedPicture(int index)
{
    if (!m_page || !m_page->pictures(index))
        return;
    // The picture's own values go into the settings of the selection mode before chooseMode
    // displays them. For an empty place the effect is not taken over, so the one chosen last
    // stays.
    const AlbumPicture* entry = m_page->pictures(index);
    AlbumSettings& selected = m_settings[int(Mode::Selected)];
    selected.fit = entry->fit();
    selected.correction = entry->correction();
    if (entry->picture())
        selected.effect = entry->effect();
    // The field shows the text of a selected text place, not a picture's.
    m_text->clear();
    chooseMode(Mode::Selected);
}

// Writes the typed text into the selected text places while typing. In the other modes the order
// is left alone.
void AlbumEditor::typeText(const QString& typed)
{
    if (!m_page)
        return;
    const QString cut = typed.left(AlbumText::MaxLength);
    // setText does not emit textEdited, so shortening the field does not lead back into this
    // method.
    if (cut != typed)
        m_text->setText(cut);
    if (m_mode != Mode::Selected)
        return;
    const AlbumSettings& selected = settings(Mode::Selected);
    const ProductList::Batch batch(m_order.albums());
    // The view's text places and the page's texts run in parallel by index; the double limit
    // guards against a view with a different number of places.
    for (int i = 0; i < m_view->textPlaceCount() && i < m_page->textCount(); ++i) {
        if (!m_view->textPlace(i)->selected())
            continue;
        const AlbumText* entry = m_page->texts(i);
        // Each text keeps its own turned state, while font, alignment, colour, style and size come
        // from the settings of the selection mode.
        m_order.setAlbumText(m_page, i, cut, selected.fontName, entry->rotated(), selected.alignment,
                             selected.colour, selected.style, selected.fontSize);
        AlbumPageView::showText(*m_view, i, *entry);
    }
}

void AlbumEditor::createToolBox(QWidget* box)
{
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setSpacing(3);
    const char* alignNames[] = {"cbTxtLeft", "cbTxtRight", "cbTxtCenter"};
    const char* styleNames[] = {"cbTxtBold", "cbTxtItalic", "cbTxtUnderLine"};
    // Has to come first: m_newCheck and m_selectedCheck are read from here on as the first two
    // mode boxes.
    createChoices(box, ModeGroup, "cbSelected");
    m_modeChecks[0] = m_newCheck;
    m_modeChecks[1] = m_selectedCheck;
    m_modeChecks[2] = newRadioBox("cbAll", box, ModeGroup);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(m_modeChecks[i], 0, i);
        if (i > 0)
            connect(m_modeChecks[i], &GradientCheckBox::clicked, this, [this, i] { chooseMode(Mode(i)); });
        m_alignChecks[i] = newRadioBox(alignNames[i], box, AlignmentGroup);
        grid->addWidget(m_alignChecks[i], 3, i);
        connect(m_alignChecks[i], &GradientCheckBox::clicked, this, [this, i] { applyAlignment(i); });
        m_styleChecks[i] = newCheckBox(styleNames[i], box);
        grid->addWidget(m_styleChecks[i], 4, i);
        // Each box stands for one bit of the style: bold 1, italic 2, underline 4. Bold and
        // underline together are stored as 5.
        connect(m_styleChecks[i], &GradientCheckBox::clicked, this,
                [this, i] { applyStyleBit(1 << i, m_styleChecks[i]->isChecked()); });
    }
    m_fitCheck = newCheckBox("cbFit", box);
    grid->addWidget(m_fitCheck, 1, 0);
    connect(m_fitCheck, &GradientCheckBox::clicked, this, [this] { applyFit(m_fitCheck->isChecked()); });
    m_rotatePicLeft = newButton("bRotPicLeft", QStringLiteral("⟲"), box);
    m_rotatePicRight = newButton("bRotPicRight", QStringLiteral("⟳"), box);
    grid->addWidget(m_rotatePicLeft, 1, 1);
    grid->addWidget(m_rotatePicRight, 1, 2);
    connect(m_rotatePicLeft, &QAbstractButton::clicked, this, [this] { rotatePictures(false); });
    connect(m_rotatePicRight, &QAbstractButton::clicked, this, [this] { rotatePictures(true); });
    m_fontBox = new QComboBox(box);
    m_fontBox->setObjectName(QStringLiteral("nxFont"));
    grid->addWidget(m_fontBox, 2, 0, 1, 3);
    // activated comes only from a choice by the user. When showSettings sets the index, chooseFont
    // does not run and no text is changed.
    connect(m_fontBox, &QComboBox::activated, this, &AlbumEditor::chooseFont);
    m_fontSize = new QLineEdit(QString::number(NewTextSize), box);
    m_fontSize->setObjectName(QStringLiteral("eFontSize"));
    m_fontSize->setMaximumWidth(48);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(2);
    auto* sizeDown = newStepButton("bDec", QStringLiteral("−"), box);
    auto* sizeUp = newStepButton("bInc", QStringLiteral("+"), box);
    sizeRow->addWidget(sizeDown);
    sizeRow->addWidget(m_fontSize);
    sizeRow->addWidget(sizeUp);
    grid->addLayout(sizeRow, 5, 0);
    connect(m_fontSize, &QLineEdit::editingFinished, this, [this] { typeFontSize(m_fontSize->text()); });
    // The steps count from the stored size of the current mode, not from what is typed in the
    // field: 16 becomes 17, and from 1 a step down stays at 1.
    connect(sizeUp, &QAbstractButton::clicked, this, [this] { typeFontSize(QString::number(current().fontSize + 1)); });
    connect(sizeDown, &QAbstractButton::clicked, this,
            [this] { typeFontSize(QString::number(current().fontSize - 1)); });
    m_turnText = newButton("bRotateLeft", QStringLiteral("↻180°"), box);
    connect(m_turnText, &QAbstractButton::clicked, this, &AlbumEditor::turnTexts);
    m_correctionCheck = newCheckBox("cbCorrection", box);
    grid->addWidget(m_correctionCheck, 7, 0, 1, 3);
    connect(m_correctionCheck, &GradientCheckBox::clicked, this,
            [this] { applyCorrection(m_correctionCheck->isChecked()); });
    m_effectLabel = new QLabel(box);
    m_effectLabel->setObjectName(QStringLiteral("lEffect"));
    grid->addWidget(m_effectLabel, 9, 0, 1, 3);
    m_effectText = new FramedText(box);
    m_effectText->setObjectName(QStringLiteral("stEffect"));
    m_effectButton = newButton("bEffect", QStringLiteral("▼"), box);
    m_effectMenu = new QMenu(this);
    m_effectMenu->setObjectName(QStringLiteral("pmEffect"));
    grid->addWidget(m_effectText, 10, 0, 1, 2);
    grid->addWidget(m_effectButton, 10, 2);
    connect(m_effectButton, &QAbstractButton::clicked, this,
            [this] { m_effectMenu->popup(m_effectText->mapToGlobal(QPoint(0, 0))); });
    m_colourPicker = new ColourPicker(box);
    grid->addWidget(m_colourPicker, 5, 1);
    grid->addWidget(m_turnText, 5, 2);
    connect(m_colourPicker, &ColourPicker::colourChosen, this, &AlbumEditor::applyColour);
    m_addPictureButton = newButton("bAddPicture", QString(), box);
    m_clearButton = newButton("bClear", QString(), box);
    grid->addWidget(m_addPictureButton, 6, 0, 1, 2);
    grid->addWidget(m_clearButton, 6, 2);
    connect(m_addPictureButton, &QAbstractButton::clicked, this, &AlbumEditor::addFromDialog);
    connect(m_clearButton, &QAbstractButton::clicked, this, &AlbumEditor::clearPlaces);
}

QString AlbumEditor::familyOf(const QString& fontName) const
{
    return m_fonts.familyByName(fontName);
}

// A font that is not installed draws in the fallback family, which offers
// every style.
void AlbumEditor::enableStyles(const QString& fontName)
{
    // -1 when the name is not among the known fonts.
    const int kept = static_cast<int>(m_fonts.names().indexOf(fontName));
    const FontList::Styles styles = kept >= 0 ? m_fonts.info(kept) : FontList::Styles {true, true, true, true};
    // A typeface that exists only as bold italic enables both boxes, since that style can be
    // reached through either of them.
    m_styleChecks[0]->setEnabled(styles.bold || styles.boldItalic);
    m_styleChecks[1]->setEnabled(styles.italic || styles.boldItalic);
    m_styleChecks[2]->setEnabled(styles.underline);
}

// The settings that the tools write to. In new mode they become the starting values of pages,
// texts and pictures added later; in the other modes they mirror what was last applied there.
AlbumSettings& AlbumEditor::current()
{
    return m_settings[int(m_mode)];
}

// Reads the settings of a given mode, which lets the methods that add things use those of the new
// mode while another one is active.
const AlbumSettings& AlbumEditor::settings(Mode mode) const
{
    return m_settings[int(mode)];
}

void AlbumEditor::chooseNew()
{
    chooseMode(Mode::New);
}

// Switches what the tools act on and brings the mode boxes, the enabled tools, the text field and
// the selection in the view into line with it. It works without an album too, as clearEditor calls
// it with no page.
void AlbumEditor::chooseMode(Mode mode)
{
    // Comes first, because current() at the end picks the settings by it.
    m_mode = mode;
    for (int i = 0; i < 3; ++i)
        m_modeChecks[i]->setChecked(i == int(mode));
    // For a selection, the rotation buttons need a shown page that has picture places at all;
    // whole-page mode always enables them.
    const bool pictureTools = mode == Mode::WholePage
        || (mode == Mode::Selected && m_view->picturePlaceCount() > 0 && m_page);
    m_rotatePicLeft->setEnabled(pictureTools && mode != Mode::New);
    m_rotatePicRight->setEnabled(pictureTools && mode != Mode::New);
    m_turnText->setEnabled(mode != Mode::New);
    m_text->setEnabled(mode == Mode::Selected);
    if (mode != Mode::Selected)
        m_text->clear();
    // Selection mode leaves the view alone, because it is entered from a selection the user has
    // just made there.
    if (mode == Mode::WholePage && m_page)
        m_view->selectPage(true);
    else if (mode == Mode::New)
        m_view->deselectAll();
    showSettings(current());
}

// Shows a set of values in the tool box without applying them to any place. A style of 5 checks
// bold and underline, and an alignment of 2 checks the third box.
void AlbumEditor::showSettings(const AlbumSettings& shown)
{
    m_fitCheck->setChecked(shown.fit);
    m_correctionCheck->setChecked(shown.correction);
    m_effectText->setText(shown.effect ? shown.effect->name : QString());
    m_colourPicker->showColour(shown.colour);
    for (int i = 0; i < 3; ++i) {
        m_alignChecks[i]->setChecked(i == shown.alignment);
        m_styleChecks[i]->setChecked(shown.style & (1 << i));
    }
    // A font that is not in the price list gives -1, which leaves the box without a choice.
    m_fontBox->setCurrentIndex(static_cast<int>(m_order.priceList().fontNames.indexOf(shown.fontName)));
    enableStyles(shown.fontName);
    m_fontSize->setText(QString::number(shown.fontSize));
}

// Selected places in selection mode, every place of the shown page in
// whole-page mode (texts of every page when `everyPage`); nothing in new
// mode. The shown page and its thumbnail follow.
void AlbumEditor::forTargets(const std::function<void(AlbumPicture&)>& onPicture,
                             const std::function<void(AlbumText&)>& onText, bool everyPage)
{
    if (m_mode == Mode::New || !m_page || !m_album)
        return;
    // One change of the order, however many places it touches.
    const ProductList::Batch batch(m_order.albums());
    const bool all = m_mode == Mode::WholePage;
    // A caller with nothing to do for pictures or for texts passes nullptr; the empty function
    // counts as false and ends the loop at once.
    for (int i = 0; onPicture && i < m_page->pictureCount(); ++i) {
        if (all || (m_view->picturePlace(i) && m_view->picturePlace(i)->selected())) {
            onPicture(*m_page->pictures(i));
            AlbumPageView::showPicture(*m_view, i, *m_page->pictures(i));
        }
    }
    if (onText && all && everyPage) {
        for (int p = 0; p < m_album->pageCount(); ++p) {
            for (int i = 0; i < m_album->pages(p)->textCount(); ++i)
                onText(*m_album->pages(p)->texts(i));
        }
    }
    for (int i = 0; onText && i < m_page->textCount(); ++i) {
        if (all || (m_view->textPlace(i) && m_view->textPlace(i)->selected())) {
            // With everyPage the loop above has already handled the shown page, which then only
            // needs drawing. Calling onText a second time would, for example, undo a toggle.
            if (!(all && everyPage))
                onText(*m_page->texts(i));
            AlbumPageView::showText(*m_view, i, *m_page->texts(i));
        }
    }
    // Comes last, because the thumbnail is copied from the view updated just above.
    refreshThumbnail(m_album->indexOf(m_page));
}

// Like the other tools with a stored value, it remembers the choice first. In new mode forTargets
// changes nothing, and the remembered value is used for pictures placed later.
void AlbumEditor::applyFit(bool fit)
{
    current().fit = fit;
    forTargets([fit](AlbumPicture& entry) { entry.setFit(fit); }, nullptr);
}

// No setting is stored for this, as new pictures are placed with rotation 0.
void AlbumEditor::rotatePictures(bool right)
{
    forTargets([right](AlbumPicture& entry) { right ? entry.rotateRight() : entry.rotateLeft(); }, nullptr);
}

void AlbumEditor::turnTexts()
{
    forTargets(nullptr, [](AlbumText& entry) { entry.toggleRotated(); });
}

// Changes one style bit and leaves the others of each text as they are: a text with style 5 has 7
// after italic (2) is switched on, and one with 5 has 4 after bold (1) is switched off. In
// whole-page mode this reaches the texts of all pages of the album, unlike alignment, font and
// size.
void AlbumEditor::applyStyleBit(int bit, bool on)
{
    AlbumSettings& shown = current();
    shown.style = on ? (shown.style | bit) : (shown.style & ~bit);
    forTargets(nullptr, [bit, on](AlbumText& entry) {
        entry.setStyle(on ? (entry.style() | bit) : (entry.style() & ~bit));
    }, true);
}

void AlbumEditor::applyAlignment(int alignment)
{
    current().alignment = alignment;
    forTargets(nullptr, [alignment](AlbumText& entry) { entry.setAlignment(alignment); });
}

void AlbumEditor::chooseFont(int index)
{
    // value() gives an empty name for an index out of range, so no separate check is needed.
    const QString name = m_order.priceList().fontNames.value(index);
    if (name.isEmpty())
        return;
    current().fontName = name;
    enableStyles(name);
    const QString family = familyOf(name);
    // The captured references point to locals of this method. That holds because forTargets calls
    // the function before it returns and does not keep it.
    forTargets(nullptr, [&name, &family](AlbumText& entry) {
        entry.setFontName(name);
        entry.setFontFamily(family);
    });
}

void AlbumEditor::typeFontSize(const QString& typed)
{
    bool ok = false;
    int size = typed.trimmed().toInt(&ok);
    if (!ok) {
        const AlbumDesign* design = m_album ? m_album->albumDesign() : nullptr;
        m_fontSize->setText(QString::number(design && design->defaultFontSize > 0 ? design->defaultFontSize
                                                                                : current().fontSize));
        return;
    }
    // 0 and negative numbers become 1; the field then shows the size really used.
    size = qMax(1, size);
    m_fontSize->setText(QString::number(size));
    current().fontSize = size;
    forTargets(nullptr, [size](AlbumText& entry) { entry.setFontSize(size); });
}

// A landscape (or square) page goes by the box's width first.
void AlbumEditor::fitShownPage()
{
    if (m_page)
        m_view->fitInto(m_scroll->viewport()->size(), m_view->pageAspect().isLandscape());
}

// Sorts the drags over the page view and the page list into layouts, pages and files. A layout
// dropped on the view changes the shown page, and one dropped on the list adds pages; a page
// dropped on the list is moved; files over the list go to dragFilesOverPages. File drags over the
// view are passed on to the base class. Resizing the scroll area fits the page again.
bool AlbumEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_scroll->viewport() && type == QEvent::Resize) {
        fitShownPage();
    } else if ((watched == m_view || watched == m_pages->viewport())
               && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        // Drag-enter and drag-move events derive from QDropEvent, so one cast serves all three
        // types.
        auto* drag = static_cast<QDropEvent*>(event);
        const int droppedLayout = layoutRowOf(*drag);
        const bool layout = droppedLayout >= 0;
        const bool page = drag->source() == m_pages && watched == m_pages->viewport();
        if (!layout && !page && watched == m_pages->viewport()) {
            // Anything but files would become list items of its own.
            if (drag->mimeData()->hasUrls())
                return dragFilesOverPages(drag);
            drag->ignore();
            return true;
        }
        if (!layout && !page)
            return ProductEditor::eventFilter(watched, event);
        // With a move action the source list would remove the dragged item by itself after the
        // drop; the lists are changed by the methods below instead.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        if (type == QEvent::Drop) {
            // A drop on the free area of the list gives row -1, which movePage ignores.
            if (page)
                movePage(m_pages->currentRow(), m_pages->indexAt(drag->position().toPoint()).row());
            else if (watched == m_view)
                changeLayout(droppedLayout);
            else
                addPages();
        }
        // The event ends here, or the page list would also insert the dropped item on its own.
        return true;
    }
    return ProductEditor::eventFilter(watched, event);
}

// The layout row that a drag from the layout list carries; -1 for any
// other drag.
int AlbumEditor::layoutRowOf(const QDropEvent& drag) const
{
    // A drag that names another source widget is ruled out at once; one without a source is judged
    // by its data alone.
    if (drag.source() && drag.source() != m_layouts)
        return -1;
    const int row = LayoutList::rowOf(drag.mimeData());
    // A row beyond the end of the list counts as no layout.
    return row < m_layouts->count() ? row : -1;
}

// Picture files over a page thumbnail: accepted there, dropped into that
// page's first empty place.
bool AlbumEditor::dragFilesOverPages(QDropEvent* drag)
{
    const int row = m_pages->indexAt(drag->position().toPoint()).row();
    if (row < 0) {
        drag->ignore();
        return true;
    }
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (drag->type() == QEvent::Drop) {
        QStringList files;
        // Addresses that are not local files are passed on as text, so placeOnPage can judge them
        // and name them if they are refused.
        for (const QUrl& url : drag->mimeData()->urls())
            files << (url.isLocalFile() ? url.toLocalFile() : url.toString());
        placeOnPage(row, files);
    }
    return true;
}

// Puts the first of the files into the first empty place of any page, shown or not. One refused
// file among them turns down the whole drop, and a page without an empty place returns false.
bool AlbumEditor::placeOnPage(int pageIndex, const QStringList& files)
{
    AlbumPage* page = m_album ? m_album->pages(pageIndex) : nullptr;
    if (!page || files.isEmpty())
        return false;
    const QStringList refused = refusedFiles(files);
    if (!refused.isEmpty()) {
        refuseFiles(refused);
        return false;
    }
    int slot = 0;
    // With places 0 and 1 taken out of four, the loop stops at 2; on a full page it ends at
    // pictureCount(), which the next check catches.
    while (slot < page->pictureCount() && page->pictures(slot)->picture())
        ++slot;
    if (slot >= page->pictureCount() || !placeOne(page, slot, files.first()))
        return false;
    // The large view changes only if it shows this page, and before the thumbnail that is copied
    // from it.
    if (page == m_page)
        AlbumPageView::showPicture(*m_view, slot, *page->pictures(slot));
    requestPictures(page);
    refreshThumbnail(pageIndex);
    showTotals();
    return true;
}

// Moves a page to another position in the album and shows it there. Positions outside the album,
// such as -1 from a drop beside the items, and a move onto itself change nothing.
void AlbumEditor::movePage(int from, int to)
{
    if (!m_album || from < 0 || to < 0 || from >= m_album->pageCount() || to >= m_album->pageCount() || from == to)
        return;
    m_album->movePage(from, to);
    // The whole list is rebuilt because the numbers of the pages in between change too. m_page is
    // still valid here, so its thumbnail can be copied from the view.
    rebuildPageList();
    m_page = nullptr;
    showPage(to);
}

void AlbumEditor::changeLayout(int index)
{
    if (!m_page || index < 0 || index >= int(m_album->albumType()->pageLayouts.size()))
        return;
    PageLayout* layout = m_album->albumType()->pageLayouts[index].get();
    // Choosing the layout the page already has must not touch its contents.
    if (layout == m_page->pageLayout())
        return;
    {
        const ProductList::Batch batch(m_order.albums());
        m_page->setPageLayout(layout);
        const AlbumSettings& fresh = settings(Mode::New);
        for (int t = 0; t < m_page->textCount(); ++t) {
            // An empty font name marks a text that has no settings yet; it gets those of the new
            // mode. Texts that have a font keep their words and style.
            if (m_page->texts(t)->fontName().isEmpty())
                m_order.setAlbumText(m_page, t, QString(), fresh.fontName, false, fresh.alignment, fresh.colour,
                                     fresh.style, fresh.fontSize);
        }
    }
    const int shown = m_album->indexOf(m_page);
    // Cleared so that showPage starts from scratch. The thumbnail follows afterwards, when the
    // view shows the new layout.
    m_page = nullptr;
    showPage(shown);
    refreshThumbnail(shown);
}

// Places a file unrotated with the settings of the new mode and tells whether it worked. Drawing
// and loading are left to the caller, which may place several files first.
bool AlbumEditor::placeOne(AlbumPage* page, int slot, const QString& file)
{
    const AlbumSettings& fresh = settings(Mode::New);
    return page->placeFile(slot, file, 0, fresh.fit, fresh.correction, fresh.effect);
}

// Distributes files over places and returns how many were placed. With the whole page selected
// they fill its places from the first; with single places selected they go there, in order of
// index; with nothing selected they go into empty places from the first page of the album onwards.
int AlbumEditor::addPictures(const QStringList& chosen)
{
    if (!m_album || !m_page)
        return 0;
    const QStringList files = supportedPictures(chosen);
    const ProductList::Batch batch(m_order.albums());
    // Serves both as the count and as the index of the next file, so it moves on only after a
    // success. Three files on a selected page with two places give 2.
    int placed = 0;
    if (m_view->pageSelected()) {
        // Places that already hold a picture are overwritten here, as they are in the branch for
        // selected places; only the search through the whole album spares them.
        for (int i = 0; i < m_page->pictureCount() && placed < files.size(); ++i)
            placed += placeOne(m_page, i, files[placed]) ? 1 : 0;
    } else {
        QList<int> selected;
        for (int i = 0; i < m_view->picturePlaceCount(); ++i) {
            if (m_view->picturePlace(i)->selected())
                selected << i;
        }
        if (selected.isEmpty()) {
            for (int p = 0; p < m_album->pageCount() && placed < files.size(); ++p) {
                AlbumPage* page = m_album->pages(p);
                bool filled = false;
                for (int i = 0; i < page->pictureCount() && placed < files.size(); ++i) {
                    if (!page->pictures(i)->picture() && placeOne(page, i, files[placed])) {
                        ++placed;
                        filled = true;
                    }
                }
                // Pages that received nothing need no loading and no new thumbnail.
                if (filled) {
                    requestPictures(page);
                    refreshThumbnail(p);
                }
            }
        } else {
            for (int i : selected) {
                if (placed < files.size())
                    placed += placeOne(m_page, i, files[placed]) ? 1 : 0;
            }
        }
    }
    // All three branches can have changed the shown page, so its places are drawn again as a
    // whole, ahead of the thumbnail.
    for (int i = 0; i < m_page->pictureCount(); ++i)
        AlbumPageView::showPicture(*m_view, i, *m_page->pictures(i));
    requestPictures(m_page);
    refreshThumbnail(m_album->indexOf(m_page));
    showTotals();
    return placed;
}

void AlbumEditor::addFiles(const QStringList& paths)
{
    addPictures(paths);
}

// Empties the selected places, or those of the whole shown page, while the places themselves and
// the style of the texts stay. In new mode nothing is cleared.
void AlbumEditor::clearPlaces()
{
    forTargets([](AlbumPicture& entry) { entry.clearPicture(); }, [](AlbumText& entry) { entry.setText(QString()); });
}

void AlbumEditor::applyCorrection(bool correction)
{
    current().correction = correction;
    forTargets([correction](AlbumPicture& entry) { entry.setCorrection(correction); }, nullptr);
}

void AlbumEditor::applyEffect(int index)
{
    const PriceList& list = m_order.priceList();
    // The index comes from a menu built for the catalogue, so it is checked against the list now
    // in force.
    if (index < 0 || index >= int(list.effects.size()))
        return;
    Effect* effect = list.effects[index].get();
    current().effect = effect;
    m_effectText->setText(effect->name);
    forTargets([effect](AlbumPicture& entry) { entry.setEffect(effect); }, nullptr);
}

void AlbumEditor::applyColour(qint32 colour)
{
    current().colour = colour;
    // Shows the stored colour in the picker, together with the other values of the mode.
    showSettings(current());
    forTargets(nullptr, [colour](AlbumText& entry) { entry.setColour(colour); });
}

// Another design of the album's type: its background on every page.
void AlbumEditor::chooseDesign(int row, const QString& name)
{
    Album* album = m_grid->rowObjectAs<Album>(row);
    if (!album)
        return;
    for (const auto& design : album->albumType()->designs) {
        if (design->name != name)
            continue;
        album->setDesign(design.get());
        if (album == m_album) {
            // The shown page is forgotten first: its thumbnail is drawn
            // afresh with the new background, not taken from the old view.
            const int shown = m_page ? m_album->indexOf(m_page) : 0;
            m_page = nullptr;
            // The layout thumbnails carry the design's background too, so they are drawn again
            // along with the pages.
            rebuildLayoutList();
            rebuildPageList();
            showPage(shown);
        }
        refreshRow(row);
        return;
    }
    // No design of that name exists for this type; writing the row again puts the album's actual
    // design back into the cell.
    refreshRow(row);
}
