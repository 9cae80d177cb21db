/*
 * Builds and runs the parts that the product editors have in common, leaving the products
 * themselves to virtual methods. A derived editor first sets its layout and calls startGrid(),
 * adds columns, then calls finishGrid() and createFooter(); the pointers these fill are null until
 * then. Files reach addFiles() by two ways, the open dialog and a drop on the grid. Whenever rows
 * come or go, afterRowsChange() lets the editor adjust its controls, usually through
 * enableForRows(), which falls back to the "new" settings once the grid is empty.
 */
#include "editors/ProductEditor.h"

#include "catalogue/AmountText.h"
#include "config/Language.h"
#include "editors/QualityIcons.h"
#include "editors/TotalsBar.h"
#include "grid/Grid.h"
#include "grid/GridRowColours.h"
#include "imaging/PictureFormat.h"
#include "order/Order.h"
#include "order/OrderStatusList.h"
#include "order/Picture.h"
#include "order/PictureLoader.h"
#include "order/Pictures.h"
#include "dialogs/MessageDialog.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QMimeData>
#include <QUrl>

namespace {
const QString Qual = QStringLiteral("qual");
}

// Order and language are kept as references and must outlive the editor. The loader is a Qt child
// and is deleted with it.
ProductEditor::ProductEditor(Order& order, const Language& language, QWidget* parent)
    : QWidget(parent)
    , m_order(order)
    , m_language(language)
    , m_loader(new PictureLoader(order.pictures(), this))
{
}

QString ProductEditor::text(const char* section, const char* key, const char* defaultText) const
{
    return m_language.text(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

GradientButton* ProductEditor::newButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new GradientButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

GradientCheckBox* ProductEditor::newCheckBox(const char* name, QWidget* parent)
{
    auto* box = new GradientCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

GradientCheckBox* ProductEditor::newRadioBox(const char* name, QWidget* parent, int group)
{
    GradientCheckBox* box = newCheckBox(name, parent);
    box->setControlType(GradientCheckBox::RadioButton);
    // The group number is kept as the box's tag; createChoices() gives both of its boxes the same
    // one.
    box->setTag(group);
    return box;
}

void ProductEditor::createChoices(QWidget* parent, int group, const char* selectedName)
{
    m_newCheck = newRadioBox("cbNew", parent, group);
    m_selectedCheck = newRadioBox(selectedName, parent, group);
    // Just the "new" box gets its handler here. The signal is for clicks, so code that checks the
    // box itself calls chooseNew() as well where the settings must follow.
    connect(m_newCheck, &GradientCheckBox::clicked, this, &ProductEditor::chooseNew);
}

void ProductEditor::attachMenu(QMenu* menu, QWidget* field, GradientButton* button)
{
    // The field has no click signal to connect, so the pair is stored for eventFilter() to look
    // up. Both are plain pointers and must live as long as the editor can receive events.
    m_menuFields.emplace_back(field, menu);
    field->installEventFilter(this);
    connect(button, &QAbstractButton::clicked, this, [this, menu, field] { popupMenu(menu, field); });
}

void ProductEditor::popupMenu(QMenu* menu, QWidget* field)
{
    menu->popup(field->mapToGlobal(QPoint(0, 0)));
}

bool ProductEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        for (const auto& [field, menu] : m_menuFields)
            if (watched == field)
                popupMenu(menu, field);
    // The release is passed on even after a menu was opened, so the field sees its own click.
    return QWidget::eventFilter(watched, event);
}

Grid* ProductEditor::newGrid(const char* name, bool multiSelect)
{
    auto* grid = new Grid(this);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setRowSelect(true);
    grid->setMultiSelect(multiSelect);
    grid->setColumnMoving(false);
    grid->setMessageTexts(m_language, QStringLiteral("Lumora"));
    return grid;
}

void ProductEditor::addQualityColumn(Grid& grid)
{
    GridColumn& qual = grid.addColumn(Grid::Kind::Image, Qual, QString(), 20);
    qual.images = QualityIcons::faces();
    qual.alignment = Qt::AlignCenter;
}

int ProductEditor::qualityImage(const Picture& picture, int quality)
{
    // Damage outranks resolution: a file cut short gets the damaged mark however many pixels it
    // claims.
    return picture.damaged() ? QualityIcons::DamagedFace : quality;
}

void ProductEditor::startGrid(const char* name, bool multiSelect)
{
    m_grid = newGrid(name, multiSelect);
    addQualityColumn(*m_grid);
}

void ProductEditor::finishGrid()
{
    m_grid->refreshColumns();
    GridRowColours::attachRowColouring(*m_grid);
    readDragsOnEntry(*m_grid);
    // Asks the list read on entry instead of the mime data, which is therefore left unnamed. A
    // drag without local files gave an empty list and is refused.
    m_grid->onDragOver = [this](const QMimeData*, QObject*, int, int) { return !m_draggedPaths.isEmpty(); };
    connect(m_grid, &Grid::dropped, this, [this] {
        // A copy: adding pictures runs the event loop, where the next drag may begin.
        const QStringList paths = m_draggedPaths;
        addFiles(paths);
    });
    // layout() is null until the derived editor has installed one, so that must come before this
    // call. The order of the calls also sets the order on screen: grid above footer.
    layout()->addWidget(m_grid);
}

void ProductEditor::readDragsOnEntry(Grid& grid)
{
    // Each entry replaces the whole list, so paths from an earlier drag cannot be dropped again.
    // Grids registered here share the one list.
    grid.onDragEnter = [this](const QMimeData* mime, QObject*) { m_draggedPaths = droppedPaths(mime); };
}

void ProductEditor::markUnfinishedRows(const std::function<bool(int row)>& unfinished)
{
    // The test is copied into the grid's hook and runs for each cell drawn, so it should be quick,
    // and what it captures must outlive the grid. Red is tested first and so wins over the
    // selection colour; other rows keep the colour they came with.
    m_grid->onCellFormatting = [unfinished](int, int row, bool selected, QFont&, QColor& textColour) {
        if (unfinished(row))
            textColour = Qt::red;
        else if (selected)
            textColour = GridRowColours::selectedTextColour();
    };
}

void ProductEditor::createTotals()
{
    m_totals = new TotalsBar(this);
}

GradientButton* ProductEditor::createFooter(const char* extraButton)
{
    createTotals();
    m_addButton = m_totals->addButton("bAdd");
    m_deleteButton = m_totals->addButton("bDel");
    // The extra button is created between delete and copy to take its place there. Without a name
    // none is made and the caller gets null.
    GradientButton* extra = extraButton ? m_totals->addButton(extraButton) : nullptr;
    m_copyButton = m_totals->addButton("bCopyRow");
    layout()->addWidget(m_totals);
    // These point to virtual methods, so a click runs the derived editor's version.
    connect(m_addButton, &QAbstractButton::clicked, this, &ProductEditor::addFromDialog);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &ProductEditor::deleteSelected);
    connect(m_copyButton, &QAbstractButton::clicked, this, &ProductEditor::copyRow);
    return extra;
}

void ProductEditor::applyTotalsLanguage()
{
    m_totals->setCaptions(text("standards", "001", "Sum"), text("standards", "013", "Price"));
}

// Needs createFooter() to have run. An editor that called just createTotals() has no such buttons
// and uses applyTotalsLanguage().
void ProductEditor::applyFooterLanguage()
{
    applyTotalsLanguage();
    m_addButton->setText(text("buttons", "001", "Add"));
    m_deleteButton->setText(text("buttons", "002", "Delete"));
    m_copyButton->setText(text("buttons", "004", "Copy row"));
}

void ProductEditor::showSums(qint32 count, double price)
{
    // The currency is read from the price list at each call, so amounts shown before a new list is
    // loaded need showing again.
    m_totals->setTotals(countText(count, text("standards", "002", "pcs")),
                        amountText(price, m_order.priceList().currency));
}

QString ProductEditor::totalCountText() const
{
    return m_totals->countText();
}

QString ProductEditor::totalPriceText() const
{
    return m_totals->priceText();
}

void ProductEditor::selectLastRow()
{
    // In an empty grid the last row would be -1, so the selection is left alone.
    if (m_grid->rowCount() > 0)
        m_grid->setSelectedRow(m_grid->rowCount() - 1);
}

int ProductEditor::appendRow(void* item)
{
    const int row = m_grid->addRow();
    // The item is attached before refreshRow(), which looks it up by row. It is stored as void*,
    // so the derived editor must cast it back to the very type it passed in.
    m_grid->setRowObject(row, item);
    refreshRow(row);
    return row;
}

void ProductEditor::appendRows(int count, const std::function<void*(int)>& item)
{
    // Selecting and afterRowsChange() are left until the whole batch is in, instead of running
    // once per row. With a count of 0 no row is added, yet both still run, so the controls also
    // come right for an empty order.
    m_grid->beginUpdate();
    for (int i = 0; i < count; ++i)
        appendRow(item(i));
    m_grid->endUpdate();
    selectLastRow();
    afterRowsChange();
}

// Removes rows and leaves the items they pointed to alone. The box is checked last without calling
// chooseNew().
void ProductEditor::clearRows()
{
    m_grid->clearRows();
    afterRowsChange();
    m_newCheck->setChecked(true);
}

void ProductEditor::showCatalogue()
{
    // Checked before chooseNew() and afterRowsChange(), so that both find "new" chosen and
    // enableForRows() has no reason to choose it a second time.
    m_newCheck->setChecked(true);
    chooseNew();
    applyLanguage();
    showTotals();
    afterRowsChange();
}

bool ProductEditor::enableForRows(std::initializer_list<QWidget*> controls)
{
    const bool rows = m_grid->rowCount() > 0;
    for (QWidget* control : controls)
        control->setEnabled(rows);
    // Deleting the last row leaves "selected" with nothing to refer to. The box is checked before
    // chooseNew() runs, so if that leads back here the condition is false and the calls end.
    if (!rows && !m_newCheck->isChecked()) {
        m_newCheck->setChecked(true);
        chooseNew();
    }
    return rows;
}

QStringList ProductEditor::chosenFiles()
{
    // An unset openDialog tests as false and the real dialog opens. Cancelling that dialog yields
    // an empty list.
    return openDialog ? openDialog()
                      : QFileDialog::getOpenFileNames(window(), QStringLiteral("Válasszon képeket"), QString(),
                                                      openFilter());
}

QString ProductEditor::openFilter() const
{
    // The file dialog matches names case-sensitively on Linux: cameras
    // write "IMG_0001.JPG", phones "IMG_0001.HEIC".
    const auto bothCases = [](const QStringList& patterns) {
        QStringList both;
        // A pattern such as *.jpg becomes "*.jpg *.JPG"; a mixed form like *.Jpg is not covered.
        for (const QString& pattern : patterns)
            both << pattern << pattern.toUpper();
        return both.join(u' ');
    };
    using Kind = PictureFormat::Kind;
    // The order here is the order in the dialog. A format without an entry would be missing from
    // its own filter and from "All pictures" too.
    static const struct {
        Kind kind;
        const char* key;
        const char* name;
    } formats[] = {
        {Kind::Jpeg, "002", "JPEG pictures"}, {Kind::Tiff, "003", "TIFF pictures"},
        {Kind::Bmp, "004", "BMP pictures"},   {Kind::Heif, "005", "HEIC/HEIF pictures"},
        {Kind::Avif, "006", "AVIF pictures"}, {Kind::WebP, "007", "WebP pictures"},
        {Kind::Png, "008", "PNG pictures"},   {Kind::JpegXl, "009", "JPEG XL pictures"},
    };
    QStringList all;
    QStringList filters;
    for (const auto& format : formats) {
        const QString patterns = bothCases(PictureFormat::patterns(format.kind));
        all << patterns;
        // Both values go into one arg() call, so a percent sign in a translated name is not taken
        // for a placeholder.
        filters << QStringLiteral("%1 (%2)").arg(text("pictures", format.key, format.name), patterns);
    }
    // Added after the loop, when the patterns of all formats are known, but placed first, where
    // the dialog preselects it.
    filters.prepend(QStringLiteral("%1 (%2)").arg(text("pictures", "001", "All pictures"), all.join(u' ')));
    return filters.join(QStringLiteral(";;"));
}

void ProductEditor::addFromDialog()
{
    // After a cancelled dialog addFiles() is called with no paths, so every editor's version must
    // accept an empty list.
    addFiles(chosenFiles());
}

QStringList ProductEditor::supportedPictures(const QStringList& paths)
{
    QStringList supported;
    for (const QString& path : paths)
        if (Pictures::isSupportedPicture(path))
            supported << path;
    return supported;
}

QStringList ProductEditor::refusedFiles(const QStringList& paths)
{
    QStringList refused;
    // Looks at the disk as well as the format, so a missing file or a folder is refused even if
    // isSupportedPicture() accepts its path.
    for (const QString& path : paths)
        if (!QFileInfo(path).isFile() || !Pictures::isSupportedPicture(path))
            refused << path;
    return refused;
}

void ProductEditor::showMessage(const QString& message)
{
    // Announced before the box opens, because ask() returns with the user's answer and listeners
    // would otherwise wait for it.
    Q_EMIT messageShown(message);
    MessageDialog::ask(this, m_language, QStringLiteral("Lumora"), message, MessageDialog::Icon::Information,
                       MessageDialog::Buttons::Ok);
}

void ProductEditor::reportDamaged(const QStringList& names)
{
    // For a.jpg and b.jpg the inserted text is a line break, a.jpg, a line break and b.jpg, so
    // each name stands on a line below the message.
    if (!names.isEmpty())
        showMessage(OrderStatusList::damagedText(m_language).arg(u'\n' + names.join(u'\n')));
}

bool ProductEditor::confirm(const QString& question)
{
    // Any result other than Yes counts as a refusal.
    return MessageDialog::ask(this, m_language, QStringLiteral("Lumora"), question, MessageDialog::Icon::Question,
                              MessageDialog::Buttons::YesNo)
        == MessageDialog::ResultYes;
}

QStringList ProductEditor::droppedPaths(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}
