/*
 * Asks for one line of text with an OK and a Cancel button. The caller sets the prompt and a
 * starting value, runs the dialog and reads value() afterwards. The ways out end in done() with
 * ResultOk or ResultCancel, and the text is neither checked nor reset, so the result code alone
 * tells whether value() counts.
 */
#include "shell/QuestionDialog.h"

#include <QLabel>
#include <QLineEdit>
#include "uikit/GradientButton.h"

QuestionDialog::QuestionDialog(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setFixedSize(330, 94);

    lQuestion = new QLabel(this);
    lQuestion->setObjectName(QStringLiteral("lQuestion"));
    lQuestion->setTextFormat(Qt::PlainText);
    QFont bold = lQuestion->font();
    bold.setBold(true);
    lQuestion->setFont(bold);
    lQuestion->setGeometry(8, 8, 314, 18);

    eValue = new QLineEdit(this);
    eValue->setObjectName(QStringLiteral("eValue"));
    eValue->setGeometry(8, 30, 314, 22);

    auto* ok = new GradientButton(QStringLiteral("Rendben"), this);
    // Enter in the text field presses this button.
    ok->setDefault(true);
    bOK = ok;
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setGeometry(166, 62, 75, 25);
    bCancel = new GradientButton(QStringLiteral("Mégse"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setGeometry(247, 62, 75, 25);
    connect(bOK, &QAbstractButton::clicked, this, [this] { done(ResultOk); });
    connect(bCancel, &QAbstractButton::clicked, this, [this] { done(ResultCancel); });

    eValue->setFocus();
}

void QuestionDialog::setPrompt(const QString& prompt)
{
    lQuestion->setText(prompt);
}

void QuestionDialog::setValue(const QString& value)
{
    eValue->setText(value);
}

QString QuestionDialog::value() const
{
    return eValue->text();
}

// Escape and the title bar's close button arrive here through QDialog, so they give the same
// result code as the Cancel button.
void QuestionDialog::reject()
{
    done(ResultCancel);
}
