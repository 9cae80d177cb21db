/*
 * Shows an order's photo prints as grid rows, each row carrying its PhotoPrint, beside a toolbar
 * for size, effect, count, fit and correction. The toolbar keeps separate settings for new,
 * selected and all photos, and m_currentProps points at the set in use. A toolbar change runs
 * through applyChange, which stores the value in that set and passes it to the photos the choice
 * covers; an edit in a cell goes through acceptCell and cellEdited to its own photo. Totals return
 * through the callbacks of the order's photos, and finished thumbnails from the loader are
 * gathered and shown in passes.
 */
#include "editors/PhotoPrintsEditor.h"

#include "catalogue/AmountText.h"
#include "catalogue/Effect.h"
#include "catalogue/PhotoSize.h"
#include "editors/PreviewWindow.h"
#include "editors/QualityIcons.h"
#include "grid/Grid.h"
#include "order/Order.h"
#include "order/PictureFactsMoment.h"
#include "order/PictureLoader.h"
#include "dialogs/ProgressDialog.h"
#include "uikit/FramedText.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// How often the progress of adding pictures is painted, and how long the
// thumbnails that arrive are gathered before their rows are shown (ms).
constexpr int ProgressShowMs = 100;
constexpr int ThumbnailPassMs = 100;

// These names tie the grid's columns to the code: cells are filled, captions set and edits told
// apart by them. A column added under another name would no longer be reached by refreshRow or
// cellEdited.
const QString Qual = QStringLiteral("qual");
const QString Thumbnail = QStringLiteral("thumbnail");
const QString FileName = QStringLiteral("filename");
const QString Res = QStringLiteral("res");
const QString Size = QStringLiteral("size");
const QString Extra = QStringLiteral("extra");
const QString Fit = QStringLiteral("fit");
const QString Korr = QStringLiteral("korr");
const QString Count = QStringLiteral("count");
const QString Price = QStringLiteral("price");

constexpr int RowHeight = 48;
constexpr int ChoiceGroup = 1;
constexpr int WarningInset = 18;

// The setter of one toolbar control on a photo.
using Setter = std::function<void(PhotoPrint*, const PrintSettings&)>;

}

// The order of the steps matters: createMenus attaches its menus to the toolbar's fields and
// buttons, and initCatalogue fills those menus and the grid's columns, so each needs the earlier
// ones done.
PhotoPrintsEditor::PhotoPrintsEditor(Order& order, const Language& language, QWidget* parent)
    : ProductEditor(order, language, parent)
{
    setObjectName(QStringLiteral("pPictures"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    createToolbar();
    createGrid();
    m_previewButton = createFooter("bPreview");
    connect(m_previewButton, &QAbstractButton::clicked, this, &PhotoPrintsEditor::showPreview);
    createMenus();
    // A finished thumbnail waits for the timer's next pass, but an idle loader has nothing more to
    // gather, so its signal shows the waiting ones without sitting out the interval.
    connect(m_loader, &PictureLoader::thumbnailReady, this, &PhotoPrintsEditor::noteThumbnail);
    connect(m_loader, &PictureLoader::idle, this, &PhotoPrintsEditor::refreshThumbnails);
    m_thumbnailTimer.setSingleShot(true);
    m_thumbnailTimer.setInterval(ThumbnailPassMs);
    connect(&m_thumbnailTimer, &QTimer::timeout, this, &PhotoPrintsEditor::refreshThumbnails);
    m_order.photos().onChange = [this] { showTotals(); };
    m_order.photos().onCleared = [this] { clearEditor(); };
    m_preview = new PreviewWindow(*this);
    initCatalogue();
}

PhotoPrintsEditor::~PhotoPrintsEditor()
{
    // Both callbacks hold a pointer to this editor, while the order is only referenced and may
    // live on. Left in place, the next change of its photos would call into a destroyed object.
    m_order.photos().onChange = nullptr;
    m_order.photos().onCleared = nullptr;
}

void PhotoPrintsEditor::createToolbar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pToolbar"));
    // Two lines, so that the bar fits beside the orders manager's panel.
    auto* lines = new QVBoxLayout(bar);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    // The upper line takes the choice boxes with fit and correction, the lower one size, count and
    // effect.
    auto* targets = new QHBoxLayout;
    auto* row = new QHBoxLayout;
    lines->addLayout(targets);
    lines->addLayout(row);
    createChoices(bar, ChoiceGroup, "cbSelected");
    m_allCheck = newRadioBox("cbAll", bar, ChoiceGroup);
    m_sizeLabel = new QLabel(bar);
    m_sizeText = new FramedText(bar);
    m_sizeText->setObjectName(QStringLiteral("stSize"));
    m_sizeText->setMinimumWidth(120);
    m_sizeButton = newButton("bSize", QStringLiteral("▼"), bar);
    m_countLabel = new QLabel(bar);
    m_countBox = new QLineEdit(bar);
    m_countBox->setObjectName(QStringLiteral("eCount"));
    m_countBox->setFixedWidth(44);
    m_incButton = newButton("bIncCount", QStringLiteral("+"), bar);
    m_decButton = newButton("bDecCount", QStringLiteral("-"), bar);
    m_effectLabel = new QLabel(bar);
    m_effectText = new FramedText(bar);
    m_effectText->setObjectName(QStringLiteral("stEffect"));
    m_effectText->setMinimumWidth(90);
    m_effectButton = newButton("bEffect", QStringLiteral("▼"), bar);
    m_fitCheck = newCheckBox("cbFit", bar);
    m_correctionCheck = newCheckBox("cbCorrection", bar);
    for (GradientButton* button : {m_sizeButton, m_incButton, m_decButton, m_effectButton})
        button->setFixedSize(22, 22);
    for (QWidget* control : std::initializer_list<QWidget*> {m_newCheck, m_selectedCheck, m_allCheck})
        targets->addWidget(control);
    targets->addSpacing(12);
    targets->addWidget(m_fitCheck);
    targets->addWidget(m_correctionCheck);
    targets->addStretch(1);
    for (QWidget* control : std::initializer_list<QWidget*> {m_sizeLabel, m_sizeText, m_sizeButton})
        row->addWidget(control);
    row->addSpacing(8);
    for (QWidget* control : std::initializer_list<QWidget*> {m_countLabel, m_countBox, m_incButton, m_decButton})
        row->addWidget(control);
    row->addSpacing(8);
    for (QWidget* control : std::initializer_list<QWidget*> {m_effectLabel, m_effectText, m_effectButton})
        row->addWidget(control);
    row->addStretch(1);
    layout()->addWidget(bar);

    connect(m_selectedCheck, &GradientCheckBox::clicked, this, &PhotoPrintsEditor::chooseSelected);
    connect(m_allCheck, &GradientCheckBox::clicked, this, &PhotoPrintsEditor::chooseAll);
    connect(m_incButton, &QAbstractButton::clicked, this, &PhotoPrintsEditor::incrementCount);
    connect(m_decButton, &QAbstractButton::clicked, this, &PhotoPrintsEditor::decrementCount);
    connect(m_countBox, &QLineEdit::textEdited, this, &PhotoPrintsEditor::typeCount);
    connect(m_fitCheck, &GradientCheckBox::clicked, this, [this] { applyFit(m_fitCheck->isChecked()); });
    connect(m_correctionCheck, &GradientCheckBox::clicked, this,
            [this] { applyCorrection(m_correctionCheck->isChecked()); });
}

void PhotoPrintsEditor::createGrid()
{
    startGrid("ngPictures", true);
    m_grid->setRowHeight(RowHeight);
    m_grid->addColumn(Grid::Kind::Graphic, Thumbnail, QString(), 65);
    m_grid->addColumn(Grid::Kind::Text, FileName, QString(), 245).autoWidth = true;
    m_grid->addColumn(Grid::Kind::Text, Res, QString(), 80);
    m_grid->addColumn(Grid::Kind::ComboBox, Size, QString(), 100).editable = true;
    m_grid->addColumn(Grid::Kind::ComboBox, Extra, QString(), 70).editable = true;
    m_grid->addColumn(Grid::Kind::CheckBox, Fit, QString(), 55).editable = true;
    m_grid->addColumn(Grid::Kind::CheckBox, Korr, QString(), 55).editable = true;
    GridColumn& count = m_grid->addColumn(Grid::Kind::Number, Count, QString(), 50);
    count.editable = true;
    count.minimum = 1;
    count.maximum = 9999;
    count.increment = 1;
    count.decimals = 0;
    count.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_grid->addColumn(Grid::Kind::Text, Price, QString(), 70).alignment = Qt::AlignRight | Qt::AlignVCenter;
    finishGrid();
    // The disk is asked while the cell is being formatted, so a name turns red or back at the next
    // paint after its file vanishes or returns.
    m_grid->onCellFormatting = [this](int column, int row, bool, QFont&, QColor& textColour) {
        PhotoPrint* photo = rowPhoto(row);
        if (column == m_grid->columnIndex(FileName) && photo && !QFileInfo::exists(photo->picture()->fileName()))
            textColour = Qt::red;
    };
    m_grid->onDrawCell = [this](QPainter& painter, const QRect& rect, int column, int row) {
        PhotoPrint* photo = rowPhoto(row);
        // The icon is placed from the right edge: QRect's right() is the last pixel inside, hence
        // the + 1. In a cell 55 wide starting at 0, right() is 54 and the icon begins at 54 + 1 -
        // 18 = 37.
        if (column == m_grid->columnIndex(Fit) && photo && photo->aspectWarning())
            painter.drawPixmap(rect.right() + 1 - WarningInset, rect.top(), QualityIcons::warning());
    };
    // The quality squares depend on the row's picture, so the images of the size column, which
    // serve the whole column, are rebuilt for this row before its list is used.
    m_grid->onBeforeEdit = [this](int column, int row) {
        if (column == m_grid->columnIndex(Size))
            prepareSizeIcons(row);
        return true;
    };
    m_grid->onEditAccept = [this](int column, int row, QString& value) { return acceptCell(column, row, value); };
    connect(m_grid, &Grid::cellSelected, this, [this](int, int row) { cellSelected(row); });
    connect(m_grid, &Grid::cellEdited, this, &PhotoPrintsEditor::cellEdited);
    // The row is filled again from its photo, so the cells show what the photo holds rather than
    // what was typed. m_selectedProps is already up to date, because cellEdited writes the new
    // value there too.
    connect(m_grid, &Grid::afterEdit, this, [this](int, int row) {
        refreshRow(row);
        if (m_selectedCheck->isChecked())
            showProps(m_selectedProps);
    });
    connect(m_grid, &Grid::cellDoubleClicked, this, [this](int column, int row) {
        if (column == m_grid->columnIndex(Thumbnail) && rowPhoto(row))
            showPreview();
    });
    connect(m_grid, &Grid::contextPopup, this, [this](const QPoint& position, int, int row) {
        prepareContextMenu(row);
        m_contextMenu->popup(position);
    });
    connect(m_grid, &Grid::postDraw, this, &PhotoPrintsEditor::afterRowsChange);
}

void PhotoPrintsEditor::createMenus()
{
    m_sizeMenu = new QMenu(this);
    m_sizeMenu->setObjectName(QStringLiteral("pmSize"));
    m_sizeMenu->setMinimumWidth(175);
    connect(m_sizeMenu, &QMenu::aboutToShow, this, &PhotoPrintsEditor::sizeMenuShown);
    m_effectMenu = new QMenu(this);
    m_effectMenu->setObjectName(QStringLiteral("pmEffect"));
    m_effectMenu->setMinimumWidth(120);
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("pmPicture"));
    m_addAction = m_contextMenu->addAction(QString(), this, &PhotoPrintsEditor::addFromDialog);
    m_previewAction = m_contextMenu->addAction(QString(), this, &PhotoPrintsEditor::showPreview);
    m_deleteAction = m_contextMenu->addAction(QString(), this, &PhotoPrintsEditor::deleteSelected);
    attachMenu(m_sizeMenu, m_sizeText, m_sizeButton);
    attachMenu(m_effectMenu, m_effectText, m_effectButton);
}

void PhotoPrintsEditor::applyLanguage()
{
    m_newCheck->setText(text("standards", "008", "new"));
    m_selectedCheck->setText(text("standards", "009", "selected"));
    m_allCheck->setText(text("standards", "010", "all"));
    m_fitCheck->setText(text("standards", "011", "FIT"));
    m_correctionCheck->setText(text("standards", "012", "autocorrection"));
    m_sizeLabel->setText(text("standards", "014", "size") + u':');
    m_countLabel->setText(text("standards", "015", "count") + u':');
    m_effectLabel->setText(text("standards", "016", "effect") + u':');
    applyFooterLanguage();
    m_previewButton->setText(text("buttons", "003", "Preview"));
    // The context menu borrows the buttons' captions, so these lines must come after
    // applyFooterLanguage and the preview button's own text, or the menu would keep the previous
    // language.
    m_addAction->setText(m_addButton->text());
    m_deleteAction->setText(m_deleteButton->text());
    m_previewAction->setText(m_previewButton->text());
    const std::pair<const QString*, const char*> headers[] = {
        {&Thumbnail, "Preview"}, {&FileName, "File"}, {&Res, "Res"}, {&Size, "Size"}, {&Extra, "Effect"},
        {&Fit, "FIT"}, {&Korr, "Auto kor."}, {&Count, "pcs"}, {&Price, "Price"}};
    // The place in the table gives the text key: the first column gets "001" and the ninth "009".
    // Inserting or moving an entry shifts the keys of those after it, and the bound must follow
    // the table's length.
    for (int i = 0; i < 9; ++i) {
        const QByteArray key = QByteArray::number(i + 1).rightJustified(3, '0');
        m_grid->setColumnCaption(*headers[i].first, text("grids", key.constData(), headers[i].second));
    }
    // Done after the captions are set, since their length differs from one language to another.
    m_grid->widenToCaptions();
}

// --- catalogue and rows -------------------------------------------------

void PhotoPrintsEditor::initCatalogue()
{
    const PriceList& list = m_order.priceList();
    // Menu entries and column items are filled from the same list. sizeMenuShown and cellEdited go
    // from a position there straight to the price list, so all three must keep one order.
    m_grid->findColumn(Size)->items
        = fillMenu(m_sizeMenu, list.photoSizes, [this](PhotoSize* size) { applySize(size); });
    m_grid->findColumn(Extra)->items
        = fillMenu(m_effectMenu, list.effects, [this](Effect* effect) { applyEffect(effect); });
    Effect* firstEffect = list.effects.empty() ? nullptr : list.effects.front().get();
    // Only new photos start with the price list's default size. If its id is not found the first
    // size is taken, and with no sizes at all the pointer stays null, which showProps and
    // refreshRow allow for.
    PhotoSize* preselected = list.findPhotoSize(list.defaultPhotoSizeId);
    PhotoSize* firstSize = list.photoSizes.empty() ? nullptr : list.photoSizes.front().get();
    // The values after size and effect are count, correction and fit: one copy, correction on, fit
    // off.
    m_newProps = PrintSettings {preselected ? preselected : firstSize, firstEffect, 1, true, false};
    m_allProps = PrintSettings {firstSize, firstEffect, 1, true, false};
    showCatalogue();
}

// Callers treat a null result as "no photo in this row" and stop there, so row numbers from the
// grid's signals can be passed in without a check of their own.
PhotoPrint* PhotoPrintsEditor::rowPhoto(int row) const
{
    return m_grid->rowObjectAs<PhotoPrint>(row);
}

// Data flows one way here, from the photo to the cells. Call it after changing a photo, as the
// price and the quality image are read afresh along with the plain settings.
void PhotoPrintsEditor::refreshRow(int row)
{
    PhotoPrint* photo = rowPhoto(row);
    if (!photo)
        return;
    const Picture* picture = photo->picture();
    const bool missing = !QFileInfo::exists(picture->fileName());
    m_grid->setCellImage(Qual, row, qualityImage(*picture, photo->quality()));
    m_grid->setCellPixmap(Thumbnail, row, thumbnailOf(photo, missing));
    m_grid->setCellText(FileName, row, picture->name());
    m_grid->setCellText(Res, row, picture->sizeText());
    m_grid->setCellText(Extra, row, photo->effect() ? photo->effect()->name : QString());
    m_grid->setCellBool(Korr, row, photo->correction());
    m_grid->setCellText(Size, row, photo->size() ? photo->size()->name : QString());
    m_grid->setCellBool(Fit, row, photo->fit());
    m_grid->setCellNumber(Count, row, photo->quantity());
    m_grid->setCellText(Price, row, amountText(photo->price(), QStringLiteral("Ft")));
}

// The order of the tests matters. A missing file is answered first, so nothing is requested for
// it; a thumbnail not yet made is ordered from the loader and stood in for; one that was made but
// came out null marks a damaged picture.
QPixmap PhotoPrintsEditor::thumbnailOf(PhotoPrint* photo, bool missing)
{
    const QSize size = PhotoPrint::ThumbnailSize;
    Picture* picture = photo->picture();
    if (missing)
        return QualityIcons::standIn(QualityIcons::Stand::Missing, size);
    if (!picture->thumbnailMade()) {
        m_loader->requestThumbnail(picture);
        return QualityIcons::standIn(QualityIcons::Stand::Loading, size);
    }
    if (picture->cachedThumbnail().isNull())
        return QualityIcons::standIn(QualityIcons::Stand::Damaged, size);
    // The picture's cached image only tells whether loading worked. What is shown comes from the
    // photo, which belongs to this one row.
    return QPixmap::fromImage(photo->thumbnail());
}

// The "all" loop walks the order's list, so the row is looked up by its photo instead of trusting
// that both run in the same order.
void PhotoPrintsEditor::refreshPhotoRow(PhotoPrint* photo)
{
    refreshRow(m_grid->findRowByObject(photo));
}

void PhotoPrintsEditor::noteThumbnail(Picture* picture)
{
    m_readyThumbnails.insert(picture);
    // A running timer is left alone. With thumbnails at 0, 30, 60 and 90 ms the pass still comes
    // at 100 ms; restarting it each time would put the pass off for as long as pictures kept
    // arriving.
    if (!m_thumbnailTimer.isActive())
        m_thumbnailTimer.start();
}

void PhotoPrintsEditor::refreshThumbnails()
{
    // The idle signal can lead here before the timer has run out, and the pending pass would then
    // find nothing to do.
    m_thumbnailTimer.stop();
    if (m_readyThumbnails.isEmpty())
        return;
    // The set is emptied before the loop, so a picture noted from now on belongs to the next pass.
    // The pointers are only compared with those of the present rows, so a picture that has gone
    // meanwhile is not touched.
    const QSet<const Picture*> ready = std::exchange(m_readyThumbnails, {});
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        PhotoPrint* photo = rowPhoto(row);
        // The loop goes on after a match, since several rows may show the same picture.
        if (photo && ready.contains(photo->picture()))
            m_grid->setCellPixmap(Thumbnail, row,
                                  thumbnailOf(photo, !QFileInfo::exists(photo->picture()->fileName())));
    }
}

// Files can vanish or return while the editor is hidden, so showEvent has the thumbnails checked
// again. The other cells do not change here.
void PhotoPrintsEditor::checkFiles()
{
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (PhotoPrint* photo = rowPhoto(row))
            m_grid->setCellPixmap(Thumbnail, row,
                                  thumbnailOf(photo, !QFileInfo::exists(photo->picture()->fileName())));
}

void PhotoPrintsEditor::showEvent(QShowEvent* event)
{
    checkFiles();
    QWidget::showEvent(event);
}

void PhotoPrintsEditor::afterRowsChange()
{
    enableForRows({m_deleteButton, m_copyButton, m_selectedCheck, m_allCheck, m_previewButton});
}

void PhotoPrintsEditor::rebuildFromOrder()
{
    PhotoPrints& photos = m_order.photos();
    // The grid stores untyped pointers and rowPhoto casts them back to PhotoPrint, so exactly that
    // type must be handed over.
    appendRows(photos.count(), [&photos](int i) -> void* { return photos.items(i); });
    Q_EMIT rowsChanged();
}

// Runs when the order's photos are cleared. The rows still carry pointers to those photos, so they
// are dropped right away.
void PhotoPrintsEditor::clearEditor()
{
    clearRows();
    showProps(m_newProps);
    Q_EMIT rowsChanged();
}

void PhotoPrintsEditor::showTotals()
{
    const PhotoPrints& photos = m_order.photos();
    showSums(photos.totalQuantity(), photos.totalPrice());
}

// --- adding, copying, deleting --------------------------------------------

void PhotoPrintsEditor::addFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // From here on the function must not return early: the cursor, the batch and the grid update
    // each have their closing call below. That is why Cancel leaves the loop with break, keeping
    // the photos added so far.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressDialog progress(this, m_language);
    progress.setCaption(text("standards", "019", "Loading photos..."));
    progress.setMaxValue(static_cast<int>(paths.size()));
    progress.setProgress(0);
    progress.show();
    progress.raise();
    PhotoPrints& photos = m_order.photos();
    photos.beginBatch();
    m_grid->beginUpdate();
    // Each file is looked at once while it is added, however often it is named.
    const PictureFactsMoment moment;
    QStringList damaged;
    // The dialog is painted a few times a second, not once per file:
    // repainting it dominated a drop of many pictures. A Cancel click is
    // taken after every file.
    QElapsedTimer shown;
    for (const QString& path : paths) {
        // The timer is not valid before its first start, so the first path is painted at once. At
        // 5 ms a file, about every twentieth path is painted after that.
        if (!shown.isValid() || shown.elapsed() >= ProgressShowMs) {
            progress.setText(QString(), path);
            shown.start();
        } else {
            // Pending events must run even when nothing is painted, or a click on Cancel would not
            // reach isCancelled until the next repaint.
            QCoreApplication::processEvents();
        }
        if (progress.isCancelled())
            break;
        // Added pictures take the "new" settings, even while "selected" or "all" is checked.
        const PrintSettings& props = m_newProps;
        if (PhotoPrint* photo = m_order.addPhoto(path, props.size, props.fit, props.correction, props.count,
                                                 props.effect)) {
            appendRow(photo);
            // A damaged picture still gets its row; its name is only gathered for the report at
            // the end.
            if (photo->picture()->damaged())
                damaged << photo->picture()->name();
        }
        // A path that gave no photo counts too, so an uncancelled run ends at the maximum set
        // above.
        progress.setProgress(progress.progress() + 1);
    }
    m_grid->endUpdate();
    photos.endBatch();
    progress.hide();
    selectLastRow();
    afterRowsChange();
    QApplication::restoreOverrideCursor();
    Q_EMIT rowsChanged();
    // The report comes last, when the progress dialog is hidden and the wait cursor is gone.
    reportDamaged(damaged);
}

void PhotoPrintsEditor::copyRow()
{
    PhotoPrint* source = rowPhoto(m_grid->selectedRow());
    if (!source)
        return;
    // The arguments run size, fit, correction, count, effect, unlike PrintSettings, where
    // correction stands before fit. Both are bool, so the compiler would not notice a swap.
    PhotoPrint* photo = m_order.addPhoto(source->picture()->fileName(), source->size(), source->fit(),
                                         source->correction(), source->quantity(), source->effect());
    if (!photo)
        return;
    appendRow(photo);
    selectLastRow();
    afterRowsChange();
    Q_EMIT rowsChanged();
}

void PhotoPrintsEditor::deleteSelected()
{
    const int focused = m_grid->selectedRow();
    const QList<int> rows = m_grid->selectedRows();
    PhotoPrints& photos = m_order.photos();
    photos.beginBatch();
    // Rows are deleted from the last to the first, so the numbers still to come stay right: with
    // rows 2 and 4, deleting 2 first would turn 4 into 3. This relies on selectedRows being in
    // ascending order.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // The photo is fetched while its row still exists, and the row goes before the photo, so
        // the grid does not hold a pointer to a removed one.
        PhotoPrint* photo = rowPhoto(*it);
        m_grid->deleteRow(*it);
        photos.remove(photo);
    }
    photos.endBatch();
    // The same position stays selected if it still exists. Of five rows with 1 and 2 deleted and
    // the focus on 2, row 2 is now the former row 4; after deleting the focused last row, the new
    // last one is taken.
    if (focused >= 0 && focused < m_grid->rowCount())
        m_grid->setSelectedRow(focused);
    else
        selectLastRow();
    afterRowsChange();
    Q_EMIT rowsChanged();
}

// --- choices and the toolbar ------------------------------------------------

PhotoPrintsEditor::Choice PhotoPrintsEditor::choice() const
{
    if (m_selectedCheck->isChecked())
        return Choice::Selected;
    return m_allCheck->isChecked() ? Choice::All : Choice::New;
}

void PhotoPrintsEditor::chooseNew()
{
    // The pointer leads to the member itself, not to a copy, so each choice remembers its values
    // when the user switches away and back.
    m_currentProps = &m_newProps;
    showProps(m_newProps);
}

void PhotoPrintsEditor::chooseAll()
{
    m_currentProps = &m_allProps;
    showProps(m_allProps);
}

void PhotoPrintsEditor::chooseSelected()
{
    m_currentProps = &m_selectedProps;
    // With no row or several rows there is no single value to show. The neutral values only go to
    // the controls; m_selectedProps is left as it was.
    if (m_grid->selectedCount() == 1)
        showProps(m_selectedProps);
    else
        showEmptyProps();
}

void PhotoPrintsEditor::showProps(const PrintSettings& props)
{
    m_sizeText->setText(props.size ? props.size->name : QString());
    m_effectText->setText(props.effect ? props.effect->name : QString());
    m_correctionCheck->setChecked(props.correction);
    m_fitCheck->setChecked(props.fit);
    setCountBox(props.count);
}

void PhotoPrintsEditor::showEmptyProps()
{
    m_sizeText->setText(QString());
    m_effectText->setText(QString());
    m_correctionCheck->setChecked(true);
    m_fitCheck->setChecked(false);
    setCountBox(1);
}

// Programmatic text does not fire textEdited, so showing applies nothing.
void PhotoPrintsEditor::setCountBox(qint32 count)
{
    m_countBox->setText(QString::number(count));
}

QString PhotoPrintsEditor::sizeText() const
{
    return m_sizeText->text();
}

QString PhotoPrintsEditor::effectText() const
{
    return m_effectText->text();
}

QString PhotoPrintsEditor::countText() const
{
    return m_countBox->text();
}

bool PhotoPrintsEditor::fitChecked() const
{
    return m_fitCheck->isChecked();
}

bool PhotoPrintsEditor::correctionChecked() const
{
    return m_correctionCheck->isChecked();
}

void PhotoPrintsEditor::cellSelected(int row)
{
    PhotoPrint* photo = rowPhoto(row);
    if (!photo)
        return;
    // A copy of the photo's settings, taken when the row is selected. Later changes of the photo
    // do not reach it by themselves, so cellEdited updates both.
    m_selectedProps = PrintSettings {photo->size(), photo->effect(), photo->quantity(), photo->correction(),
                                     photo->fit()};
    m_selectedCheck->setChecked(true);
    if (m_grid->selectedCount() == 1) {
        showProps(m_selectedProps);
        refreshPreview();
    }
}

void PhotoPrintsEditor::refreshPreview()
{
    // A hidden preview window is not refreshed; showPreview loads and refreshes it when it opens.
    if (m_preview->isVisible())
        m_preview->refreshPreview();
}

// Stores the value in the current settings, then sets it on every photo
// ("all") or on the selected rows ("selected"); with "new" the value only
// waits for pictures added later. One recalculation for the whole change.
void PhotoPrintsEditor::applyChange(const std::function<void(PrintSettings&)>& store, const Setter& set)
{
    // The value is stored first because the setters read it back from *m_currentProps. Each setter
    // passes on one field only, so a new size for all photos leaves their effects and counts as
    // they were.
    store(*m_currentProps);
    PhotoPrints& photos = m_order.photos();
    photos.beginBatch();
    if (m_allCheck->isChecked()) {
        for (int i = 0; i < photos.count(); ++i) {
            set(photos.items(i), *m_currentProps);
            refreshPhotoRow(photos.items(i));
        }
    } else if (m_selectedCheck->isChecked()) {
        for (int row : m_grid->selectedRows()) {
            set(rowPhoto(row), *m_currentProps);
            refreshRow(row);
        }
    }
    photos.endBatch();
    if (m_selectedCheck->isChecked())
        refreshPreview();
}

void PhotoPrintsEditor::applySize(PhotoSize* size)
{
    m_sizeText->setText(size ? size->name : QString());
    applyChange([size](PrintSettings& props) { props.size = size; },
                [](PhotoPrint* photo, const PrintSettings& props) { photo->setSize(props.size); });
}

void PhotoPrintsEditor::applyEffect(Effect* effect)
{
    m_effectText->setText(effect ? effect->name : QString());
    applyChange([effect](PrintSettings& props) { props.effect = effect; },
                [](PhotoPrint* photo, const PrintSettings& props) { photo->setEffect(props.effect); });
}

// The count box is left to the callers: writing it here would move the cursor while the user is
// typing in it.
void PhotoPrintsEditor::applyCount(qint32 count)
{
    applyChange([count](PrintSettings& props) { props.count = count; },
                [](PhotoPrint* photo, const PrintSettings& props) { photo->setQuantity(props.count); });
}

void PhotoPrintsEditor::applyFit(bool fit)
{
    m_fitCheck->setChecked(fit);
    applyChange([fit](PrintSettings& props) { props.fit = fit; },
                [](PhotoPrint* photo, const PrintSettings& props) { photo->setFit(props.fit); });
}

void PhotoPrintsEditor::applyCorrection(bool correction)
{
    m_correctionCheck->setChecked(correction);
    applyChange([correction](PrintSettings& props) { props.correction = correction; },
                [](PhotoPrint* photo, const PrintSettings& props) { photo->setCorrection(props.correction); });
}

void PhotoPrintsEditor::incrementCount()
{
    // The step starts from the stored settings, not from each photo. If these hold 7 and the
    // selected rows have 3 and 7, both rows become 8.
    const qint32 count = m_currentProps->count + 1;
    setCountBox(count);
    applyCount(count);
}

void PhotoPrintsEditor::decrementCount()
{
    const qint32 count = std::max(1, m_currentProps->count - 1);
    setCountBox(count);
    applyCount(count);
}

void PhotoPrintsEditor::typeCount(const QString& typed)
{
    bool whole = false;
    // Runs at every edit of the text. An empty, non-numeric or overflowing entry fails to convert
    // and the box goes back to the current count; "0" converts, so the box is set to 1 and 1 is
    // applied.
    const int count = typed.trimmed().toInt(&whole);
    if (!whole) {
        setCountBox(m_currentProps->count);
        return;
    }
    if (count < 1)
        setCountBox(1);
    applyCount(std::max(1, count));
}

// Each size shows the quality of the selected row's picture at that size,
// only while "selected" is checked and exactly one row is selected.
void PhotoPrintsEditor::sizeMenuShown()
{
    const PhotoPrint* photo = m_selectedCheck->isChecked() && m_grid->selectedCount() == 1
        ? rowPhoto(m_grid->selectedRow())
        : nullptr;
    const auto& sizes = m_order.priceList().photoSizes;
    const QList<QAction*> actions = m_sizeMenu->actions();
    // Entry and size are paired by position, and both lengths bound the loop. Without a photo an
    // empty icon is set, which removes the squares left from an earlier opening.
    for (int i = 0; i < actions.size() && i < static_cast<int>(sizes.size()); ++i)
        actions[i]->setIcon(photo ? QualityIcons::square(photoQuality(photo->picture(), sizes[i].get())) : QIcon());
}

// --- editing in the grid ------------------------------------------------------

void PhotoPrintsEditor::prepareSizeIcons(int row)
{
    const PhotoPrint* photo = rowPhoto(row);
    GridColumn* column = m_grid->findColumn(Size);
    // The images of the row edited before are dropped first, so a row without a photo shows none.
    // The new ones follow the order of the price list, as the column's items do.
    column->images.clear();
    if (!photo)
        return;
    for (const auto& size : m_order.priceList().photoSizes)
        column->images << QualityIcons::square(photoQuality(photo->picture(), size.get()));
}

bool PhotoPrintsEditor::acceptCell(int column, int, QString& value)
{
    const QString name = m_grid->findColumn(column) ? m_grid->findColumn(column)->name() : QString();
    if (name == Count) {
        bool whole = false;
        const double number = value.toDouble(&whole);
        // Only whole numbers pass: "3.0" equals its integer part 3, "2.5" does not equal 2, and
        // text that is no number fails the conversion.
        return whole && number == static_cast<qint64>(number);
    }
    if (name == Size || name == Extra)
        return m_grid->findColumn(column)->items.contains(value);
    return true;
}

void PhotoPrintsEditor::cellEdited(int column, int row, const QString& value)
{
    // The edit changes this row's photo only, however many rows are selected, unlike a change from
    // the toolbar.
    PhotoPrint* photo = rowPhoto(row);
    if (!photo)
        return;
    const QString name = m_grid->findColumn(column)->name();
    const PriceList& list = m_order.priceList();
    if (name == Count) {
        // acceptCell lets zero and negative whole numbers through, so they are raised to 1 here.
        m_selectedProps.count = std::max<qint32>(1, static_cast<qint32>(value.toDouble()));
        photo->setQuantity(m_selectedProps.count);
    } else if (name == Size) {
        // The position in the column's items is also the position in the price list. Where two
        // sizes share a name, the first one is taken.
        const auto index = m_grid->findColumn(Size)->items.indexOf(value);
        m_selectedProps.size = list.photoSizes[static_cast<size_t>(index)].get();
        photo->setSize(m_selectedProps.size);
    } else if (name == Extra) {
        const auto index = m_grid->findColumn(Extra)->items.indexOf(value);
        m_selectedProps.effect = list.effects[static_cast<size_t>(index)].get();
        photo->setEffect(m_selectedProps.effect);
    } else if (name == Korr) {
        // For the check boxes the new state is read from the cell, not from the text that came
        // with the signal.
        m_selectedProps.correction = m_grid->cellBool(Korr, row);
        photo->setCorrection(m_selectedProps.correction);
    } else if (name == Fit) {
        m_selectedProps.fit = m_grid->cellBool(Fit, row);
        photo->setFit(m_selectedProps.fit);
    }
    // Price and quality can follow from the edited value, so the whole row is filled again, not
    // just the edited cell.
    refreshRow(row);
    if (m_grid->selectedCount() == 1 && m_selectedCheck->isChecked())
        showProps(m_selectedProps);
}

void PhotoPrintsEditor::prepareContextMenu(int row)
{
    // On the empty part of the grid only these two actions are switched off; pictures can still be
    // added there.
    const bool onRow = rowPhoto(row) != nullptr;
    m_previewAction->setEnabled(onRow);
    m_deleteAction->setEnabled(onRow);
}

void PhotoPrintsEditor::showPreview()
{
    if (!rowPhoto(m_grid->selectedRow()))
        return;
    m_selectedCheck->setChecked(true);
    // Makes the selected settings current before the window opens, so changes made through the
    // editor meanwhile go to the selected photo.
    chooseSelected();
    m_preview->loadPreview();
    m_preview->refreshPreview();
    // exec returns when the window is closed, so the picture stays loaded as long as it is on show
    // and is cleared only afterwards.
    m_preview->exec();
    m_preview->clearPicture();
}
