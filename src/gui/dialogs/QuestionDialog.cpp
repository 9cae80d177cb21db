/*
 * Asks for one line of text and reports the decision as the dialog result. The buttons and reject
 * all end in done() with one of the two Result values, and the typed text stays in the field, so
 * value() can still be read after exec() has returned.
 */
#include "dialogs/QuestionDialog.h"

#include <QLabel>
#include <QLineEdit>
#include "uikit/GradientButton.h"

QuestionDialog::QuestionDialog(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    // In front of an owner that stays on top (the update window).
    if (owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(330, 94);

    m_questionLabel = new QLabel(this);
    m_questionLabel->setObjectName(QStringLiteral("lQuestion"));
    m_questionLabel->setTextFormat(Qt::PlainText);
    QFont bold = m_questionLabel->font();
    bold.setBold(true);
    m_questionLabel->setFont(bold);
    m_questionLabel->setGeometry(8, 8, 314, 18);

    m_valueEdit = new QLineEdit(this);
    m_valueEdit->setObjectName(QStringLiteral("eValue"));
    m_valueEdit->setGeometry(8, 30, 314, 22);

    auto* ok = new GradientButton(QStringLiteral("Rendben"), this);
    ok->setDefault(true);
    m_okButton = ok;
    m_okButton->setObjectName(QStringLiteral("bOK"));
    m_okButton->setGeometry(166, 62, 75, 25);
    m_cancelButton = new GradientButton(QStringLiteral("Mégse"), this);
    m_cancelButton->setObjectName(QStringLiteral("bCancel"));
    m_cancelButton->setGeometry(247, 62, 75, 25);
    connect(m_okButton, &QAbstractButton::clicked, this, [this] { done(ResultOk); });
    // Cancel gives 2, not QDialog::Rejected (0). A caller must therefore compare with ResultOk and
    // not take a non-zero result for a yes.
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { done(ResultCancel); });

    m_valueEdit->setFocus();
}

void QuestionDialog::setPrompt(const QString& prompt)
{
    m_questionLabel->setText(prompt);
}

void QuestionDialog::setValue(const QString& value)
{
    m_valueEdit->setText(value);
}

QString QuestionDialog::value() const
{
    return m_valueEdit->text();
}

void QuestionDialog::reject()
{
    // The base version would end with 0; this keeps Escape and the title-bar close button on the
    // same result as the cancel button.
    done(ResultCancel);
}
