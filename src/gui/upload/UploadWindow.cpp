#include "upload/UploadWindow.h"

#include "config/Language.h"
#include "imaging/WinColor.h"
#include "grid/Grid.h"
#include "transfer/UploadQueue.h"
#include "transfer/UploadStatus.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("frmUpload");
const QString OrderColumn = QStringLiteral("ordername");
const QString ProgressColumn = QStringLiteral("progress");
// Windows colour value of the progress bar (blue in the high byte).
constexpr quint32 BarColour = 4568313;
}

UploadWindow::UploadWindow(UploadQueue& queue, const Language& language, PowerOff::Function powerOff,
                       QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_queue(queue)
    , m_language(language)
    , m_powerOff(std::move(powerOff))
{
    setObjectName(QStringLiteral("frmFTPForm"));
    setWindowTitle(QStringLiteral("Lumora"));
    resize(355, 296);
    setFixedWidth(355);
    setMinimumHeight(240);
    setMaximumHeight(500);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().topLeft());
    CreateControls();
    ApplyLanguage();
    connect(&m_queue, &UploadQueue::showRequested, this, &UploadWindow::ShowRequested);
    connect(&m_queue, &UploadQueue::refreshRequested, this, &UploadWindow::RefreshUploadWindow);
}

UploadWindow::~UploadWindow()
{
    m_queue.ClearQueue();
}

void UploadWindow::CreateControls()
{
    ngState = new Grid(this);
    ngState->setObjectName(QStringLiteral("ngState"));
    GridColumn& order = ngState->addColumn(GridColumn::Kind::Text, OrderColumn, QString(), 130);
    order.sortKind = GridColumn::SortKind::Alphabetic;
    order.footerKind = GridColumn::FooterKind::Caption;
    GridColumn& progress = ngState->addColumn(GridColumn::Kind::Progress, ProgressColumn, QString(), 199);
    progress.barColour = WinColor::toColor(BarColour);
    progress.highValueColour = Qt::green;
    progress.showText = true;
    progress.footerKind = GridColumn::FooterKind::Caption;
    ngState->refreshColumns();
    ngState->setShowHeader(true);
    ngState->setShowFooter(true);
    ngState->setRowSelect(true);

    bClear = new GradientButton(this);
    bClear->setObjectName(QStringLiteral("bClear"));
    bReStart = new GradientButton(this);
    bReStart->setObjectName(QStringLiteral("bReStart"));
    bCancel = new GradientButton(this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bClose = new GradientButton(this);
    bClose->setObjectName(QStringLiteral("bClose"));
    cbShutdown = new GradientCheckBox(this);
    cbShutdown->setObjectName(QStringLiteral("cbShutdown"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bClear);
    buttons->addWidget(bReStart);
    buttons->addStretch();
    // bCancel and bClose share one place: never both are visible.
    buttons->addWidget(bCancel);
    buttons->addWidget(bClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ngState, 1);
    layout->addWidget(cbShutdown);
    layout->addLayout(buttons);

    connect(bCancel, &QAbstractButton::clicked, &m_queue, &UploadQueue::StopWorker);
    connect(bReStart, &QAbstractButton::clicked, &m_queue, &UploadQueue::RestartQueue);
    connect(bClose, &QAbstractButton::clicked, this, &UploadWindow::CloseClicked);
    connect(bClear, &QAbstractButton::clicked, this, &UploadWindow::ClearClicked);
    bCancel->hide();
}

void UploadWindow::ApplyLanguage()
{
    ngState->setColumnCaption(OrderColumn, m_language.text(Section, QStringLiteral("109.001"), QStringLiteral("Order id.")));
    ngState->setColumnCaption(ProgressColumn,
                              m_language.text(Section, QStringLiteral("109.002"), QStringLiteral("Upload status")));
    ngState->setFooterCaption(OrderColumn,
                              m_language.text(Section, QStringLiteral("109.003"), QStringLiteral("Time to end:")));
    bClear->setText(m_language.text(Section, QStringLiteral("109.004"), QStringLiteral("Clear list")));
    bReStart->setText(m_language.text(Section, QStringLiteral("109.006"), QStringLiteral("Restart")));
    bCancel->setText(m_language.text(Section, QStringLiteral("109.007"), QStringLiteral("Cancel")));
    bClose->setText(m_language.text(QStringLiteral("buttons"), QStringLiteral("005"), QStringLiteral("Close")));
    cbShutdown->setText(
        m_language.text(QStringLiteral("frmSettings"), QStringLiteral("106.045"), QStringLiteral("shutdown after upload")));
}

void UploadWindow::RefreshUploadWindow()
{
    const UploadStatus status = UploadStatus::Of(m_queue, m_language);
    ngState->beginUpdate();
    ngState->clearRows();
    for (const UploadStatus::Row& row : status.rows) {
        const int index = ngState->addRow();
        ngState->setCellText(OrderColumn, index, row.orderId);
        ngState->setCellNumber(ProgressColumn, index, row.percent);
    }
    ngState->setFooterCaption(ProgressColumn, status.timeText);
    ngState->endUpdate();
    setWindowTitle(status.caption);
    bCancel->setVisible(status.cancelVisible);
    bReStart->setVisible(status.restartVisible);
    bClose->setVisible(status.closeVisible);
    bClear->setVisible(status.clearVisible);
    update();

    if (!status.complete) {
        m_powerOffAsked = false;
    } else if (cbShutdown->isChecked() && !m_powerOffAsked) {
        m_powerOffAsked = true;
        m_powerOff();
    }
}

void UploadWindow::ShowRequested(bool bringToFront)
{
    show();
    if (bringToFront) {
        raise();
        activateWindow();
    }
}

void UploadWindow::closeEvent(QCloseEvent* event)
{
    if (m_queue.Working()) {
        event->ignore();
        return;
    }
    m_queue.RemoveUploaded();
    event->accept();
}

void UploadWindow::CloseClicked()
{
    m_queue.RemoveUploaded();
    close();
}

void UploadWindow::ClearClicked()
{
    m_queue.ClearQueue();
    ngState->clearRows();
    close();
}
