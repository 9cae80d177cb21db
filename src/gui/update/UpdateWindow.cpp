/*
 * Shows the rows that UpdateCheck finds, lets the person tick them and starts their download. A
 * check or download runs inside the call that starts it, while callbacks from m_check move the
 * selection, update the progress cells and keep the window painted. The rows live twice, in
 * m_check and in the grid, under the same index: showRows() copies them to the grid and
 * takeCheckedRows() brings the ticks back. The window is disabled during both operations because
 * pending events are processed meanwhile.
 */
#include "update/UpdateWindow.h"

#include "config/Language.h"
#include "grid/Grid.h"
#include "uikit/GradientButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

namespace {

constexpr int GaugeMaximum = 30;
// The full grid ends at 8 + 170 = 178, above the buttons at 190. The short one ends at 8 + 128 =
// 136, which leaves room for the problem label from 140 to 186.
constexpr int GridHeight = 170;
// The grid's height while the reasons of a failed check are shown below it.
constexpr int ShortGridHeight = 128;
const QString CheckColumn = QStringLiteral("check");
const QString CaptionColumn = QStringLiteral("caption");
const QString ProgressColumn = QStringLiteral("progress");
const QString FileNameColumn = QStringLiteral("filename");
const QString AllowEditColumn = QStringLiteral("allowedit");
const QString FtpConnColumn = QStringLiteral("ftpconn");

}

UpdateWindow::UpdateWindow(const QString& appDir, const PriceList& priceList, const IniFile& settings,
    const Language& language, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_language(language)
    , m_appDir(appDir)
    , m_check(appDir, priceList, settings, language)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setFixedSize(441, 229);
    // The widgets must exist before applyLanguage() sets their texts and before a callback from
    // m_check can touch them.
    buildGrid();
    buildButtons();
    buildActivityPanel();
    applyLanguage();

    m_check.onActivity = [this] { activityStep(); };
    m_check.onRowStarted = [this](int row) { m_stateGrid->setSelectedRow(row); };
    m_check.onRowChanged = [this](int row) { showProgress(row); };
    // Without a handler the order counts as empty, so the update may go on.
    m_check.onNewOrder = [this] { return !onNewOrder || onNewOrder(); };
    m_check.onReloadCatalogue = [this] { Q_EMIT catalogueReloadRequested(); };
    m_check.onUpdateEnded = [this] { Q_EMIT updateEnded(); };
}

bool UpdateWindow::runAutomaticCheck()
{
    // Set before the check and kept from then on, so that downloadUpdates() closes the window
    // after a successful run.
    m_automaticMode = true;
    checkForUpdates();
    if (m_check.updateMask() <= 0)
        return false;
    // exec() returns once the dialog is closed, so the caller waits here for the person's decision
    // and for a download started from the window.
    exec();
    return true;
}

void UpdateWindow::checkForUpdates()
{
    // activityStep() processes events while the check runs. Disabling the window keeps a click
    // from starting a second check or download inside the first.
    setEnabled(false);
    m_updateButton->setEnabled(false);
    m_downloadProgress->setValue(0);
    m_downloadPanel->show();
    m_downloadPanel->raise();
    m_check.checkForUpdates();
    // The grid is filled before the window is enabled again, so the person can tick just the rows
    // of the finished check.
    showRows();
    showFailures();
    m_updateButton->setEnabled(true);
    refreshUpdateButton();
    setEnabled(true);
    m_downloadPanel->hide();
}

void UpdateWindow::downloadUpdates()
{
    // Ticks made in the grid are unknown to m_check until they are copied. This has to come before
    // the download, and before showRows() rebuilds the grid from m_check.
    takeCheckedRows();
    setEnabled(false);
    m_check.downloadUpdates();
    showRows();
    // An empty list hides the label and gives the grid its full height back, which also clears the
    // message of an earlier failure.
    showProblems(m_check.updateFailed() ? QStringList { m_check.failureText() + QLatin1Char('.') } : QStringList());
    setEnabled(true);
    raise();
    activateWindow();
    // A failure stays on screen until the person closes the window.
    if (m_automaticMode && !m_check.updateFailed())
        close();
}

void UpdateWindow::buildGrid()
{
    m_stateGrid = new Grid(this);
    m_stateGrid->setObjectName(QStringLiteral("ngState"));
    m_stateGrid->setGeometry(8, 8, 425, GridHeight);
    m_problemLabel = new QLabel(this);
    m_problemLabel->setObjectName(QStringLiteral("lProblem"));
    m_problemLabel->setTextFormat(Qt::PlainText);
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_problemLabel->setStyleSheet(QStringLiteral("color: #b71c1c;"));
    // This area overlaps the lower part of the full-height grid, so the label may be visible only
    // while showProblems() keeps the grid short.
    m_problemLabel->setGeometry(8, 140, 425, 46);
    m_problemLabel->hide();
    m_stateGrid->setRowSelect(true);
    m_stateGrid->addColumn(Grid::Kind::CheckBox, CheckColumn, QString(), 30).editable = true;
    m_stateGrid->addColumn(Grid::Kind::Text, CaptionColumn, QString(), 280);
    m_stateGrid->addColumn(Grid::Kind::Progress, ProgressColumn, QString(), 114);
    m_stateGrid->addColumn(Grid::Kind::Text, FileNameColumn).visible = false;
    m_stateGrid->addColumn(Grid::Kind::CheckBox, AllowEditColumn).visible = false;
    m_stateGrid->addColumn(Grid::Kind::Text, FtpConnColumn).visible = false;
    m_stateGrid->refreshColumns();
    // The tick column can be edited only where the hidden allowedit cell of that row is true. For
    // other columns this test returns true and leaves the decision to the column's own settings.
    m_stateGrid->onBeforeEdit = [this](int column, int row) {
        return column != m_stateGrid->columnIndex(CheckColumn) || m_stateGrid->cellBool(AllowEditColumn, row);
    };
    connect(m_stateGrid, &Grid::postDraw, this, &UpdateWindow::refreshUpdateButton);
    connect(m_stateGrid, &Grid::afterEdit, this, &UpdateWindow::refreshUpdateButton);
}

void UpdateWindow::buildButtons()
{
    m_searchButton = new GradientButton(this);
    m_searchButton->setObjectName(QStringLiteral("bSearch"));
    m_searchButton->setGeometry(8, 190, 140, 30);
    m_updateButton = new GradientButton(this);
    m_updateButton->setObjectName(QStringLiteral("bUpdate"));
    m_updateButton->setGeometry(156, 190, 140, 30);
    // There are no rows yet, hence nothing to download.
    m_updateButton->setEnabled(false);
    m_closeButton = new GradientButton(this);
    m_closeButton->setObjectName(QStringLiteral("bClose"));
    m_closeButton->setGeometry(341, 190, 92, 30);
    connect(m_searchButton, &QAbstractButton::clicked, this, &UpdateWindow::search);
    connect(m_updateButton, &QAbstractButton::clicked, this, &UpdateWindow::downloadUpdates);
    connect(m_closeButton, &QAbstractButton::clicked, this, &QDialog::close);
}

void UpdateWindow::buildActivityPanel()
{
    m_downloadPanel = new QFrame(this);
    m_downloadPanel->setObjectName(QStringLiteral("pGetData"));
    m_downloadPanel->setFrameShape(QFrame::Box);
    m_downloadPanel->setAutoFillBackground(true);
    // Centred across the window: 70 + 300 leaves 71 of the 441 pixels on the right.
    m_downloadPanel->setGeometry(70, 64, 300, 60);
    m_downloadLabel = new QLabel(m_downloadPanel);
    m_downloadLabel->setAlignment(Qt::AlignCenter);
    m_downloadLabel->setGeometry(8, 6, 284, 20);
    m_downloadProgress = new QProgressBar(m_downloadPanel);
    m_downloadProgress->setObjectName(QStringLiteral("gGetData"));
    m_downloadProgress->setRange(0, GaugeMaximum);
    m_downloadProgress->setTextVisible(false);
    m_downloadProgress->setGeometry(8, 32, 284, 18);
    m_downloadPanel->hide();
}

void UpdateWindow::applyLanguage()
{
    setWindowTitle(QStringLiteral("Lumora"));
    m_stateGrid->setColumnCaption(CaptionColumn, text(QStringLiteral("108.003"), QStringLiteral("Caption")));
    m_stateGrid->setColumnCaption(ProgressColumn, text(QStringLiteral("108.004"), QStringLiteral("State")));
    m_updateButton->setText(text(QStringLiteral("108.002"), QStringLiteral("Starting update")));
    m_searchButton->setText(text(QStringLiteral("108.005"), QStringLiteral("Search updates")));
    m_closeButton->setText(m_language.text(QStringLiteral("buttons"), QStringLiteral("005"), QStringLiteral("Close")));
    m_downloadLabel->setText(text(QStringLiteral("108.001"), QStringLiteral("Get data from center...")));
}

void UpdateWindow::search()
{
    // A connected client means that a transfer is under way, so the click is dropped.
    if (m_check.client().isConnected())
        return;
    // mkpath() creates missing parent folders too and succeeds when the folder is already there.
    QDir().mkpath(m_check.installer().tempFolder());
    checkForUpdates();
}

void UpdateWindow::activityStep()
{
    // The bar shows activity, not a share of the work: it counts up to 30 and then restarts at 1,
    // so 29, 30, 1, 2.
    m_downloadProgress->setValue(m_downloadProgress->value() >= GaugeMaximum ? 1 : m_downloadProgress->value() + 1);
    // repaint() draws at once, whereas update() would wait for the event loop. The events
    // processed next keep the rest of the interface painted.
    m_downloadPanel->repaint();
    QCoreApplication::processEvents();
}

void UpdateWindow::showRows()
{
    m_stateGrid->beginUpdate();
    // Rows are added in the order of m_check.rows(), starting from an empty grid, so a grid row
    // and its UpdateRow share one index. showProgress() and takeCheckedRows() depend on this.
    m_stateGrid->clearRows();
    for (const UpdateRow& row : m_check.rows()) {
        const int index = m_stateGrid->addRow();
        m_stateGrid->setCellBool(CheckColumn, index, row.checked);
        m_stateGrid->setCellText(CaptionColumn, index, row.caption);
        m_stateGrid->setCellNumber(ProgressColumn, index, row.progress);
        m_stateGrid->setCellText(FileNameColumn, index, row.fileName);
        m_stateGrid->setCellBool(AllowEditColumn, index, row.allowEdit);
        m_stateGrid->setCellText(FtpConnColumn, index, row.ftpConn);
    }
    m_stateGrid->endUpdate();
    refreshUpdateButton();
}

void UpdateWindow::showFailures()
{
    QStringList reasons;
    for (const FtpFailure& failure : m_check.failures())
        reasons << failure.describe(m_language) + QLatin1Char('.');
    showProblems(reasons);
    // The search button doubles as the retry button: its text changes after a failure and changes
    // back after a check without one.
    m_searchButton->setText(reasons.isEmpty() ? text(QStringLiteral("108.005"), QStringLiteral("Search updates"))
                                              : text(QStringLiteral("108.017"), QStringLiteral("Try again")));
}

void UpdateWindow::showProblems(const QStringList& reasons)
{
    m_problemLabel->setText(reasons.join(QLatin1Char('\n')));
    m_problemLabel->setVisible(!reasons.isEmpty());
    m_stateGrid->resize(m_stateGrid->width(), reasons.isEmpty() ? GridHeight : ShortGridHeight);
}

void UpdateWindow::showProgress(int row)
{
    // The vector access is unchecked, so the row must be a valid index into m_check.rows(), and
    // the grid must already show those rows.
    m_stateGrid->setCellNumber(ProgressColumn, row, m_check.rows()[static_cast<size_t>(row)].progress);
}

void UpdateWindow::refreshUpdateButton()
{
    bool anyChecked = false;
    // The loop ends at the first ticked row. An empty grid leaves the button disabled.
    for (int row = 0; row < m_stateGrid->rowCount() && !anyChecked; ++row)
        anyChecked = m_stateGrid->cellBool(CheckColumn, row);
    m_updateButton->setEnabled(anyChecked);
}

void UpdateWindow::takeCheckedRows()
{
    std::vector<UpdateRow>& rows = m_check.rows();
    // Bounded by both counts, so a grid and a vector of different lengths are copied only as far
    // as they match.
    for (int row = 0; row < m_stateGrid->rowCount() && row < static_cast<int>(rows.size()); ++row)
        rows[static_cast<size_t>(row)].checked = m_stateGrid->cellBool(CheckColumn, row);
}

QString UpdateWindow::text(const QString& key, const QString& defaultText) const
{
    return m_language.text(QStringLiteral("frmUpdate"), key, defaultText);
}
