#pragma once

#include <QDialog>
#include <QString>

class QAbstractButton;
class QLabel;
class QLineEdit;

// One line of text input under a bold prompt, with "Rendben" (result 1)
// and "Mégse" (result 2; also Escape). The caller sets the prompt, runs
// exec() and reads value() when the result is 1.
class QuestionDialog : public QDialog {
    Q_OBJECT

public:
    enum Result { ResultOk = 1, ResultCancel = 2 };

    explicit QuestionDialog(QWidget* owner = nullptr);

    void setPrompt(const QString& prompt);
    void setValue(const QString& value);
    QString value() const;

    void reject() override;

private:
    QLabel* m_questionLabel = nullptr;
    QLineEdit* m_valueEdit = nullptr;
    QAbstractButton* m_okButton = nullptr;
    QAbstractButton* m_cancelButton = nullptr;
};
