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
    buildGrid();
    buildButtons();
    buildActivityPanel();
    applyLanguage();

    m_check.onActivity = [this] { activityStep(); };
    m_check.onRowStarted = [this](int row) { ngState->setSelectedRow(row); };
    m_check.onRowChanged = [this](int row) { showProgress(row); };
    m_check.onNewOrder = [this] { return !onNewOrder || onNewOrder(); };
    m_check.onReloadCatalogue = [this] {
        if (onReloadCatalogue)
            onReloadCatalogue();
    };
}

bool UpdateWindow::runAutomaticCheck()
{
    m_automaticMode = true;
    CheckForUpdates();
    if (m_check.updateMask() <= 0)
        return false;
    exec();
    return true;
}

void UpdateWindow::CheckForUpdates()
{
    setEnabled(false);
    bUpdate->setEnabled(false);
    gGetData->setValue(0);
    pGetData->show();
    pGetData->raise();
    m_check.CheckForUpdates();
    showRows();
    bUpdate->setEnabled(true);
    refreshUpdateButton();
    setEnabled(true);
    pGetData->hide();
}

void UpdateWindow::DownloadUpdates()
{
    takeCheckedRows();
    setEnabled(false);
    m_check.DownloadUpdates();
    showRows();
    setEnabled(true);
    raise();
    activateWindow();
    if (m_automaticMode)
        close();
}

void UpdateWindow::buildGrid()
{
    ngState = new Grid(this);
    ngState->setObjectName(QStringLiteral("ngState"));
    ngState->setGeometry(8, 8, 425, 170);
    ngState->setRowSelect(true);
    ngState->addColumn(Grid::Kind::CheckBox, CheckColumn, QString(), 30).editable = true;
    ngState->addColumn(Grid::Kind::Text, CaptionColumn, QString(), 280);
    ngState->addColumn(Grid::Kind::Progress, ProgressColumn, QString(), 114);
    ngState->addColumn(Grid::Kind::Text, FileNameColumn).visible = false;
    ngState->addColumn(Grid::Kind::CheckBox, AllowEditColumn).visible = false;
    ngState->addColumn(Grid::Kind::Text, FtpConnColumn).visible = false;
    ngState->refreshColumns();
    ngState->onBeforeEdit = [this](int column, int row) {
        return column != ngState->columnIndex(CheckColumn) || ngState->cellBool(AllowEditColumn, row);
    };
    connect(ngState, &Grid::postDraw, this, &UpdateWindow::refreshUpdateButton);
    connect(ngState, &Grid::afterEdit, this, &UpdateWindow::refreshUpdateButton);
}

void UpdateWindow::buildButtons()
{
    bSearch = new GradientButton(this);
    bSearch->setObjectName(QStringLiteral("bSearch"));
    bSearch->setGeometry(8, 190, 140, 30);
    bUpdate = new GradientButton(this);
    bUpdate->setObjectName(QStringLiteral("bUpdate"));
    bUpdate->setGeometry(156, 190, 140, 30);
    bUpdate->setEnabled(false);
    bClose = new GradientButton(this);
    bClose->setObjectName(QStringLiteral("bClose"));
    bClose->setGeometry(341, 190, 92, 30);
    connect(bSearch, &QAbstractButton::clicked, this, &UpdateWindow::search);
    connect(bUpdate, &QAbstractButton::clicked, this, &UpdateWindow::DownloadUpdates);
    connect(bClose, &QAbstractButton::clicked, this, &QDialog::close);
}

void UpdateWindow::buildActivityPanel()
{
    pGetData = new QFrame(this);
    pGetData->setObjectName(QStringLiteral("pGetData"));
    pGetData->setFrameShape(QFrame::Box);
    pGetData->setAutoFillBackground(true);
    pGetData->setGeometry(70, 64, 300, 60);
    lGetData = new QLabel(pGetData);
    lGetData->setAlignment(Qt::AlignCenter);
    lGetData->setGeometry(8, 6, 284, 20);
    gGetData = new QProgressBar(pGetData);
    gGetData->setObjectName(QStringLiteral("gGetData"));
    gGetData->setRange(0, GaugeMaximum);
    gGetData->setTextVisible(false);
    gGetData->setGeometry(8, 32, 284, 18);
    pGetData->hide();
}

void UpdateWindow::applyLanguage()
{
    setWindowTitle(QStringLiteral("Lumora"));
    ngState->setColumnCaption(CaptionColumn, text(QStringLiteral("108.003"), QStringLiteral("Caption")));
    ngState->setColumnCaption(ProgressColumn, text(QStringLiteral("108.004"), QStringLiteral("State")));
    bUpdate->setText(text(QStringLiteral("108.002"), QStringLiteral("Starting update")));
    bSearch->setText(text(QStringLiteral("108.005"), QStringLiteral("Search updates")));
    bClose->setText(m_language.text(QStringLiteral("buttons"), QStringLiteral("005"), QStringLiteral("Close")));
    lGetData->setText(text(QStringLiteral("108.001"), QStringLiteral("Get data from center...")));
}

void UpdateWindow::search()
{
    if (m_check.client().isConnected())
        return;
    QDir().mkpath(m_check.installer().tempFolder());
    CheckForUpdates();
}

void UpdateWindow::activityStep()
{
    gGetData->setValue(gGetData->value() >= GaugeMaximum ? 1 : gGetData->value() + 1);
    pGetData->repaint();
    QCoreApplication::processEvents();
}

void UpdateWindow::showRows()
{
    ngState->beginUpdate();
    ngState->clearRows();
    for (const UpdateRow& row : m_check.rows()) {
        const int index = ngState->addRow();
        ngState->setCellBool(CheckColumn, index, row.checked);
        ngState->setCellText(CaptionColumn, index, row.caption);
        ngState->setCellNumber(ProgressColumn, index, row.progress);
        ngState->setCellText(FileNameColumn, index, row.fileName);
        ngState->setCellBool(AllowEditColumn, index, row.allowEdit);
        ngState->setCellText(FtpConnColumn, index, row.ftpConn);
    }
    ngState->endUpdate();
    refreshUpdateButton();
}

void UpdateWindow::showProgress(int row)
{
    ngState->setCellNumber(ProgressColumn, row, m_check.rows()[static_cast<size_t>(row)].progress);
}

void UpdateWindow::refreshUpdateButton()
{
    bool anyChecked = false;
    for (int row = 0; row < ngState->rowCount() && !anyChecked; ++row)
        anyChecked = ngState->cellBool(CheckColumn, row);
    bUpdate->setEnabled(anyChecked);
}

void UpdateWindow::takeCheckedRows()
{
    std::vector<UpdateRow>& rows = m_check.rows();
    for (int row = 0; row < ngState->rowCount() && row < static_cast<int>(rows.size()); ++row)
        rows[static_cast<size_t>(row)].checked = ngState->cellBool(CheckColumn, row);
}

QString UpdateWindow::text(const QString& key, const QString& defaultText) const
{
    return m_language.text(QStringLiteral("frmUpdate"), key, defaultText);
}
