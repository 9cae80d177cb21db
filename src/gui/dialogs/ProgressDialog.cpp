/*
 * Shows how far a long step has got and lets the user ask it to stop. The constructor places a
 * caption band, a text line, a gauge and a button at fixed positions; the running step then sets
 * the caption and the maximum and moves the gauge. Calls to setText are also where queued clicks
 * get handled, and the button merely raises a flag for the step to poll.
 */
#include "dialogs/ProgressDialog.h"

#include "config/Language.h"
#include "imaging/WinColor.h"
#include "uikit/GradientButton.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

namespace {

constexpr int CaptionColour = 12773117;

}

ProgressDialog::ProgressDialog(QWidget* owner, const Language& language)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setFixedSize(354, 125);

    m_captionBar = new QLabel(this);
    m_captionBar->setObjectName(QStringLiteral("pCaption"));
    m_captionBar->setTextFormat(Qt::PlainText);
    m_captionBar->setAutoFillBackground(true);
    QPalette band = m_captionBar->palette();
    band.setColor(QPalette::Window, WinColor::toColor(CaptionColour));
    m_captionBar->setPalette(band);
    m_captionBar->setIndent(8);
    m_captionBar->setGeometry(0, 0, 354, 28);

    m_captionLabel = new QLabel(this);
    m_captionLabel->setObjectName(QStringLiteral("lCaption"));
    m_captionLabel->setTextFormat(Qt::PlainText);
    QFont bold = m_captionLabel->font();
    bold.setBold(true);
    m_captionLabel->setFont(bold);
    m_captionLabel->setGeometry(10, 36, 334, 18);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->setGeometry(10, 60, 334, 20);

    m_cancelButton = new GradientButton(language.text(QStringLiteral("buttons"), QStringLiteral("007"),
                                            QStringLiteral("Cancel")), this);
    m_cancelButton->setObjectName(QStringLiteral("bCancel"));
    m_cancelButton->setGeometry(139, 90, 75, 25);
    // The click changes nothing but the flag. No method lowers it again, so a second run needs a
    // new dialog.
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { m_cancelled = true; });
}

void ProgressDialog::setCaption(const QString& caption)
{
    m_captionBar->setText(caption);
}

void ProgressDialog::setMaxValue(int maxValue)
{
    // The minimum stays 0, so a maximum of 0 turns the bar into a busy indicator.
    m_gauge->setMaximum(maxValue);
}

void ProgressDialog::setProgress(int progress)
{
    m_gauge->setValue(progress);
}

int ProgressDialog::progress() const
{
    return m_gauge->value();
}

void ProgressDialog::setText(const QString& prefix, const QString& text)
{
    m_captionLabel->setText(prefix + text);
    repaint();
    // Any queued event can run here, so the calling step must expect other handlers to run before
    // this returns.
    QCoreApplication::processEvents();
}

void ProgressDialog::reject()
{
}

void ProgressDialog::showEvent(QShowEvent* event)
{
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        // rect().center() is (176, 62) for 354 by 125, so an owner centred at (500, 400) puts the
        // corner at (324, 338).
        move(area.center() - rect().center());
    }
    QDialog::showEvent(event);
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
