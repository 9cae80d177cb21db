/*
 * Shows a modeless-looking progress window with a title band, a status text, a bar and a Cancel
 * button. The code doing the work drives it: it sets the maximum, then calls setProgress() and
 * setText() as it goes. setText() also runs the pending events, which is how a click on Cancel
 * gets through while the work holds the interface thread. The click only sets m_cancelled and
 * leaves the window open, since Escape and close requests are swallowed too.
 */
#include "shell/ProgressDialog.h"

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

    pCaption = new QLabel(this);
    pCaption->setObjectName(QStringLiteral("pCaption"));
    pCaption->setTextFormat(Qt::PlainText);
    pCaption->setAutoFillBackground(true);
    QPalette band = pCaption->palette();
    band.setColor(QPalette::Window, WinColor::toColor(CaptionColour));
    pCaption->setPalette(band);
    pCaption->setIndent(8);
    pCaption->setGeometry(0, 0, 354, 28);

    lCaption = new QLabel(this);
    lCaption->setObjectName(QStringLiteral("lCaption"));
    lCaption->setTextFormat(Qt::PlainText);
    QFont bold = lCaption->font();
    bold.setBold(true);
    lCaption->setFont(bold);
    lCaption->setGeometry(10, 36, 334, 18);

    Gauge = new QProgressBar(this);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    Gauge->setGeometry(10, 60, 334, 20);

    bCancel = new GradientButton(language.text(QStringLiteral("buttons"), QStringLiteral("007"),
                                            QStringLiteral("Cancel")), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setGeometry(139, 90, 75, 25);
    connect(bCancel, &QAbstractButton::clicked, this, [this] { m_cancelled = true; });
}

void ProgressDialog::setCaption(const QString& caption)
{
    pCaption->setText(caption);
}

void ProgressDialog::setMaxValue(int maxValue)
{
    // QProgressBar ignores values outside its range, so a maximum above 100 has to be set before
    // progress passes 100. A maximum of 0 turns the bar into a busy indicator.
    Gauge->setMaximum(maxValue);
}

void ProgressDialog::setProgress(int progress)
{
    Gauge->setValue(progress);
}

int ProgressDialog::progress() const
{
    return Gauge->value();
}

void ProgressDialog::setText(const QString& prefix, const QString& text)
{
    lCaption->setText(prefix + text);
    // Paints at once, because the caller may not return to the event loop for a long time.
    repaint();
    QCoreApplication::processEvents();
}

// Escape ends up here; the empty body keeps the window open while the work runs.
void ProgressDialog::reject()
{
}

void ProgressDialog::showEvent(QShowEvent* event)
{
    if (QWidget* owner = parentWidget()) {
        // frameGeometry() is in screen coordinates, as move() needs for a window.
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - rect().center());
    }
    QDialog::showEvent(event);
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
