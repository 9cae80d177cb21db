/*
 * Runs a four-page window in which the user picks orders, chooses a drive, has the medium checked
 * and writes the orders to it, or saves them as a disc image instead. The rows of the right-hand
 * grid become m_layout when the drive page opens; the medium check then stores m_medium and the
 * decision to erase, and burn() relies on all of these. The recorder and the image writer report
 * through signals that move the status line and the gauge, and both end in finishWriting(). While
 * m_writing is set the window refuses to close.
 */
#include "wizard/DiscWizard.h"

#include "config/Language.h"
#include "config/ScreenLanguage.h"
#include "grid/Grid.h"
#include "imaging/WinColor.h"
#include "order/OrderList.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"
#include "grid/GridView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The section of the language file that text() looks in; texts shared with other windows are
// fetched from "buttons" and "standards" directly.
const QString Section = QStringLiteral("frmCDBurn");
const QString Title = QStringLiteral("VexoBurner");
const QString WindowTitle = QStringLiteral("Lumora - CDBurner v1.0");
const QString Cr = QStringLiteral("\n");
// Column indexes of both order grids. They must follow the order in which createOrderGrid() adds
// the columns. The path and id columns are hidden but carry the data that buildLayout() reads.
constexpr int TitleColumn = 0;
constexpr int PathColumn = 1;
constexpr int IdColumn = 2;
// Column indexes of the check list, in the order in which createCheckPage() adds its two columns.
constexpr int LampColumn = 0;
constexpr int StepColumn = 1;
// The erase reports no progress here, so the gauge runs on time alone: at one step a second it
// needs 119 seconds to reach 119 and waits there until eraseFirst() sets it to 120.
constexpr int EraseGaugeMaximum = 120;
constexpr int GaugeSteps = 1000;

// The values are indexes into the image list of the lamp column, so a new lamp needs its picture
// at the same place in createCheckPage().
enum Lamp { LampOff = 0, LampBusy = 1, LampDone = 2, LampStopped = 3 };

// A 16 x 16 round lamp of the check list.
QIcon lamp(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(QPointF(6, 6), 8);
    shine.setColorAt(0, colour.lighter(160));
    shine.setColorAt(1, colour);
    painter.setPen(QPen(colour.darker(170), 1));
    painter.setBrush(shine);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return QIcon(pixmap);
}

// The 48 x 48 picture of a recorder in the drive list.
QIcon driveIcon()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QConicalGradient sheen(QPointF(24, 24), 45);
    sheen.setColorAt(0, QColor(0xd8, 0xe4, 0xf0));
    sheen.setColorAt(0.25, QColor(0xf8, 0xd8, 0xf0));
    sheen.setColorAt(0.5, QColor(0xd0, 0xf0, 0xe0));
    sheen.setColorAt(0.75, QColor(0xf0, 0xf0, 0xc8));
    // A conical gradient runs full circle, so the last colour repeats the first; otherwise a hard
    // seam would show where the ends meet.
    sheen.setColorAt(1, QColor(0xd8, 0xe4, 0xf0));
    painter.setPen(QPen(QColor(0x60, 0x70, 0x80), 1.5));
    painter.setBrush(sheen);
    painter.drawEllipse(QRectF(3, 3, 42, 42));
    // The white circle is drawn last so that it covers the middle of the coloured one and leaves a
    // ring.
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(18, 18, 12, 12));
    return QIcon(pixmap);
}

// A speed factor as "8x"; a drive that reports none (a stdio: file) shows "-".
QString speedText(int factor)
{
    return factor > 0 ? QString::number(factor) + QLatin1Char('x') : QStringLiteral("-");
}

// Gives the last component of a folder path, with either kind of slash. Trailing slashes go first,
// since they would otherwise leave an empty id: "/orders/1234/" becomes "/orders/1234" and then
// "1234". Without any slash both searches give -1 and the whole text is returned.
QString orderIdOf(const QString& folder)
{
    QString clean = folder;
    while (clean.endsWith(QLatin1Char('/')) || clean.endsWith(QLatin1Char('\\')))
        clean.chop(1);
    const qsizetype slash = qMax(clean.lastIndexOf(QLatin1Char('/')), clean.lastIndexOf(QLatin1Char('\\')));
    return clean.mid(slash + 1);
}
}

// Builds all pages first, then sets the texts, connects the workers and fills the drive list, in
// that order: applyLanguage() touches widgets of every page, and fillDrives() may replace a text
// that applyLanguage() has set. With fewer than two arguments the wizard starts at the order
// selection, otherwise with the given order at the drive page.
DiscWizard::DiscWizard(const Language& language, const Start& start, QWidget* parent)
    : QWidget(parent)
    , m_language(language)
{
    // The wizard is the program's one window: the screen speaks its language.
    ScreenLanguage::apply(m_language);
    setObjectName(QStringLiteral("frmCDBurn"));
    setWindowTitle(WindowTitle);
    setMinimumSize(470, 400);
    resize(470, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createCaption();
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_pages, 1);
    createSelectPage();
    createDrivePage();
    createCheckPage();
    createWritingPage();
    // createSelectPage() makes this bar, but it lies below the page stack and not inside a page,
    // so it is added here, after m_pages.
    layout->addWidget(m_bottomMain);
    applyLanguage();

    // One tick a second, because the recorder gives its estimates in seconds and setGauge() takes
    // them as the maximum.
    m_gaugeTimer.setInterval(1000);
    connect(&m_gaugeTimer, &QTimer::timeout, this, &DiscWizard::gaugeTick);
    connect(&m_recorder, &Recorder::addProgress, this, [this](int done, int total) {
        setStatus(m_language.text(QStringLiteral("standards"), QStringLiteral("019"), QStringLiteral("Add files...")));
        setGauge(done, total);
        // Handles waiting events from inside the signal so that the window repaints and a click on
        // the stop button gets through while files are being added. Other slots can therefore run
        // before the emitting call returns; m_writing is already set then, which keeps the window
        // from being closed.
        QCoreApplication::processEvents();
    });
    connect(&m_recorder, &Recorder::blockProgress, this, [this](qint64 done, qint64 total) { setGauge(done, total); });
    connect(&m_recorder, &Recorder::trackProgress, this, [this](int done, int total) {
        // The preparing time is over. From here blockProgress moves the gauge by real counts, and
        // a timer still running would add steps of its own.
        m_gaugeTimer.stop();
        setStatus(text(QStringLiteral("111.028"), QStringLiteral("Track")) + QStringLiteral(" (%1/%2) ").arg(done).arg(total)
                  + text(QStringLiteral("111.029"), QStringLiteral("writeing...")));
    });
    // Nothing can be counted in this phase, so the estimate becomes the length of the gauge: with
    // 20 seconds it runs from 0 to 19 and waits there for the next event.
    connect(&m_recorder, &Recorder::preparing, this, [this](int seconds) {
        setStatus(text(QStringLiteral("111.027"), QStringLiteral("Start burning...")));
        setGauge(0, seconds);
        m_gaugeTimer.start();
    });
    // Starts the gauge afresh for the closing phase, again driven by the timer, since
    // trackProgress stopped it.
    connect(&m_recorder, &Recorder::closing, this, [this](int seconds) {
        setStatus(text(QStringLiteral("111.026"), QStringLiteral("Finalize burning...")));
        setGauge(0, seconds);
        m_gaugeTimer.start();
    });
    connect(&m_recorder, &Recorder::verifying, this, [this] {
        m_gaugeTimer.stop();
        setStatus(text(QStringLiteral("111.042"), QStringLiteral("Verifying the written data...")));
        // A range of 0 to 0 makes QProgressBar show a busy display without a value.
        // finishWriting() recognises the maximum of 0 and restores a normal range.
        m_gauge->setRange(0, 0);
    });
    connect(&m_recorder, &Recorder::writeFinished, this, &DiscWizard::finishWriting);
    connect(&m_recorder, &Recorder::eraseFinished, this, [this] { m_eraseRunning = false; });
    connect(&m_imageWriter, &DiscImageWriter::progress, this, [this](qint64 done, qint64 total) {
        setStatus(text(QStringLiteral("111.048"), QStringLiteral("Saving the disc image...")));
        setGauge(done, total);
    });
    connect(&m_imageWriter, &DiscImageWriter::verifying, this, [this] {
        setStatus(text(QStringLiteral("111.042"), QStringLiteral("Verifying the written data...")));
        m_gauge->setRange(0, 0);
    });
    connect(&m_imageWriter, &DiscImageWriter::finished, this, &DiscWizard::finishWriting);

    // Must come after the pages are built and connected: selecting the first drive fires
    // driveSelectionChanged(), which opens that drive and enables the Next button.
    fillDrives(start);
    // addCommandLineOrder() reads the arguments 0 and 1 without checking, so anything shorter has
    // to be turned away here.
    if (start.arguments.size() < 2) {
        if (!start.dataDir.isEmpty())
            loadPackedOrders(start.dataDir);
        updateMoveButtons();
        showStep(Step::SelectOrders);
        return;
    }
    addCommandLineOrder(start.arguments);
}

DiscWizard::~DiscWizard() = default;

// --- construction ---------------------------------------------------------

void DiscWizard::createCaption()
{
    m_caption = new QLabel(QStringLiteral("Válassza ki a megrendeléseket:"), this);
    m_caption->setObjectName(QStringLiteral("pCaption"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    font.setItalic(true);
    m_caption->setFont(font);
    // A label leaves its background unpainted by default; without this the Window colour set below
    // would not show.
    m_caption->setAutoFillBackground(true);
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::Window, WinColor::toColor(8488984));
    palette.setColor(QPalette::WindowText, Qt::white);
    m_caption->setPalette(palette);
    m_caption->setContentsMargins(10, 6, 10, 6);
}

// Makes a button of the common minimum size. applyLanguage() widens those that carry a translated
// text, once that text is known.
GradientButton* DiscWizard::createButton(const QString& name, QWidget* parent)
{
    auto* button = new GradientButton(parent);
    button->setObjectName(name);
    button->setMinimumSize(75, 25);
    return button;
}

// Builds one of the two order grids. Both get the same columns in the same order, which lets
// moveOrderRows() copy a row cell by cell under the same indexes. Any name other than "ngOrders"
// gets the column names of the right-hand grid.
Grid* DiscWizard::createOrderGrid(const QString& name)
{
    auto* grid = new Grid;
    grid->setObjectName(name);
    const QString prefix = name == QLatin1String("ngOrders") ? QStringLiteral("nxOrders") : QStringLiteral("nxToCD");
    GridColumn& title = grid->addColumn(GridColumn::Kind::Text, prefix + QStringLiteral("Title"), QString(), 200);
    title.sortKind = GridColumn::SortKind::Alphabetic;
    title.autoWidth = true;
    title.fitHint = true;
    grid->addColumn(GridColumn::Kind::Text, prefix + QStringLiteral("Path"));
    grid->addColumn(GridColumn::Kind::Text, prefix + QStringLiteral("OrderID"));
    grid->refreshColumns();
    grid->setColumnVisible(PathColumn, false);
    grid->setColumnVisible(IdColumn, false);
    // The header sorts by the title on a click.
    grid->setShowHeader(true);
    grid->setRowSelect(true);
    grid->setMultiSelect(true);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    grid->setFont(font);
    // The rows are in Courier; the header keeps the window's font so that
    // the longer captions fit.
    grid->view()->header()->setFont(QApplication::font());
    return grid;
}

// Wraps the content in a tab control with a single page and hands that page back through the
// pointer, because applyLanguage() sets its caption later. The control is made without a parent;
// the caller must put it into a layout, which then gives it to the page widget.
PageControl* DiscWizard::createInfoTabs(const QString& name, QWidget* content, Page** page)
{
    auto* control = new PageControl;
    control->setObjectName(QStringLiteral("pc") + name);
    *page = new Page(control);
    (*page)->setObjectName(QStringLiteral("oxp") + name);
    auto* layout = new QVBoxLayout(*page);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(content);
    return control;
}

void DiscWizard::createSelectPage()
{
    m_selectPage = new QWidget;
    m_selectPage->setObjectName(QStringLiteral("pSelectOrders"));
    m_orders = createOrderGrid(QStringLiteral("ngOrders"));
    m_toDisc = createOrderGrid(QStringLiteral("ngToCD"));
    PageControl* left = createInfoTabs(QStringLiteral("Orders"), m_orders, &m_ordersTab);
    PageControl* right = createInfoTabs(QStringLiteral("Selected"), m_toDisc, &m_selectedTab);
    m_addOne = createButton(QStringLiteral("bAddOne"), m_selectPage);
    m_addAll = createButton(QStringLiteral("bAddAll"), m_selectPage);
    m_delAll = createButton(QStringLiteral("bDelAll"), m_selectPage);
    m_delOne = createButton(QStringLiteral("bDelOne"), m_selectPage);
    m_startWizard = createButton(QStringLiteral("bStartWizard"), m_selectPage);
    m_addOne->setText(QStringLiteral(">"));
    m_addAll->setText(QStringLiteral(">>"));
    m_delAll->setText(QStringLiteral("<<"));
    m_delOne->setText(QStringLiteral("<"));
    // The arrow buttons have fixed texts and a fixed width, which is why applyLanguage() leaves
    // them out when it fits button widths.
    for (GradientButton* button : { m_addOne, m_addAll, m_delAll, m_delOne })
        button->setFixedWidth(40);

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (GradientButton* button : { m_addOne, m_addAll, m_delAll, m_delOne })
        middle->addWidget(button);
    middle->addStretch(1);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(right, 1);
    rightColumn->addWidget(m_startWizard, 0, Qt::AlignRight);
    auto* columns = new QHBoxLayout(m_selectPage);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->addWidget(left, 1);
    columns->addLayout(middle);
    columns->addLayout(rightColumn, 1);
    // The page was made without a parent; the stack takes ownership of it here.
    m_pages->addWidget(m_selectPage);

    // The bar with the exit button belongs to the window and not to this page. showStep() shows it
    // only during the order selection.
    m_bottomMain = new QWidget(this);
    m_bottomMain->setObjectName(QStringLiteral("pBottomMain"));
    m_exit = createButton(QStringLiteral("bExit"), m_bottomMain);
    m_exit->setText(QStringLiteral("Kilépésre"));
    auto* bottom = new QHBoxLayout(m_bottomMain);
    bottom->setContentsMargins(6, 4, 6, 6);
    bottom->addStretch(1);
    bottom->addWidget(m_exit);

    // The last argument tells whether only the selected rows move or all of them; the direction
    // follows from the order of the two grids.
    connect(m_addOne, &QAbstractButton::clicked, this, [this] { moveOrderRows(m_orders, m_toDisc, true); });
    connect(m_addAll, &QAbstractButton::clicked, this, [this] { moveOrderRows(m_orders, m_toDisc, false); });
    connect(m_delOne, &QAbstractButton::clicked, this, [this] { moveOrderRows(m_toDisc, m_orders, true); });
    connect(m_delAll, &QAbstractButton::clicked, this, [this] { moveOrderRows(m_toDisc, m_orders, false); });
    // A negative row stands for no order and is ignored. The double click moves every selected
    // row, not just the one under the mouse, and moves nothing when no row is selected.
    connect(m_orders, &Grid::cellDoubleClicked, this, [this](int, int row) {
        if (row >= 0 && m_orders->selectedCount() > 0)
            moveOrderRows(m_orders, m_toDisc, true);
    });
    connect(m_toDisc, &Grid::cellDoubleClicked, this, [this](int, int row) {
        if (row >= 0 && m_toDisc->selectedCount() > 0)
            moveOrderRows(m_toDisc, m_orders, true);
    });
    connect(m_startWizard, &QAbstractButton::clicked, this, &DiscWizard::showDriveStep);
    connect(m_exit, &QAbstractButton::clicked, this, &QWidget::close);
}

void DiscWizard::createDrivePage()
{
    m_drivePage = new QWidget;
    m_drivePage->setObjectName(QStringLiteral("pWizardStep1"));
    m_drives = new QListWidget(m_drivePage);
    m_drives->setObjectName(QStringLiteral("lvDrives"));
    m_drives->setViewMode(QListView::IconMode);
    m_drives->setIconSize(QSize(48, 48));
    m_drives->setMovement(QListView::Static);
    m_drives->setWordWrap(true);
    m_drives->setGridSize(QSize(200, 96));
    m_drives->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_step1Info = new QLabel;
    m_step1Info->setObjectName(QStringLiteral("stStep1"));
    m_step1Info->setWordWrap(true);
    PageControl* info = createInfoTabs(QStringLiteral("Step1"), m_step1Info, &m_step1Tab);
    info->setFixedHeight(96);

    auto* bar = new QWidget(m_drivePage);
    bar->setObjectName(QStringLiteral("pBottomStep1"));
    m_saveImage = createButton(QStringLiteral("bSaveImage"), bar);
    m_cancel = createButton(QStringLiteral("bCancel"), bar);
    m_next = createButton(QStringLiteral("bNext"), bar);
    // Stays disabled until driveSelectionChanged() finds exactly one chosen drive.
    m_next->setEnabled(false);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_saveImage);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_next);

    auto* column = new QVBoxLayout(m_drivePage);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(m_drives, 1);
    column->addWidget(info);
    column->addWidget(bar);
    m_pages->addWidget(m_drivePage);

    // This connection has to exist before fillDrives() selects the first row, or the first drive
    // would be shown as chosen without being opened.
    connect(m_drives, &QListWidget::itemSelectionChanged, this, &DiscWizard::driveSelectionChanged);
    connect(m_cancel, &QAbstractButton::clicked, this, &DiscWizard::backFromDrives);
    connect(m_next, &QAbstractButton::clicked, this, &DiscWizard::checkMedium);
    connect(m_saveImage, &QAbstractButton::clicked, this, &DiscWizard::askImagePath);
}

void DiscWizard::createCheckPage()
{
    m_checkPage = new QWidget;
    m_checkPage->setObjectName(QStringLiteral("pWizardStep2"));
    m_checkList = new Grid(m_checkPage);
    m_checkList->setObjectName(QStringLiteral("ngStep2"));
    GridColumn& lamps = m_checkList->addColumn(GridColumn::Kind::Image, QStringLiteral("stepcomplet"), QString(), 24);
    // One picture for each value of Lamp, in the same order: grey for off, yellow for busy, green
    // for done and red for stopped. setCheckRow() picks them by index.
    lamps.images = { lamp(QColor(0x40, 0x40, 0x40)), lamp(QColor(0xf0, 0xc0, 0x00)), lamp(QColor(0x20, 0xb0, 0x20)),
                     lamp(QColor(0xd0, 0x20, 0x20)) };
    lamps.fixedSize = true;
    GridColumn& steps = m_checkList->addColumn(GridColumn::Kind::Text, QStringLiteral("stepname"), QString(), 300);
    steps.autoWidth = true;
    steps.fitHint = true;
    m_checkList->refreshColumns();
    m_checkList->setShowHeader(false);
    m_checkList->setGridLines(false);
    m_checkList->setRowSelect(true);
    m_checkList->setHideSelection(true);
    m_step2Info = new QLabel;
    m_step2Info->setObjectName(QStringLiteral("stStep2"));
    m_step2Info->setWordWrap(true);
    PageControl* info = createInfoTabs(QStringLiteral("Step2"), m_step2Info, &m_step2Tab);
    info->setFixedHeight(96);
    m_ejectDisc = new GradientCheckBox(m_checkPage);
    m_ejectDisc->setObjectName(QStringLiteral("cbEjectCD"));
    m_verify = new GradientCheckBox(m_checkPage);
    m_verify->setObjectName(QStringLiteral("cbVerify"));
    // Verifying is on unless the user turns it off. saveImage() reads this box too, although the
    // way to an image does not lead through this page.
    m_verify->setChecked(true);
    m_back = createButton(QStringLiteral("bBack"), m_checkPage);
    m_burn = createButton(QStringLiteral("bBurn"), m_checkPage);
    // Only checkMedium() enables this button, after a medium has passed; showStep() and
    // checkPass() disable it again.
    m_burn->setEnabled(false);

    auto* options = new QHBoxLayout;
    options->addWidget(m_ejectDisc, 1);
    options->addWidget(m_verify, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_burn);
    auto* column = new QVBoxLayout(m_checkPage);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(m_checkList, 1);
    column->addWidget(info);
    column->addLayout(options);
    column->addLayout(buttons);
    m_pages->addWidget(m_checkPage);

    connect(m_back, &QAbstractButton::clicked, this, &DiscWizard::backFromCheck);
    connect(m_burn, &QAbstractButton::clicked, this, &DiscWizard::burn);
}

void DiscWizard::createWritingPage()
{
    m_writingPage = new QWidget;
    m_writingPage->setObjectName(QStringLiteral("pWizardStep3"));
    m_statusLine = new QLabel(m_writingPage);
    m_statusLine->setObjectName(QStringLiteral("lStatusLine"));
    m_statusLine->setWordWrap(true);
    m_gauge = new QProgressBar(m_writingPage);
    m_gauge->setObjectName(QStringLiteral("gprogress"));
    m_gauge->setTextVisible(false);
    m_burningInfo = new QLabel;
    m_burningInfo->setObjectName(QStringLiteral("BurningInfo"));
    m_burningInfo->setWordWrap(true);
    m_burningInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets the user mark and copy the text, for example the path named in an error.
    m_burningInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PageControl* info = createInfoTabs(QStringLiteral("Step3"), m_burningInfo, &m_step3Tab);
    m_stop = createButton(QStringLiteral("bStop"), m_writingPage);
    m_backFromWriting = createButton(QStringLiteral("bBackWriting"), m_writingPage);
    m_finish = createButton(QStringLiteral("bFinish"), m_writingPage);
    m_finish->setEnabled(false);
    // Shown only after a failed, cancelled or refused run; burn() and saveImage() hide it again
    // for the next one.
    m_backFromWriting->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    buttons->addWidget(m_backFromWriting);
    buttons->addWidget(m_finish);
    auto* column = new QVBoxLayout(m_writingPage);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(m_statusLine);
    column->addWidget(m_gauge);
    column->addWidget(info, 1);
    column->addLayout(buttons);
    m_pages->addWidget(m_writingPage);

    connect(m_stop, &QAbstractButton::clicked, this, &DiscWizard::stopWriting);
    connect(m_backFromWriting, &QAbstractButton::clicked, this, &DiscWizard::backFromWriting);
    connect(m_finish, &QAbstractButton::clicked, this, &QWidget::close);
}

// --- texts ----------------------------------------------------------------

QString DiscWizard::text(const QString& key, const QString& fallback) const
{
    return m_language.text(Section, key, fallback);
}

// The text of a CD, or for a DVD or BD medium its wording without "CD".
QString DiscWizard::mediumText(const QString& cdKey, const QString& cdText, const QString& discKey,
                               const QString& discText) const
{
    // Depends on m_medium, which checkPass() fills. Before a medium was read, or where none is
    // involved as with an image, text() should be used so that the wording does not follow an
    // earlier disc.
    return m_medium.isDvdOrBd() ? text(discKey, discText) : text(cdKey, cdText);
}

// Sets the translated texts of all pages, so every page must have been built. The tab captions
// come first because the grid headers are read back from them.
void DiscWizard::applyLanguage()
{
    m_ordersTab->setCaption(text(QStringLiteral("111.004"), QStringLiteral("Orders")));
    m_selectedTab->setCaption(text(QStringLiteral("111.005"), QStringLiteral("Selected orders")));
    m_orders->setColumnCaption(TitleColumn, m_ordersTab->caption());
    m_toDisc->setColumnCaption(TitleColumn, m_selectedTab->caption());
    const QString burnText = text(QStringLiteral("111.006"), QStringLiteral("Burn"));
    m_startWizard->setText(burnText);
    m_burn->setText(burnText);
    const QString information = text(QStringLiteral("111.007"), QStringLiteral("Information"));
    m_step1Tab->setCaption(information);
    m_step2Tab->setCaption(information);
    m_step3Tab->setCaption(information);
    const QString back = m_language.text(QStringLiteral("buttons"), QStringLiteral("012"), QStringLiteral("Back"));
    m_back->setText(back);
    m_cancel->setText(back);
    m_backFromWriting->setText(back);
    m_next->setText(m_language.text(QStringLiteral("buttons"), QStringLiteral("014"), QStringLiteral("Next")));
    m_ejectDisc->setText(text(QStringLiteral("111.008"), QStringLiteral("Eject CD after burn")));
    m_verify->setText(text(QStringLiteral("111.041"), QStringLiteral("Verify after writing")));
    m_step1Info->setText(text(QStringLiteral("111.009"), QStringLiteral("Please select a CD/DVD burner")));
    m_finish->setText(m_language.text(QStringLiteral("buttons"), QStringLiteral("013"), QStringLiteral("Finish")));
    m_stop->setText(m_language.text(QStringLiteral("standards"), QStringLiteral("005"), QStringLiteral("Cancel")));
    m_saveImage->setText(text(QStringLiteral("111.039"), QStringLiteral("Save as disc image...")));
    // Fits each button to its text plus 24 pixels, but never below 75: a text of 40 pixels keeps
    // 75, one of 90 gives 114. This must follow the setText() calls above, since it measures the
    // current text.
    for (GradientButton* button : { m_startWizard, m_burn, m_back, m_cancel, m_next, m_finish, m_stop,
                                    m_backFromWriting, m_saveImage, m_exit })
        button->setMinimumWidth(qMax(75, button->fontMetrics().horizontalAdvance(button->text()) + 24));
    m_ejectDisc->setMinimumWidth(m_ejectDisc->sizeHint().width());
    m_verify->setMinimumWidth(m_verify->sizeHint().width());
}

// --- order selection --------------------------------------------------------

// Section "PACKED" of orders.list in file order; orders whose folder is
// gone are left out (and left in the file: the wizard writes nothing there).
void DiscWizard::loadPackedOrders(const QString& dataDir)
{
    const OrderList list(QDir(dataDir).filePath(QStringLiteral("orders.list")));
    m_orders->beginUpdate();
    for (const OrderList::Entry& entry : list.entries(OrderList::Packed)) {
        if (!QFileInfo(entry.key).isDir())
            continue;
        const int row = m_orders->addRow();
        m_orders->setCellText(TitleColumn, row, entry.title);
        m_orders->setCellText(PathColumn, row, entry.key);
        // The list holds a title and a folder for each order; the id is taken from the folder's
        // name.
        m_orders->setCellText(IdColumn, row, orderIdOf(entry.key));
    }
    m_orders->endUpdate();
}

// Puts the order given at the start straight into the right-hand grid and skips the selection
// page. Argument 0 is the folder and argument 1 the id; further ones are ignored. The caller must
// make sure that both exist.
void DiscWizard::addCommandLineOrder(const QStringList& arguments)
{
    const int row = m_toDisc->addRow();
    m_toDisc->setCellText(TitleColumn, row, QStringLiteral("from lumora"));
    m_toDisc->setCellText(PathColumn, row, arguments[0]);
    m_toDisc->setCellText(IdColumn, row, arguments[1]);
    // Tells backFromDrives() that there was no selection page to return to.
    m_startedWithOrder = true;
    showDriveStep();
    setWindowTitle(arguments[0] + QLatin1Char('*') + arguments[1]);
}

// The buttons follow the number of rows, not the selection: with rows listed but none selected,
// ">" stays enabled and moves nothing. An empty right-hand grid also blocks the way to the drive
// page. Call this after each change to the rows of the grids.
void DiscWizard::updateMoveButtons()
{
    const bool anySelected = m_toDisc->rowCount() > 0;
    m_startWizard->setEnabled(anySelected);
    m_delAll->setEnabled(anySelected);
    m_delOne->setEnabled(anySelected);
    const bool anyListed = m_orders->rowCount() > 0;
    m_addOne->setEnabled(anyListed);
    m_addAll->setEnabled(anyListed);
}

// Copies the rows to the end of the target in their present order and then removes them from the
// source. The copying is finished before the first row is removed, so the row numbers stay valid
// during the loop.
void DiscWizard::moveOrderRows(Grid* source, Grid* target, bool selectedOnly)
{
    QList<int> moved;
    target->beginUpdate();
    for (int row = 0; row < source->rowCount(); ++row) {
        if (selectedOnly && !source->isRowSelected(row))
            continue;
        const int added = target->addRow();
        for (int column : { TitleColumn, PathColumn, IdColumn })
            target->setCellText(column, added, source->cellText(column, row));
        moved.append(row);
    }
    target->endUpdate();
    source->beginUpdate();
    if (selectedOnly) {
        // Deletes from the bottom up, because removing a row shifts those below it. With rows 1
        // and 3 moved, deleting 3 first leaves row 1 in place; the other way round, the old row 3
        // would have become row 2.
        for (qsizetype i = moved.size() - 1; i >= 0; --i)
            source->deleteRow(moved[i]);
    } else {
        source->clearRows();
    }
    source->endUpdate();
    updateMoveButtons();
}

// --- drive selection ----------------------------------------------------------

void DiscWizard::fillDrives(const Start& start)
{
    m_drives->clear();
    m_driveList.clear();
    // A drive given by address has no names or speeds yet; its list entry then shows the bare
    // address, and a speed of 0 appears as "-".
    for (const QString& address : start.drives)
        m_driveList.append(DriveInfo { address, QString(), QString(), 0, 0 });
    if (start.scanDrives)
        m_driveList.append(Recorder::scanDrives());
    for (const DriveInfo& drive : m_driveList) {
        const QString name = drive.displayName();
        auto* item = new QListWidgetItem(driveIcon(), name.isEmpty() ? drive.address
                                                                     : drive.address + Cr + QStringLiteral("(%1)").arg(name));
        m_drives->addItem(item);
    }
    if (m_drives->count() > 0)
        m_drives->setCurrentRow(0);
    else
        m_step1Info->setText(text(QStringLiteral("111.047"),
                                  QStringLiteral("No CD/DVD writer was found. You can save the orders as a disc "
                                                 "image and burn it elsewhere.")));
}

// Takes the chosen drive into use. With no single choice the Next button is disabled and the
// recorder keeps whatever drive it had.
void DiscWizard::driveSelectionChanged()
{
    const QList<QListWidgetItem*> chosen = m_drives->selectedItems();
    m_next->setEnabled(chosen.size() == 1);
    if (chosen.size() != 1)
        return;
    const DriveInfo& drive = m_driveList[m_drives->row(chosen.first())];
    // A drive that is already open is left alone, so selecting it again does not take it a second
    // time.
    if (m_recorder.drive().address != drive.address || !m_recorder.isOpen())
        m_recorder.open(drive.address);
}

// Entry to the drive page from the selection, from the command line and from an unsuccessful
// image. The layout is rebuilt each time because the order grids may have changed since the last
// visit.
void DiscWizard::showDriveStep()
{
    buildLayout();
    m_caption->setText(text(QStringLiteral("111.024"), QStringLiteral("Select drive!")));
    showStep(Step::Drive);
}

// Fills m_layout from the right-hand grid, top row first. It is cleared before, so repeated calls
// do not add an order twice; an empty grid leaves an empty layout.
void DiscWizard::buildLayout()
{
    m_layout.clear();
    for (int row = 0; row < m_toDisc->rowCount(); ++row)
        m_layout.addOrder(DiscOrder(m_toDisc->cellText(TitleColumn, row), m_toDisc->cellText(PathColumn, row),
                                    m_toDisc->cellText(IdColumn, row)));
}

void DiscWizard::backFromDrives()
{
    // An order from the command line never had a selection page, so going back ends the wizard.
    if (m_startedWithOrder) {
        close();
        return;
    }
    m_caption->setText(text(QStringLiteral("111.003"), QStringLiteral("Please select orders:")));
    showStep(Step::SelectOrders);
}

void DiscWizard::showStep(Step step)
{
    // The step's number is the index, so this list must keep the order of the Step values.
    QWidget* pages[] = { m_selectPage, m_drivePage, m_checkPage, m_writingPage };
    m_pages->setCurrentWidget(pages[int(step)]);
    m_bottomMain->setVisible(step == Step::SelectOrders);
    // A pass from an earlier visit must not count for the medium now in the drive; the button is
    // released again by checkMedium().
    if (step == Step::Check)
        m_burn->setEnabled(false);
}

// The reverse of showStep(): the step is not stored but worked out from the visible page, so the
// two cannot drift apart.
DiscWizard::Step DiscWizard::step() const
{
    QWidget* current = m_pages->currentWidget();
    if (current == m_drivePage)
        return Step::Drive;
    if (current == m_checkPage)
        return Step::Check;
    if (current == m_writingPage)
        return Step::Writing;
    return Step::SelectOrders;
}

QString DiscWizard::captionText() const
{
    return m_caption->text();
}

// --- medium check -------------------------------------------------------------

void DiscWizard::setCheckRow(int row, int lampIndex, const QString& rowText)
{
    m_checkList->setCellImage(LampColumn, row, lampIndex);
    if (!rowText.isNull())
        m_checkList->setCellText(StepColumn, row, rowText);
}

// Shows the check page and repeats checkPass() until the medium passes or the user gives up. Row 0
// names the drive and row 1 follows the check itself. After a stop the burn button stays disabled
// and only the way back is left.
void DiscWizard::checkMedium()
{
    showStep(Step::Check);
    m_checkList->clearRows();
    m_caption->setText(text(QStringLiteral("111.002"), QStringLiteral("Checking media")));
    m_checkList->addRow();
    m_checkList->addRow();
    const DriveInfo& drive = m_recorder.drive();
    QString burner = text(QStringLiteral("111.001"), QStringLiteral("Selected burner")) + QStringLiteral(" :") + drive.address;
    if (!drive.displayName().isEmpty())
        burner += QStringLiteral(" - ") + drive.displayName();
    setCheckRow(0, LampDone, burner);
    setCheckRow(1, LampBusy, text(QStringLiteral("111.002"), QStringLiteral("Checking media")));
    m_step2Info->setText(text(QStringLiteral("111.002"), QStringLiteral("Checking media")) + QStringLiteral("..."));
    // Each further pass reads the drive anew, so a disc exchanged while a message was open is
    // judged afresh.
    PassEnd end = PassEnd::NextPass;
    while (end == PassEnd::NextPass)
        end = checkPass();
    if (end == PassEnd::Stopped) {
        setCheckRow(1, LampStopped);
        m_step2Info->setText(text(QStringLiteral("111.010"),
                                  QStringLiteral("The process is terminated by the user. Please click \"Back\"")));
        return;
    }
    setCheckRow(1, LampDone);
    m_step2Info->setText(mediumText(QStringLiteral("111.011"), QStringLiteral("Press the \"Burn\" button to start CD burning."),
                                    QStringLiteral("111.052"), QStringLiteral("Press the \"Burn\" button to start burning.")));
    m_burn->setEnabled(true);
}

int DiscWizard::message(const QString& messageText, MessageDialog::Icon icon, MessageDialog::Buttons buttons)
{
    return MessageDialog::ask(this, m_language, Title, messageText, icon, buttons);
}

// One look at the medium. NextPass asks checkMedium() for another look, Passed releases the burn
// button and Stopped ends the check.
DiscWizard::PassEnd DiscWizard::checkPass()
{
    m_burn->setEnabled(false);
    // Kept in a member because mediumText(), showBurnInformation() and finishWriting() choose
    // their words by this medium later on.
    m_medium = m_recorder.mediumStatus();
    if (!m_medium.present) {
        // Opens the tray before asking for a disc. After OK the next pass calls mediumStatus(),
        // which closes the tray again and looks at what was put in.
        m_recorder.eject();
        const QString insert = text(QStringLiteral("111.019"), QStringLiteral("Please insert a CD. Supported:")) + Cr + Cr
            + text(QStringLiteral("111.020"), QStringLiteral("- empty, writable")) + Cr
            + text(QStringLiteral("111.021"), QStringLiteral("- not closed, writable")) + Cr
            + text(QStringLiteral("111.022"), QStringLiteral("- empty, rewritable")) + Cr + Cr
            + text(QStringLiteral("111.023"), QStringLiteral("Press \"OK\" to continue, or \"Cancel\" to abort."));
        const int answer = message(insert, MessageDialog::Icon::Information, MessageDialog::Buttons::OkCancel);
        return answer == MessageDialog::ResultOk ? PassEnd::NextPass : PassEnd::Stopped;
    }
    m_totalBytes = m_layout.totalBytes();
    return actOn(MediumCheck::judge(m_medium, m_totalBytes));
}

// Turns the verdict into messages and a next step. It erases nothing itself: consent is only noted
// in m_eraseFirst, and burn() acts on it after the user has pressed the burn button.
DiscWizard::PassEnd DiscWizard::actOn(const MediumCheck::Verdict& verdict)
{
    using Action = MediumCheck::Action;
    const auto okCancel = MessageDialog::Buttons::OkCancel;
    // This warning comes in addition to the verdict's action: after OK the action below is still
    // carried out, while Cancel ends the check.
    if (verdict.capacityWarning) {
        QString warning = mediumText(QStringLiteral("111.016"), QStringLiteral("The CD has not enough capacity."),
                                           QStringLiteral("111.056"), QStringLiteral("The disc has not enough capacity."))
            + Cr
            + mediumText(QStringLiteral("111.017"), QStringLiteral("Please insert a CD width capacity: "),
                         QStringLiteral("111.057"), QStringLiteral("Please insert a disc with a capacity of at least:"));
        // Language files lose a value's trailing blank; the number keeps its distance.
        if (!warning.endsWith(QLatin1Char(' ')))
            warning += QLatin1Char(' ');
        warning += QString::number(m_totalBytes) + QStringLiteral(" byte");
        if (message(warning, MessageDialog::Icon::Warning, okCancel) != MessageDialog::ResultOk)
            return PassEnd::Stopped;
    }
    // The tray opens before the message appears, so the user can change the disc while reading it
    // and then press OK.
    if (verdict.ejectFirst && verdict.action != Action::NoMedium)
        m_recorder.eject();
    // The common pattern of the cases below: OK leads to the given end, and every other answer
    // stops the check.
    auto okGoes = [this, okCancel](const QString& messageText, MessageDialog::Icon icon, PassEnd onOk) {
        return message(messageText, icon, okCancel) == MessageDialog::ResultOk ? onOk : PassEnd::Stopped;
    };
    switch (verdict.action) {
    case Action::NoMedium:
    case Action::Pass:
        return PassEnd::Passed;
    // Another disc is needed here, so OK leads to a new pass and not to a pass of this medium.
    case Action::Unsupported:
        return okGoes(text(QStringLiteral("111.018"),
                           QStringLiteral("The inserted media is not supported (DVD), or injured. Please insert an empty disk!")),
                      MessageDialog::Icon::Error, PassEnd::NextPass);
    case Action::TooSmall:
        return okGoes(mediumText(QStringLiteral("111.013"), QStringLiteral("The CD has not enough capacity. Please insert a bigger one!"),
                                 QStringLiteral("111.054"), QStringLiteral("The disc has not enough capacity. Please insert a bigger one!")),
                      MessageDialog::Icon::Error, PassEnd::NextPass);
    // Three answers with three results: Yes notes the erase, No accepts the medium without erasing
    // it, and Cancel stops the check. No also withdraws a consent given earlier.
    case Action::AskErase: {
        const int answer = message(text(QStringLiteral("111.015"), QStringLiteral("The inserted media is rewritable. Would you like to erase it?")),
                                   MessageDialog::Icon::Question, MessageDialog::Buttons::YesNoCancel);
        if (answer == MessageDialog::ResultCancel)
            return PassEnd::Stopped;
        m_eraseFirst = answer == MessageDialog::ResultYes;
        return PassEnd::Passed;
    }
    // Both cases differ only in their wording. The orders do not fit without an erase, so there is
    // no way to decline it and go on: OK means consent, Cancel stops.
    case Action::EraseForSpace:
    case Action::EraseFull: {
        const QString warning = verdict.action == Action::EraseFull
            ? mediumText(QStringLiteral("111.012"), QStringLiteral("The CD is full. Before burning the program erase it."),
                         QStringLiteral("111.053"), QStringLiteral("The disc is full. Before burning the program erase it."))
            : mediumText(QStringLiteral("111.014"), QStringLiteral("The CD has not enough free space. Before burning the program erase it!"),
                         QStringLiteral("111.055"), QStringLiteral("The disc has not enough free space. Before burning the program erase it!"));
        const PassEnd end = okGoes(warning, MessageDialog::Icon::Warning, PassEnd::Passed);
        if (end == PassEnd::Passed)
            m_eraseFirst = true;
        return end;
    }
    // Neither writing nor erasing is possible, so the message offers only OK and the check ends.
    case Action::Closed:
        message(text(QStringLiteral("111.040"),
                     QStringLiteral("The disc is closed and cannot be written or erased. Please insert a writable disc!")),
                MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
        return PassEnd::Stopped;
    }
    return PassEnd::Stopped;
}

// Unlike showDriveStep() this does not rebuild the layout; the check page offers no way to change
// the orders.
void DiscWizard::backFromCheck()
{
    m_caption->setText(text(QStringLiteral("111.024"), QStringLiteral("Select drive!")));
    showStep(Step::Drive);
}

// --- writing ------------------------------------------------------------------

void DiscWizard::burn()
{
    showStep(Step::Writing);
    m_caption->setText(mediumText(QStringLiteral("111.033"), QStringLiteral("Burning data to CD..."),
                                  QStringLiteral("111.059"), QStringLiteral("Burning data to the disc...")));
    // Removes the detail that a former failed run has left as a tooltip.
    m_burningInfo->setToolTip(QString());
    m_finish->setEnabled(false);
    m_backFromWriting->hide();
    // An erase cannot be stopped, so the button stays hidden until startWriting() shows it.
    m_stop->hide();
    m_burningInfo->clear();
    setGauge(0, 1);
    // Comes before the erase, so orders that cannot be written do not cost the user the contents
    // of the disc.
    if (refusedLayout())
        return;
    if (m_eraseFirst && !eraseFirst())
        return;
    startWriting();
}

// Tells why the chosen orders cannot be written, when they cannot, and ends
// the writing step before anything is written.
bool DiscWizard::refusedLayout()
{
    QString detail;
    QString reason;
    const DiscLayout::Problem problem = m_layout.problem(&detail, &reason);
    QString failure;
    switch (problem) {
    case DiscLayout::Problem::None:
        return false;
    case DiscLayout::Problem::MissingFile:
        failure = text(QStringLiteral("111.046"), QStringLiteral("An order file is missing:"));
        break;
    case DiscLayout::Problem::DamagedOrder:
        failure = text(QStringLiteral("111.064"), QStringLiteral("This order folder is damaged, so nothing was written:"));
        break;
    default:
        failure = text(QStringLiteral("111.062"), QStringLiteral("The order id cannot be written to the disc:"));
        break;
    }
    failure += QLatin1Char(' ') + QDir::toNativeSeparators(detail);
    message(failure, MessageDialog::Icon::Error, MessageDialog::Buttons::Ok);
    // Brings the page into its failed state: status line, tooltip with the technical detail and
    // the back button. No worker has started, so no signal would do it. The translated reason goes
    // into the information box below.
    finishWriting(RecorderResult::failed(DiscLayout::describe(problem, detail, reason)));
    m_burningInfo->setText(failure);
    return true;
}

// Erases the medium and returns only when that has ended; true means that writing may start. A
// failure is shown here and not by finishWriting(), with the Finish and Back buttons released.
bool DiscWizard::eraseFirst()
{
    // The event loop below keeps handling clicks, so closeEvent() needs this flag to refuse
    // closing the window during the erase.
    m_writing = true;
    m_caption->setText(mediumText(QStringLiteral("111.030"), QStringLiteral("Ereasing CD inprogress..."),
                                  QStringLiteral("111.058"), QStringLiteral("Erasing the disc in progress...")));
    m_burningInfo->setText(text(QStringLiteral("111.031"), QStringLiteral("Long time process. Please be tolerant!")));
    setStatus(text(QStringLiteral("111.032"), QStringLiteral("Quick erasing media...")));
    m_gauge->setRange(0, EraseGaugeMaximum);
    m_gauge->setValue(0);
    m_gaugeTimer.start();
    RecorderResult result;
    // Waits for eraseFinished in a local event loop. The recorder polls the drive by a timer on
    // this thread, so a plain blocking wait would keep the end of the erase from ever being
    // noticed; the gauge timer and repainting need the loop as well.
    QEventLoop wait;
    const auto connection = connect(&m_recorder, &Recorder::eraseFinished, &wait, [&](const RecorderResult& end) {
        result = end;
        wait.quit();
    });
    // When the start is refused there is nothing to wait for, and the returned result is treated
    // as the result of the erase.
    const RecorderResult started = m_recorder.startErase();
    m_eraseRunning = started.ok();
    if (m_eraseRunning)
        wait.exec();
    else
        result = started;
    // The lambda refers to local variables, so the connection is cut before they go out of scope.
    disconnect(connection);
    m_gaugeTimer.stop();
    m_gauge->setValue(EraseGaugeMaximum);
    m_writing = false;
    if (!result.ok()) {
        setStatus(text(QStringLiteral("111.051"), QStringLiteral("Erasing failed:")) + QLatin1Char(' ') + result.message);
        m_finish->setEnabled(true);
        m_backFromWriting->show();
        return false;
    }
    return true;
}

// Fills the information box with the drive, its speeds and the amount of data. It reads m_medium
// and m_totalBytes, so startWriting() computes the size first.
void DiscWizard::showBurnInformation()
{
    const DriveInfo& drive = m_recorder.drive();
    const bool dvd = m_medium.isDvdOrBd();
    // isDvdOrBd() does not tell the two kinds apart, and speedFactor() wants to know, so the
    // profile range 0x40 to 0x43 sets a flag of its own.
    const bool bd = m_medium.profile >= 0x40 && m_medium.profile <= 0x43;
    QString device = drive.address;
    if (!drive.displayName().isEmpty())
        device += QStringLiteral(" - ") + drive.displayName();
    m_burningInfo->setText(
        mediumText(QStringLiteral("111.034"), QStringLiteral("Burning CD..."), QStringLiteral("111.060"), QStringLiteral("Burning the disc..."))
        + Cr + text(QStringLiteral("111.035"), QStringLiteral("Device")) + QStringLiteral(" :") + device
        + Cr + text(QStringLiteral("111.036"), QStringLiteral("Write speed")) + QStringLiteral(": ")
        + speedText(DriveInfo::speedFactor(drive.writeSpeedKb, dvd, bd))
        + Cr + text(QStringLiteral("111.037"), QStringLiteral("Max speed")) + QStringLiteral(": ")
        + speedText(DriveInfo::speedFactor(drive.maxWriteSpeedKb, dvd, bd))
        + Cr + text(QStringLiteral("111.038"), QStringLiteral("Data")) + QStringLiteral(": ") + QString::number(m_totalBytes)
        + QStringLiteral(" byte"));
}

void DiscWizard::startWriting()
{
    // Set again because eraseFirst() may have replaced the caption that burn() had shown.
    m_caption->setText(mediumText(QStringLiteral("111.033"), QStringLiteral("Burning data to CD..."),
                                  QStringLiteral("111.059"), QStringLiteral("Burning data to the disc...")));
    m_totalBytes = m_layout.totalBytes();
    showBurnInformation();
    // Set before startWrite(), since events can be handled while that call is still adding files.
    m_writing = true;
    m_savingImage = false;
    m_stop->show();
    m_stop->setEnabled(true);
    // The braces fill WriteOptions by position: verify first, ejectAfter second. Both are bool, so
    // swapping them would compile without a word.
    const RecorderResult started = m_recorder.startWrite(m_layout, { m_verify->isChecked(), m_ejectDisc->isChecked() });
    // A refused start comes back as a return value and not as an event, so it is passed on by hand
    // and the page ends in the same state as after a failed write.
    if (!started.ok())
        finishWriting(started);
}

void DiscWizard::askImagePath()
{
    const QString folder = QDir::homePath();
    QString path = QFileDialog::getSaveFileName(this, text(QStringLiteral("111.039"), QStringLiteral("Save as disc image...")),
                                                QDir(folder).filePath(QStringLiteral("lumora.iso")),
                                                text(QStringLiteral("111.050"), QStringLiteral("Disc image files (*.iso)")));
    // The path is empty when the user cancels the dialog; the drive page then simply stays.
    if (path.isEmpty())
        return;
    // Adds the suffix only when it is missing, in any case of letters: "orders" becomes
    // "orders.iso", while "orders.ISO" stays as it is.
    if (!path.endsWith(QStringLiteral(".iso"), Qt::CaseInsensitive))
        path += QStringLiteral(".iso");
    saveImage(path);
}

// The counterpart of burn() for an image file. It needs no drive and no medium check, so it goes
// from the drive page straight to the writing page and builds the layout itself.
void DiscWizard::saveImage(const QString& path)
{
    buildLayout();
    showStep(Step::Writing);
    m_caption->setText(text(QStringLiteral("111.048"), QStringLiteral("Saving the disc image...")));
    m_finish->setEnabled(false);
    m_backFromWriting->hide();
    m_totalBytes = m_layout.totalBytes();
    m_burningInfo->setText(QDir::toNativeSeparators(path) + Cr + text(QStringLiteral("111.038"), QStringLiteral("Data"))
                           + QStringLiteral(": ") + QString::number(m_totalBytes) + QStringLiteral(" byte"));
    setStatus(m_language.text(QStringLiteral("standards"), QStringLiteral("019"), QStringLiteral("Add files...")));
    setGauge(0, 1);
    m_burningInfo->setToolTip(QString());
    // Set before the layout is examined, so that after a refusal too the back button leads to the
    // drive page and not to a medium check.
    m_savingImage = true;
    if (refusedLayout())
        return;
    m_writing = true;
    m_stop->show();
    m_stop->setEnabled(true);
    // After a successful start the path is kept as a property of the writer, from where
    // finishWriting() takes it for the closing message.
    const RecorderResult started = m_imageWriter.start(m_layout, path, m_verify->isChecked());
    if (!started.ok())
        finishWriting(started);
    else
        m_imageWriter.setProperty("path", path);
}

// The medium changed (or an image was not saved): the page the user came
// from starts afresh, with its own caption.
void DiscWizard::backFromWriting()
{
    // The check is run again from the start after a disc write, while the way back from an image
    // passes through showDriveStep().
    if (m_savingImage)
        showDriveStep();
    else
        checkMedium();
}

// Only asks for the stop. The page changes when the worker reports its end to finishWriting();
// until then the disabled button shows that the click was taken. Both workers are told, so it need
// not be known which one is running.
void DiscWizard::stopWriting()
{
    m_stop->setEnabled(false);
    m_recorder.cancel();
    m_imageWriter.cancel();
}

// The common end of disc writing and image saving, called by either worker's signal or directly
// when a start was refused. It allows closing the window again, stops the gauge timer and chooses
// the status text by the outcome.
void DiscWizard::finishWriting(const RecorderResult& result)
{
    m_writing = false;
    m_gaugeTimer.stop();
    m_stop->hide();
    m_finish->setEnabled(true);
    // A maximum of 0 is the busy display left from verifying; it would go on moving after the end,
    // so it gets a normal range again.
    if (m_gauge->maximum() == 0)
        m_gauge->setRange(0, 1);
    switch (result.outcome) {
    case RecorderResult::Outcome::Success:
        m_gauge->setValue(m_gauge->maximum());
        // Tells which of the two workers has ended. The direct calls to this method pass on only
        // failures, so a success comes from a signal and sender() is set.
        if (sender() == &m_imageWriter)
            setStatus(text(QStringLiteral("111.049"), QStringLiteral("The disc image was saved:"))
                      + QLatin1Char(' ') + QDir::toNativeSeparators(m_imageWriter.property("path").toString()));
        else
            setStatus(text(QStringLiteral("111.025"), QStringLiteral("Burning finished succesfully!")));
        // Leaves before the back button is shown: after a success only Finish remains.
        return;
    case RecorderResult::Outcome::Cancelled:
        // A medium that grows in place gets its new first blocks only after
        // a whole session, so a stopped write leaves its orders readable.
        if (m_medium.growsInPlace && !m_savingImage)
            setStatus(text(QStringLiteral("111.065"),
                           QStringLiteral("Writing was cancelled. The orders written earlier are kept on the disc.")));
        else
            setStatus(text(QStringLiteral("111.044"), QStringLiteral("Writing was cancelled. The disc is unusable.")));
        break;
    case RecorderResult::Outcome::VerifyFailed:
        setStatus(text(QStringLiteral("111.045"), QStringLiteral("The written data differs from the orders.")));
        break;
    case RecorderResult::Outcome::Failed:
        // The field is -1 unless the target had too little space, so 0 or more selects the message
        // with the two sizes.
        if (result.neededBytes >= 0)
            setStatus(text(QStringLiteral("111.063"),
                           QStringLiteral("There is not enough free space for the disc image: %1 bytes are needed, "
                                          "only %2 bytes are free."))
                          .arg(result.neededBytes)
                          .arg(result.freeBytes));
        else
            setStatus(text(QStringLiteral("111.043"), QStringLiteral("Writing failed.")));
        break;
    }
    // The detail is the libraries' English; the window keeps to its language.
    if (!result.message.isEmpty()) {
        m_burningInfo->setToolTip(result.message);
        qWarning("vexoburner: %s", qUtf8Printable(result.message));
    }
    m_backFromWriting->show();
}

// Moves the gauge one step a second through a phase known only by its estimate. It stops one step
// short of the maximum, so a phase that takes longer than estimated does not look finished.
void DiscWizard::gaugeTick()
{
    if (m_gauge->value() < m_gauge->maximum() - 1)
        m_gauge->setValue(m_gauge->value() + 1);
}

void DiscWizard::setStatus(const QString& status)
{
    m_statusLine->setText(status);
    // Paints at once instead of at the next return to the event loop, so the text is visible even
    // when long work follows in the same call.
    m_statusLine->repaint();
}

// Large counts (bytes, blocks) are shown in steps of a thousandth.
void DiscWizard::setGauge(qint64 value, qint64 maximum)
{
    // QProgressBar works with int, which byte counts can exceed: 2350000000 of 4700000000 becomes
    // 500 of 1000. The multiplication comes before the division, which would otherwise round the
    // share down to 0, and is done in 64 bits.
    if (maximum > GaugeSteps) {
        value = value * GaugeSteps / maximum;
        maximum = GaugeSteps;
    }
    // At least 1, because a range of 0 to 0 would switch on the busy display. With a maximum of 0
    // the gauge is simply empty.
    m_gauge->setRange(0, int(qMax<qint64>(1, maximum)));
    m_gauge->setValue(int(qBound<qint64>(0, value, maximum)));
}

void DiscWizard::closeEvent(QCloseEvent* event)
{
    // Closing now would end the window in the middle of an erase, a write or an image; the user
    // has to stop it or wait. This also covers the Finish and exit buttons, which call close().
    if (m_writing) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // Emitted only for a close that was let through, so a refused attempt does not report the
    // wizard as finished.
    Q_EMIT finished();
}
