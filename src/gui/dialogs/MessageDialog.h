#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class Language;
class QAbstractButton;
class QLabel;
class QWidget;

// The programs' own message box: a standard icon, the text wrapped at half
// the screen width and one of four button sets. Modal, always on top,
// without a title-bar close button; the result is the Windows dialog result
// of the pressed button (1 OK, 2 Cancel, 6 Yes, 7 No).
class MessageDialog : public QDialog {
    Q_OBJECT

public:
    enum class Icon { Error, Question, Warning, Information };
    enum class Buttons { Ok, OkCancel, YesNoCancel, YesNo };
    enum Result { ResultOk = 1, ResultCancel = 2, ResultYes = 6, ResultNo = 7 };

    MessageDialog(QWidget* owner, const Language& language, const QString& title,
                const QString& text, Icon icon, Buttons buttons);

    // Shows the message modally over `owner` (centred on it; on the screen
    // when null) and returns the result.
    static int ask(QWidget* owner, const Language& language, const QString& title,
                   const QString& text, Icon icon, Buttons buttons);

    // The answer of Escape: Cancel where the set has it, No in Yes/No, OK
    // in the OK set.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct ButtonChoice {
        QString caption;
        int result;
    };

    static QList<ButtonChoice> buttonChoices(const Language& language, Buttons buttons);
    static int escapeResult(Buttons buttons);
    void createIcon(Icon icon);
    QSize layoutText(const QString& text);
    // Every button is as wide as the widest caption needs (at least the
    // written 74 pixels); the dialog is at least as wide as the row.
    int buttonWidthFor(const QList<ButtonChoice>& choices) const;
    static int groupWidth(const QList<ButtonChoice>& choices, int buttonWidth);
    void createButtons(const QList<ButtonChoice>& choices, int clientWidth, int buttonWidth);
    void centreOver(QWidget* owner);

    QLabel* m_textLabel = nullptr;
    QWidget* m_buttonPanel = nullptr;
    QList<QAbstractButton*> m_buttons;
    int m_escapeResult = ResultCancel;
};
