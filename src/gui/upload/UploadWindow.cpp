/*
 * Mirrors the upload queue in a grid and lets the person stop, restart, clear or close it. The
 * queue drives the window: its showRequested signal brings the window up, and refreshRequested
 * makes refreshUploadWindow() rebuild the display from a fresh UploadStatus. Cancel and Restart go
 * straight to the queue, while Clear and Close change the queue first and then close the window
 * through closeEvent(), which refuses while the queue is working. A finished queue can also
 * trigger the power-off function, once per completion.
 */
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
    // The width is fixed, while the height can be dragged between 240 and 500 pixels.
    setFixedWidth(355);
    setMinimumHeight(240);
    setMaximumHeight(500);
    // The available area leaves out space such as the taskbar, so the title bar is not placed
    // beneath it.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().topLeft());
    createControls();
    applyLanguage();
    connect(&m_queue, &UploadQueue::showRequested, this, &UploadWindow::showRequested);
    connect(&m_queue, &UploadQueue::refreshRequested, this, &UploadWindow::refreshUploadWindow);
}

UploadWindow::~UploadWindow()
{
    // The queue is held by reference and used here, so it must outlive the window. The child
    // widgets still exist at this point, and a refresh signalled by this call would find them.
    m_queue.clearQueue();
}

void UploadWindow::createControls()
{
    m_stateGrid = new Grid(this);
    m_stateGrid->setObjectName(QStringLiteral("ngState"));
    // One column is set up completely before the next is added, so the returned reference need not
    // survive another addColumn().
    GridColumn& order = m_stateGrid->addColumn(GridColumn::Kind::Text, OrderColumn, QString(), 130);
    order.sortKind = GridColumn::SortKind::Alphabetic;
    order.footerKind = GridColumn::FooterKind::Caption;
    GridColumn& progress = m_stateGrid->addColumn(GridColumn::Kind::Progress, ProgressColumn, QString(), 199);
    // 4568313 is 0x45B4F9. With blue in the high byte that gives red 249, green 180 and blue 69,
    // an orange bar.
    progress.barColour = WinColor::toColor(BarColour);
    progress.highValueColour = Qt::green;
    progress.showText = true;
    progress.footerKind = GridColumn::FooterKind::Caption;
    m_stateGrid->refreshColumns();
    m_stateGrid->setShowHeader(true);
    m_stateGrid->setShowFooter(true);
    m_stateGrid->setRowSelect(true);

    m_clearButton = new GradientButton(this);
    m_clearButton->setObjectName(QStringLiteral("bClear"));
    m_restartButton = new GradientButton(this);
    m_restartButton->setObjectName(QStringLiteral("bReStart"));
    m_cancelButton = new GradientButton(this);
    m_cancelButton->setObjectName(QStringLiteral("bCancel"));
    m_closeButton = new GradientButton(this);
    m_closeButton->setObjectName(QStringLiteral("bClose"));
    m_shutdownCheck = new GradientCheckBox(this);
    m_shutdownCheck->setObjectName(QStringLiteral("cbShutdown"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_clearButton);
    buttons->addWidget(m_restartButton);
    buttons->addStretch();
    // bCancel and bClose share one place: never both are visible.
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stateGrid, 1);
    layout->addWidget(m_shutdownCheck);
    layout->addLayout(buttons);

    connect(m_cancelButton, &QAbstractButton::clicked, &m_queue, &UploadQueue::stopWorker);
    connect(m_restartButton, &QAbstractButton::clicked, &m_queue, &UploadQueue::restartQueue);
    connect(m_closeButton, &QAbstractButton::clicked, this, &UploadWindow::closeClicked);
    connect(m_clearButton, &QAbstractButton::clicked, this, &UploadWindow::clearClicked);
    // Cancel stays hidden until a refresh reports that it applies.
    m_cancelButton->hide();
}

void UploadWindow::applyLanguage()
{
    m_stateGrid->setColumnCaption(OrderColumn, m_language.text(Section, QStringLiteral("109.001"), QStringLiteral("Order id.")));
    m_stateGrid->setColumnCaption(ProgressColumn,
                              m_language.text(Section, QStringLiteral("109.002"), QStringLiteral("Upload status")));
    m_stateGrid->setFooterCaption(OrderColumn,
                              m_language.text(Section, QStringLiteral("109.003"), QStringLiteral("Time to end:")));
    m_clearButton->setText(m_language.text(Section, QStringLiteral("109.004"), QStringLiteral("Clear list")));
    m_restartButton->setText(m_language.text(Section, QStringLiteral("109.006"), QStringLiteral("Restart")));
    m_cancelButton->setText(m_language.text(Section, QStringLiteral("109.007"), QStringLiteral("Cancel")));
    m_closeButton->setText(m_language.text(QStringLiteral("buttons"), QStringLiteral("005"), QStringLiteral("Close")));
    m_shutdownCheck->setText(
        m_language.text(QStringLiteral("frmSettings"), QStringLiteral("106.045"), QStringLiteral("shutdown after upload")));
}

void UploadWindow::refreshUploadWindow()
{
    // The status is taken once, so the rows, footer, caption and buttons below agree with each
    // other.
    const UploadStatus status = UploadStatus::of(m_queue, m_language);
    m_stateGrid->beginUpdate();
    m_stateGrid->clearRows();
    for (const UploadStatus::Row& row : status.rows) {
        const int index = m_stateGrid->addRow();
        m_stateGrid->setCellText(OrderColumn, index, row.orderId);
        m_stateGrid->setCellNumber(ProgressColumn, index, row.percent);
    }
    m_stateGrid->setFooterCaption(ProgressColumn, status.timeText);
    m_stateGrid->endUpdate();
    setWindowTitle(status.caption);
    m_cancelButton->setVisible(status.cancelVisible);
    m_restartButton->setVisible(status.restartVisible);
    m_closeButton->setVisible(status.closeVisible);
    m_clearButton->setVisible(status.clearVisible);
    update();

    // Refreshes can repeat after the last upload, and m_powerOffAsked lets only the first of them
    // act. An incomplete queue resets it, so orders added later can lead to another request. If
    // the box is ticked after completion, the next refresh makes the request.
    if (!status.complete) {
        m_powerOffAsked = false;
    } else if (m_shutdownCheck->isChecked() && !m_powerOffAsked) {
        // Set before the call, so a refresh that arrives while m_powerOff runs does not ask a
        // second time.
        m_powerOffAsked = true;
        m_powerOff();
    }
}

void UploadWindow::showRequested(bool bringToFront)
{
    show();
    if (bringToFront) {
        raise();
        activateWindow();
    }
}

void UploadWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, however the close was requested.
    if (m_queue.working()) {
        event->ignore();
        return;
    }
    m_queue.removeUploaded();
    event->accept();
}

void UploadWindow::closeClicked()
{
    // close() still passes through closeEvent(). With a working queue the uploaded orders leave
    // the list but the window stays.
    m_queue.removeUploaded();
    close();
}

void UploadWindow::clearClicked()
{
    m_queue.clearQueue();
    // Empties the display directly, so it does not depend on a refresh from the queue.
    m_stateGrid->clearRows();
    close();
}
