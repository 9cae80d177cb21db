/*
 * Lays out one row with buttons, a stretch and the two captioned totals. The constructor builds
 * the labels behind the stretch, and addButton() later inserts buttons in front of it. The totals
 * are kept only as label text, which countText() and priceText() read back.
 */
#include "editors/TotalsBar.h"

#include "uikit/GradientButton.h"

#include <QHBoxLayout>
#include <QLabel>

TotalsBar::TotalsBar(QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->addStretch(1);
    m_sumLabel = new QLabel(this);
    m_countTotal = new QLabel(this);
    m_countTotal->setObjectName(QStringLiteral("lCount"));
    m_valueLabel = new QLabel(this);
    m_priceTotal = new QLabel(this);
    m_priceTotal->setObjectName(QStringLiteral("lPrice"));
    for (QLabel* label : {m_countTotal, m_priceTotal}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    m_row->addWidget(m_sumLabel);
    m_row->addWidget(m_countTotal);
    m_row->addSpacing(16);
    m_row->addWidget(m_valueLabel);
    m_row->addWidget(m_priceTotal);
}

GradientButton* TotalsBar::addButton(const char* name)
{
    auto* button = new GradientButton(QString(), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(90, 26);
    // m_buttons is also the index of the stretch: the first button goes in at 0 and pushes the
    // stretch to 1, the second goes in at 1. Appending instead would put buttons behind the
    // totals.
    m_row->insertWidget(m_buttons++, button);
    return button;
}

void TotalsBar::setCaptions(const QString& sum, const QString& price)
{
    m_sumLabel->setText(sum + u':');
    m_valueLabel->setText(price + u':');
}

void TotalsBar::setTotals(const QString& count, const QString& price)
{
    m_countTotal->setText(count);
    m_priceTotal->setText(price);
}

QString TotalsBar::countText() const
{
    return m_countTotal->text();
}

QString TotalsBar::priceText() const
{
    return m_priceTotal->text();
}
