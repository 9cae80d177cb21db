/*
 * Runs the poster page: a preview, a toolbox and a grid over one order's poster list. Toolbox
 * input is written to the settings m_currentProps points to and, while "selected" is checked,
 * passed on to the focused poster's setter; grid edits go to the poster through cellEdited. Either
 * way refreshRow reads the poster back into its row, so the grid shows what the poster took, not
 * what was typed. Selecting a row copies its poster into m_selectedProps and shows it in the
 * preview, whose images come later from the loader. Rows hold plain poster pointers, so a row has
 * to go before its poster does.
 */
#include "editors/PosterEditor.h"

#include "catalogue/AmountText.h"
#include "catalogue/Effect.h"
#include "catalogue/PosterMedium.h"
#include "grid/Grid.h"
#include "grid/GridRowColours.h"
#include "imaging/ImagePanel.h"
#include "io/DecimalText.h"
#include "order/Order.h"
#include "order/PictureFactsMoment.h"
#include "order/PictureLoader.h"
#include "uikit/FramedText.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Keys shared by createGrid, applyLanguage, refreshRow, acceptCell and cellEdited to address
// columns. Two are easy to mix up: Surface is the column of the poster's medium, while the
// poster's area is in Area, whose key is "size".
const QString Qual = QStringLiteral("qual");
const QString FileName = QStringLiteral("filename");
const QString Res = QStringLiteral("res");
const QString Surface = QStringLiteral("surface");
const QString Extra = QStringLiteral("extra");
const QString Korr = QStringLiteral("korr");
const QString Width = QStringLiteral("width");
const QString Height = QStringLiteral("height");
const QString Area = QStringLiteral("size");
const QString Count = QStringLiteral("count");
const QString Price = QStringLiteral("price");

constexpr int ChoiceGroup = 2;
constexpr QSize PreviewSize {547, 349};

// A side as the boxes show it, with the screen's decimal separator.
QString sideText(double side)
{
    return decimalEditText(side, 2);
}

// A decimal number as typed, with a comma or a point.
bool readTyped(const QString& typed, double& value)
{
    // On unreadable text value becomes 0 rather than staying as it was, so a caller that ignores
    // the result, as cellEdited does for text columns, still has a defined number.
    const std::optional<double> read = readDecimal(typed);
    value = read.value_or(0.0);
    return read.has_value();
}

}

// The order of the steps matters: createGrid uses the page's QVBoxLayout, and initCatalogue fills
// menus and columns that createToolbox and createGrid must have made before. Virtual calls made
// from here reach this class's versions, not those of a derived class.
PosterEditor::PosterEditor(Order& order, const Language& language, QWidget* parent)
    : ProductEditor(order, language, parent)
{
    setObjectName(QStringLiteral("pPosters"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* top = new QHBoxLayout;
    m_preview = new ImagePanel(this);
    m_preview->setObjectName(QStringLiteral("iPreview"));
    m_preview->setMinimumSize(200, 150);
    m_preview->setProportional(1);
    m_preview->setStretch(false);
    m_preview->setPosition(5);
    m_preview->setBackground(Qt::black);
    m_preview->setFitBackground(QColor(0xff, 0x00, 0xff));
    m_preview->setFitTransparent(true);
    m_preview->resize(PreviewSize);
    top->addWidget(m_preview, 1);
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("pToolBox"));
    createToolbox(box);
    top->addWidget(box);
    layout->addLayout(top, 3);
    createGrid();
    createFooter();
    // Both answers end in the same slot, because paintPreview picks the better of the images
    // cached at that moment and need not know which one arrived.
    connect(m_loader, &PictureLoader::displayImageReady, this, &PosterEditor::displayImageReady);
    connect(m_loader, &PictureLoader::thumbnailReady, this, &PosterEditor::displayImageReady);
    // These hooks capture this, so they hold only as long as the page lives; the destructor takes
    // them out.
    m_order.posters().onChange = [this] { showTotals(); };
    m_order.posters().onCleared = [this] { clearEditor(); };
    initCatalogue();
}

PosterEditor::~PosterEditor()
{
    // An order that outlives the page would otherwise call into a destroyed editor at its next
    // change or clearing.
    m_order.posters().onChange = nullptr;
    m_order.posters().onCleared = nullptr;
}

// Makes the controls as children of box, arranges them in a grid three columns wide, then builds
// the two menus and connects everything. The connections come last because they need controls and
// menus to exist.
void PosterEditor::createToolbox(QWidget* box)
{
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 0, 0, 0);
    createChoices(box, ChoiceGroup, "cbSelect");
    m_mediumLabel = new QLabel(box);
    m_mediumText = new FramedText(box);
    m_mediumText->setObjectName(QStringLiteral("stMedia"));
    m_mediumText->setMinimumWidth(170);
    m_mediumButton = newButton("cbMedia", QStringLiteral("▼"), box);
    m_effectLabel = new QLabel(box);
    m_effectText = new FramedText(box);
    m_effectText->setObjectName(QStringLiteral("stEffect"));
    m_effectButton = newButton("cbEffect", QStringLiteral("▼"), box);
    m_correctionCheck = newCheckBox("cbCorrection", box);
    m_widthLabel = new QLabel(box);
    m_widthBox = new QLineEdit(box);
    m_widthBox->setObjectName(QStringLiteral("eWidth"));
    m_heightLabel = new QLabel(box);
    m_heightBox = new QLineEdit(box);
    m_heightBox->setObjectName(QStringLiteral("eHeight"));
    m_areaLabel = new QLabel(box);
    m_area = new QLabel(box);
    m_area->setObjectName(QStringLiteral("lSurface"));
    m_countLabel = new QLabel(box);
    m_countBox = new QLineEdit(box);
    m_countBox->setObjectName(QStringLiteral("eCount"));
    m_incButton = newButton("bInc", QStringLiteral("+"), box);
    m_decButton = newButton("bDec", QStringLiteral("-"), box);
    m_countCaption = new QLabel(box);
    for (GradientButton* button : {m_mediumButton, m_effectButton, m_incButton, m_decButton})
        button->setFixedSize(22, 22);
    for (QLineEdit* edit : {m_widthBox, m_heightBox, m_countBox})
        edit->setFixedWidth(70);

    // Puts a control and its unit side by side; the stretch takes the spare width, so the unit
    // stays next to the control. The row is returned without a parent, and the addLayout call that
    // receives it takes ownership.
    const auto withUnit = [box](QWidget* control, const QString& unit) {
        auto* row = new QHBoxLayout;
        row->addWidget(control);
        auto* label = new QLabel(unit, box);
        row->addWidget(label);
        row->addStretch(1);
        return row;
    };
    auto* choices = new QHBoxLayout;
    choices->addWidget(m_newCheck);
    choices->addWidget(m_selectedCheck);
    choices->addStretch(1);
    grid->addLayout(choices, 0, 0, 1, 3);
    grid->addWidget(m_mediumLabel, 1, 0);
    grid->addWidget(m_mediumText, 1, 1);
    grid->addWidget(m_mediumButton, 1, 2);
    grid->addWidget(m_effectLabel, 2, 0);
    grid->addWidget(m_effectText, 2, 1);
    grid->addWidget(m_effectButton, 2, 2);
    grid->addWidget(m_correctionCheck, 3, 1, 1, 2);
    grid->addWidget(m_widthLabel, 4, 0);
    grid->addLayout(withUnit(m_widthBox, QStringLiteral("cm")), 4, 1, 1, 2);
    grid->addWidget(m_heightLabel, 5, 0);
    grid->addLayout(withUnit(m_heightBox, QStringLiteral("cm")), 5, 1, 1, 2);
    grid->addWidget(m_areaLabel, 6, 0);
    grid->addLayout(withUnit(m_area, QStringLiteral("m2")), 6, 1, 1, 2);
    auto* countRow = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*> {m_countBox, m_incButton, m_decButton, m_countCaption})
        countRow->addWidget(control);
    countRow->addStretch(1);
    grid->addWidget(m_countLabel, 7, 0);
    grid->addLayout(countRow, 7, 1, 1, 2);
    // The empty row below the last control takes the spare height, which keeps the controls
    // together at the top.
    grid->setRowStretch(8, 1);

    m_mediumMenu = new QMenu(this);
    m_mediumMenu->setObjectName(QStringLiteral("pmMedia"));
    m_mediumMenu->setMinimumWidth(170);
    m_effectMenu = new QMenu(this);
    m_effectMenu->setObjectName(QStringLiteral("pmEffect"));
    m_effectMenu->setMinimumWidth(100);
    attachMenu(m_mediumMenu, m_mediumText, m_mediumButton);
    attachMenu(m_effectMenu, m_effectText, m_effectButton);
    connect(m_selectedCheck, &GradientCheckBox::clicked, this, &PosterEditor::chooseSelected);
    connect(m_correctionCheck, &GradientCheckBox::clicked, this,
            [this] { applyCorrection(m_correctionCheck->isChecked()); });
    // textEdited follows typing only. The slots can therefore write a corrected number into the
    // box they are called for without being called again.
    connect(m_widthBox, &QLineEdit::textEdited, this, &PosterEditor::typeWidth);
    connect(m_heightBox, &QLineEdit::textEdited, this, &PosterEditor::typeHeight);
    connect(m_widthBox, &QLineEdit::editingFinished, this, &PosterEditor::showSelectedSides);
    connect(m_heightBox, &QLineEdit::editingFinished, this, &PosterEditor::showSelectedSides);
    connect(m_countBox, &QLineEdit::textEdited, this, &PosterEditor::typeCount);
    connect(m_incButton, &QAbstractButton::clicked, this, &PosterEditor::incrementCount);
    connect(m_decButton, &QAbstractButton::clicked, this, &PosterEditor::decrementCount);
}

// Adds the columns between startGrid and finishGrid, then connects editing. An edit passes
// acceptCell as its check, cellEdited as the step that changes the poster, and the afterEdit
// handler as the one that brings row and toolbox up to date.
void PosterEditor::createGrid()
{
    startGrid("ngPosters", false);
    m_grid->addColumn(Grid::Kind::Text, FileName, QString(), 132).autoWidth = true;
    m_grid->addColumn(Grid::Kind::Text, Res, QString(), 80);
    m_grid->addColumn(Grid::Kind::ComboBox, Surface, QString(), 120).editable = true;
    m_grid->addColumn(Grid::Kind::ComboBox, Extra, QString(), 68).editable = true;
    m_grid->addColumn(Grid::Kind::CheckBox, Korr, QString(), 55).editable = true;
    // Width and height share one format: two decimals and a minimum of 1, the same lower limit
    // that applySide and cellEdited apply.
    for (const QString& name : {Width, Height}) {
        GridColumn& side = m_grid->addColumn(Grid::Kind::Number, name, QString(), 60);
        side.editable = true;
        side.decimals = 2;
        side.minimum = 1;
        side.alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    m_grid->addColumn(Grid::Kind::Text, Area, QString(), 80).alignment = Qt::AlignRight | Qt::AlignVCenter;
    GridColumn& count = m_grid->addColumn(Grid::Kind::Number, Count, QString(), 60);
    count.editable = true;
    count.decimals = 0;
    count.minimum = 1;
    count.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_grid->addColumn(Grid::Kind::Text, Price, QString(), 75).alignment = Qt::AlignRight | Qt::AlignVCenter;
    finishGrid();
    GridRowColours::attachSelectedFont(*m_grid);
    m_grid->onEditAccept = [this](int column, int, QString& value) { return acceptCell(column, value); };
    connect(m_grid, &Grid::cellSelected, this, [this](int, int row) { cellSelected(row); });
    connect(m_grid, &Grid::cellEdited, this, &PosterEditor::cellEdited);
    // The row is read from the poster again after an edit, so a cell does not keep a number the
    // poster changed. The toolbox follows only when it stands for this one row; with "new" checked
    // it keeps showing the new settings.
    connect(m_grid, &Grid::afterEdit, this, [this](int, int row) {
        refreshRow(row);
        if (m_grid->selectedCount() == 1 && m_selectedCheck->isChecked())
            showProps(m_selectedProps);
    });
    connect(m_grid, &Grid::postDraw, this, &PosterEditor::afterRowsChange);
    // The cast relies on the constructor having installed a QVBoxLayout, and the factor takes
    // effect only once the grid is in that layout. With the 3 given to the upper part, spare
    // height is split 3 to 2: of 500 pixels, about 300 go to preview and toolbox and 200 to the
    // grid.
    static_cast<QVBoxLayout*>(layout())->setStretchFactor(m_grid, 2);
}

void PosterEditor::applyLanguage()
{
    m_newCheck->setText(text("standards", "008", "new"));
    m_selectedCheck->setText(text("standards", "009", "selected"));
    m_correctionCheck->setText(text("standards", "012", "autocorrection"));
    applyFooterLanguage();
    m_countLabel->setText(text("standards", "015", "count") + u':');
    m_effectLabel->setText(text("standards", "016", "effect") + u':');
    m_mediumLabel->setText(text("grids", "010", "Media") + u':');
    m_areaLabel->setText(text("grids", "013", "Surface") + u':');
    m_widthLabel->setText(text("frmPoster", "104.001", "Width") + u':');
    m_heightLabel->setText(text("frmPoster", "104.002", "Height") + u':');
    const QString pieces = text("standards", "002", "pcs");
    m_countCaption->setText(pieces);
    // The unit is part of the column, not of the cell's number, so a count of 3 is shown with the
    // word after it while the cell still holds 3.
    m_grid->findColumn(Count)->textAfter = u' ' + pieces;
    m_grid->setColumnCaption(Surface, text("grids", "010", "Media"));
    m_grid->setColumnCaption(Area, text("grids", "013", "Surface"));
    m_grid->setColumnCaption(FileName, text("grids", "002", "File"));
    m_grid->setColumnCaption(Res, text("grids", "003", "Resolution"));
    m_grid->setColumnCaption(Extra, text("grids", "005", "Effect"));
    m_grid->setColumnCaption(Korr, text("grids", "007", "Corr."));
    m_grid->setColumnCaption(Width, text("grids", "011", "Width"));
    m_grid->setColumnCaption(Height, text("grids", "012", "Height"));
    m_grid->setColumnCaption(Count, text("grids", "008", "Pcs"));
    m_grid->setColumnCaption(Price, text("grids", "009", "Price"));
    // Has to come after the captions are set, since the widths depend on the texts of the new
    // language.
    m_grid->widenToCaptions();
}

// --- catalogue and rows -------------------------------------------------

void PosterEditor::initCatalogue()
{
    const PriceList& list = m_order.priceList();
    // The drop-down items come from the same list as the menu. cellEdited turns an item's position
    // back into a list index, so items and list must keep the same order and length.
    m_grid->findColumn(Surface)->items
        = fillMenu(m_mediumMenu, list.posterMedia, [this](PosterMedium* medium) { applyMedium(medium); });
    m_grid->findColumn(Extra)->items
        = fillMenu(m_effectMenu, list.effects, [this](Effect* effect) { applyEffect(effect); });
    // Medium and effect are borrowed pointers into the price list, so a newly loaded list needs
    // new ones. The first entry of each is taken, or null if there is none; sides, count and
    // correction start from the defaults of PosterSettings.
    m_newProps = PosterSettings {list.posterMedia.empty() ? nullptr : list.posterMedia.front().get(),
                                 list.effects.empty() ? nullptr : list.effects.front().get()};
    showCatalogue();
}

// Callers treat null as "no poster in this row" and stop there, so every use of the result needs
// that test.
Poster* PosterEditor::rowPoster(int row) const
{
    return m_grid->rowObjectAs<Poster>(row);
}

// Copies one way, from the poster to its cells, and has to run after each setter call: a setter
// may change more than the value it was given, such as the other side and the price.
void PosterEditor::refreshRow(int row)
{
    Poster* poster = rowPoster(row);
    if (!poster)
        return;
    m_grid->setCellImage(Qual, row, qualityImage(*poster->picture(), poster->quality()));
    m_grid->setCellText(FileName, row, poster->picture()->name());
    m_grid->setCellText(Res, row, poster->picture()->sizeText());
    m_grid->setCellText(Surface, row, poster->medium() ? poster->medium()->name : QString());
    m_grid->setCellText(Extra, row, poster->effect() ? poster->effect()->name : QString());
    m_grid->setCellBool(Korr, row, poster->correction());
    m_grid->setCellNumber(Width, row, poster->width());
    m_grid->setCellNumber(Height, row, poster->height());
    // The leading :: is needed because the member areaText(), which reads the toolbox label, hides
    // the free function of that name.
    m_grid->setCellText(Area, row, ::areaText(poster->area()));
    m_grid->setCellNumber(Count, row, poster->quantity());
    m_grid->setCellText(Price, row, amountText(poster->price(), m_order.priceList().currency));
    // A poster without an effect is passed to the preview as 0. Only the selected row is mirrored
    // there, and the comparison avoids a repaint when the effect is already the one shown.
    const int effect = poster->effect() ? poster->effect()->id : 0;
    if (row == m_grid->selectedRow() && m_preview->effect() != effect) {
        m_preview->beginUpdate();
        m_preview->setEffect(effect);
        m_preview->endUpdate();
    }
}

// Also runs after the grid draws, so it has to bear being repeated: the preview is cleared only
// while it has an image. When enableForRows answers true the preview stays as it is.
void PosterEditor::afterRowsChange()
{
    if (enableForRows({m_deleteButton, m_copyButton, m_selectedCheck}))
        return;
    if (m_preview->hasImage())
        m_preview->clear();
    m_shownPoster = nullptr;
}

// Rows are filled by list index, so they appear in the order of the poster list. The pointer is
// passed as void* and gets its type back in rowPoster.
void PosterEditor::rebuildFromOrder()
{
    Posters& posters = m_order.posters();
    appendRows(posters.count(), [&posters](int i) -> void* { return posters.items(i); });
}

void PosterEditor::clearEditor()
{
    clearRows();
    showProps(m_newProps);
}

void PosterEditor::showTotals()
{
    const Posters& posters = m_order.posters();
    showSums(posters.totalQuantity(), posters.totalPrice());
}

// --- adding, copying, deleting ----------------------------------------------

void PosterEditor::addFromDialog()
{
    addFiles(supportedPictures(chosenFiles()));
}

// Only the width is passed on, as the height follows from the picture's side ratio. A file for
// which addPoster gives null gets no row, and the loop goes on with the next one.
void PosterEditor::addFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // Override cursors are stacked, so this needs exactly one restoreOverrideCursor; the return
    // for an empty list comes before it for that reason. beginBatch and endBatch have to pair up
    // in the same way.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Posters& posters = m_order.posters();
    posters.beginBatch();
    // Each file is looked at once while it is added, however often it is named.
    const PictureFactsMoment moment;
    for (const QString& path : paths)
        if (Poster* poster = m_order.addPoster(path, m_newProps.medium, m_newProps.effect, m_newProps.width,
                                               m_newProps.count))
            appendRow(poster);
    posters.endBatch();
    selectLastRow();
    afterRowsChange();
    QApplication::restoreOverrideCursor();
}

// Takes the values from the poster itself rather than from the toolbox, so the copy does not
// depend on what is checked there. The new row goes to the end, which is why selecting the last
// row selects the copy.
void PosterEditor::copyRow()
{
    Poster* source = rowPoster(m_grid->selectedRow());
    if (!source)
        return;
    if (Poster* poster = m_order.addPoster(source->picture()->fileName(), source->medium(), source->effect(),
                                           source->width(), source->quantity()))
        appendRow(poster);
    selectLastRow();
    afterRowsChange();
}

void PosterEditor::deleteSelected()
{
    const int focused = m_grid->selectedRow();
    Poster* poster = rowPoster(focused);
    if (!poster)
        return;
    // The row goes first because it points to the poster, and m_shownPoster is reset before the
    // poster is removed. A stale pointer could equal the address of a later poster, and
    // showInPreview would then take that one as already shown.
    m_grid->deleteRow(focused);
    m_shownPoster = nullptr;
    m_order.posters().remove(poster);
    // With three rows, deleting index 1 leaves two, and 1 < 2 selects the row that moved up.
    // Deleting index 2 also leaves two, but 2 < 2 fails, so the new last row is selected.
    if (focused < m_grid->rowCount())
        m_grid->setSelectedRow(focused);
    else
        selectLastRow();
    afterRowsChange();
}

// --- preview -----------------------------------------------------------------

// Asks the loader for what the newly shown poster's preview needs; the
// answers repaint it through displayImageReady.
void PosterEditor::showInPreview(Poster* poster)
{
    if (poster == m_shownPoster)
        return;
    // Set before the requests, since displayImageReady drops answers for a poster other than this
    // one.
    m_shownPoster = poster;
    Picture* picture = poster->picture();
    if (picture->cachedDisplayImage().isNull()) {
        m_loader->requestThumbnail(picture);
        m_loader->requestDisplayImage(picture);
    }
    paintPreview(*poster);
}

// The picture's display image when cached, else its thumbnail while the
// loader makes the display image. Requests nothing: a picture that cannot be
// decoded would otherwise be asked for again with every failed answer.
void PosterEditor::paintPreview(const Poster& poster)
{
    const Picture* picture = poster.picture();
    // Reads caches only. Until the display image is there the thumbnail stands in, and the next
    // answer from the loader brings the repaint with the better image.
    QImage source = picture->cachedDisplayImage();
    if (source.isNull())
        source = picture->cachedThumbnail();
    m_preview->clear();
    m_preview->beginUpdate();
    m_preview->setImage(source);
    m_preview->setEffect(poster.effect() ? poster.effect()->id : 0);
    m_preview->endUpdate();
}

void PosterEditor::displayImageReady(Picture* picture)
{
    // Answers can arrive after the selection has moved on. If the user goes from poster A to
    // poster B while A's picture is loading, A's answer is dropped here, or it would repaint the
    // preview for a picture that is no longer asked about.
    const Poster* poster = rowPoster(m_grid->selectedRow());
    if (!poster || poster != m_shownPoster || poster->picture() != picture)
        return;
    paintPreview(*poster);
}

// --- choices and the toolbox ----------------------------------------------------

PosterEditor::Choice PosterEditor::choice() const
{
    return m_selectedCheck->isChecked() ? Choice::Selected : Choice::New;
}

void PosterEditor::chooseNew()
{
    // Only redirects later toolbox input and shows the stored settings; no poster is changed.
    m_currentProps = &m_newProps;
    showProps(m_newProps);
}

void PosterEditor::chooseSelected()
{
    m_currentProps = &m_selectedProps;
    if (m_grid->selectedCount() == 1) {
        showProps(m_selectedProps);
        return;
    }
    // Without exactly one selected row there is no single poster to describe, so the controls get
    // neutral contents. This is display only: m_selectedProps keeps its values, and 1 is the
    // lowest side and count the boxes accept.
    m_mediumText->setText(QString());
    m_effectText->setText(QString());
    m_correctionCheck->setChecked(false);
    for (QLineEdit* box : {m_widthBox, m_heightBox, m_countBox})
        box->setText(QStringLiteral("1"));
}

// Programmatic text does not fire textEdited, so showing applies nothing.
void PosterEditor::showProps(const PosterSettings& props)
{
    m_mediumText->setText(props.medium ? props.medium->name : QString());
    m_effectText->setText(props.effect ? props.effect->name : QString());
    m_correctionCheck->setChecked(props.correction);
    m_widthBox->setText(sideText(props.width));
    m_heightBox->setText(sideText(props.height));
    m_countBox->setText(QString::number(props.count));
    showArea();
}

// The area comes from the poster, not from the two boxes, so it matches the sides the poster
// really has. Settings for new posters have no picture yet and show a dash.
void PosterEditor::showArea()
{
    const Poster* poster = rowPoster(m_grid->selectedRow());
    if (m_newCheck->isChecked() || !poster)
        m_area->setText(QStringLiteral("-"));
    else
        m_area->setText(areaNumber(poster->area()));
}

void PosterEditor::cellSelected(int row)
{
    Poster* poster = rowPoster(row);
    if (!poster)
        return;
    showInPreview(poster);
    // A copy of the poster's state, not a link to it, so later changes must be written to both, as
    // cellEdited does. The values are given by position and have to follow the order
    // PosterSettings expects.
    m_selectedProps = PosterSettings {poster->medium(), poster->effect(), poster->correction(), poster->width(),
                                      poster->height(), poster->quantity()};
    m_selectedCheck->setChecked(true);
    if (m_grid->selectedCount() == 1)
        showProps(m_selectedProps);
}

// store writes the new value into the current settings, and set then hands it from there to the
// focused poster. With "new" checked only the first step happens: a count of 3 is kept for posters
// added later, and existing posters stay as they are.
void PosterEditor::applyChange(const std::function<void(PosterSettings&)>& store,
                               const std::function<void(Poster*, const PosterSettings&)>& set)
{
    store(*m_currentProps);
    if (!m_selectedCheck->isChecked())
        return;
    const int row = m_grid->selectedRow();
    if (Poster* poster = rowPoster(row)) {
        set(poster, *m_currentProps);
        refreshRow(row);
    }
}

void PosterEditor::applyMedium(PosterMedium* medium)
{
    m_mediumText->setText(medium ? medium->name : QString());
    applyChange([medium](PosterSettings& props) { props.medium = medium; },
                [](Poster* poster, const PosterSettings& props) { poster->setMedium(props.medium); });
    // The medium limits the sides, so a change of medium can change the area too; it has to be
    // read after the setter has run.
    showArea();
}

void PosterEditor::applyEffect(Effect* effect)
{
    m_effectText->setText(effect ? effect->name : QString());
    // The preview shows the selected poster, so a choice meant for new posters must not change it.
    // Setting the effect here first means refreshRow finds the preview already up to date and does
    // not repaint it again.
    if (m_selectedCheck->isChecked()) {
        m_preview->beginUpdate();
        m_preview->setEffect(effect ? effect->id : 0);
        m_preview->endUpdate();
    }
    applyChange([effect](PosterSettings& props) { props.effect = effect; },
                [](Poster* poster, const PosterSettings& props) { poster->setEffect(props.effect); });
}

void PosterEditor::applyCorrection(bool correction)
{
    m_correctionCheck->setChecked(correction);
    applyChange([correction](PosterSettings& props) { props.correction = correction; },
                [](Poster* poster, const PosterSettings& props) { poster->setCorrection(props.correction); });
    refreshRow(m_grid->selectedRow());
}

// Serves both boxes, with width telling which side was typed. Unreadable text is replaced by the
// stored side and changes nothing else; 0.5 is raised to 1, in the box as well as in the settings.
void PosterEditor::applySide(bool width, const QString& typed)
{
    QLineEdit* box = width ? m_widthBox : m_heightBox;
    double value = 0;
    if (!readTyped(typed, value)) {
        box->setText(sideText(width ? m_currentProps->width : m_currentProps->height));
        return;
    }
    if (value < 1) {
        value = 1;
        box->setText(sideText(value));
    }
    applyChange(
        [width, value](PosterSettings& props) { (width ? props.width : props.height) = value; },
        [width](Poster* poster, const PosterSettings& props) {
            if (width)
                poster->setWidth(props.width);
            else
                poster->setHeight(props.height);
        });
    // The setter may have changed both sides, so both are read back. For a picture of ratio 3 to
    // 2, typing a width of 30 that the medium allows gives a height of 20, which goes into the
    // height box. The width box is left alone, as rewriting it would disturb the typing.
    const Poster* poster = rowPoster(m_grid->selectedRow());
    if (m_selectedCheck->isChecked() && poster && m_grid->selectedCount() == 1) {
        m_currentProps->width = poster->width();
        m_currentProps->height = poster->height();
        (width ? m_heightBox : m_widthBox)->setText(sideText(width ? poster->height() : poster->width()));
        showArea();
    }
}

// The box being typed in keeps the typed text until the typing ends, then
// shows the side the poster took (the medium may have cut it).
void PosterEditor::showSelectedSides()
{
    const Poster* poster = rowPoster(m_grid->selectedRow());
    if (!m_selectedCheck->isChecked() || !poster || m_grid->selectedCount() != 1)
        return;
    m_widthBox->setText(sideText(poster->width()));
    m_heightBox->setText(sideText(poster->height()));
}

void PosterEditor::typeWidth(const QString& typed)
{
    applySide(true, typed);
}

void PosterEditor::typeHeight(const QString& typed)
{
    applySide(false, typed);
}

// toInt refuses an empty text, "2.5" and numbers too large for an int, and the box then returns to
// the stored count. "0" and "-3" are whole numbers, so they are accepted and raised to 1.
void PosterEditor::typeCount(const QString& typed)
{
    bool whole = false;
    const int count = typed.trimmed().toInt(&whole);
    if (!whole) {
        m_countBox->setText(QString::number(m_currentProps->count));
        return;
    }
    if (count < 1)
        m_countBox->setText(QStringLiteral("1"));
    const qint32 taken = std::max(1, count);
    applyChange([taken](PosterSettings& props) { props.count = taken; },
                [](Poster* poster, const PosterSettings& props) { poster->setQuantity(props.count); });
}

// Counts on from the stored count, not from the box's text. setText does not fire textEdited, so
// typeCount has to be called here to apply the number.
void PosterEditor::incrementCount()
{
    const QString next = QString::number(m_currentProps->count + 1);
    m_countBox->setText(next);
    typeCount(next);
}

void PosterEditor::decrementCount()
{
    // At a count of 1 this gives max(1, 0) = 1, so the button has no effect at the lower end.
    const QString next = QString::number(std::max(1, m_currentProps->count - 1));
    m_countBox->setText(next);
    typeCount(next);
}

// This and the getters below return what the toolbox shows at the moment, which can differ from
// the poster: a width the medium has cut stays as typed until the typing ends.
QString PosterEditor::widthText() const
{
    return m_widthBox->text();
}

QString PosterEditor::heightText() const
{
    return m_heightBox->text();
}

QString PosterEditor::countText() const
{
    return m_countBox->text();
}

QString PosterEditor::areaText() const
{
    return m_area->text();
}

QString PosterEditor::mediumText() const
{
    return m_mediumText->text();
}

// --- editing in the grid ---------------------------------------------------------

bool PosterEditor::acceptCell(int column, QString& value)
{
    const QString name = m_grid->findColumn(column)->name();
    double number = 0;
    // Whole numbers only: 3 passes, while 2.5 becomes 2 in the cast and no longer matches. Numbers
    // below 1 pass here and are raised to 1 in cellEdited.
    if (name == Count)
        return readTyped(value, number) && number == static_cast<qint64>(number);
    if (name == Width || name == Height)
        return readTyped(value, number);
    // Only a listed name may pass, because cellEdited uses its position as a list index, and an
    // unknown name would give -1.
    if (name == Surface || name == Extra)
        return m_grid->findColumn(column)->items.contains(value);
    return true;
}

// Writes each change to the poster and to m_selectedProps, since the afterEdit handler shows the
// toolbox from the latter.
void PosterEditor::cellEdited(int column, int row, const QString& value)
{
    Poster* poster = rowPoster(row);
    if (!poster)
        return;
    const QString name = m_grid->findColumn(column)->name();
    const PriceList& list = m_order.priceList();
    double number = 0;
    readTyped(value, number);
    if (name == Count) {
        m_selectedProps.count = std::max<qint32>(1, static_cast<qint32>(number));
        poster->setQuantity(m_selectedProps.count);
    } else if (name == Width || name == Height) {
        if (name == Width)
            poster->setWidth(std::max(1.0, number));
        else
            poster->setHeight(std::max(1.0, number));
        // Read back from the poster instead of taken from number, because setting one side can
        // move the other and the medium can cut both.
        m_selectedProps.width = poster->width();
        m_selectedProps.height = poster->height();
    } else if (name == Surface) {
        const auto index = m_grid->findColumn(Surface)->items.indexOf(value);
        m_selectedProps.medium = list.posterMedia[static_cast<size_t>(index)].get();
        poster->setMedium(m_selectedProps.medium);
    } else if (name == Extra) {
        const auto index = m_grid->findColumn(Extra)->items.indexOf(value);
        m_selectedProps.effect = list.effects[static_cast<size_t>(index)].get();
        poster->setEffect(m_selectedProps.effect);
    } else if (name == Korr) {
        // The tick is read from the cell itself, not from the value text.
        m_selectedProps.correction = m_grid->cellBool(Korr, row);
        poster->setCorrection(m_selectedProps.correction);
    }
    refreshRow(row);
}
