#pragma once

// Answers the next modal dialog of a widget test. Create it before the call
// that opens the dialog; a timer polls QApplication::activeModalWidget() and,
// once a new modal widget is up, clicks its button with the given text (with
// the mouse, as a user would), ends it with done(result) or hands it to a
// callback. What the dialog showed (title and label texts) is kept for
// checks. When no button with the text turns up within the time limit, the
// dialog is rejected and failed() is true, so a test never hangs.
//
//     ModalAnswer answer(QStringLiteral("No"));
//     const int result = MessageDialog::ask(...);
//     QVERIFY(answer.answered());
//
// Only tests under tests/gui/ may include it (it needs Qt Widgets).

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class ModalAnswer : public QObject {
public:
    // Clicks the button whose text, without "&" markers, is `buttonText`.
    explicit ModalAnswer(const QString& buttonText, int timeoutMs = 10000)
        : ModalAnswer(Deadline { timeoutMs })
    {
        m_buttonText = buttonText;
    }

    // Ends the dialog (a QDialog) with done(result).
    explicit ModalAnswer(int result, int timeoutMs = 10000)
        : ModalAnswer(Deadline { timeoutMs })
    {
        m_result = result;
    }

    // Calls `handle` once with the dialog; it must close it.
    explicit ModalAnswer(std::function<void(QWidget*)> handle, int timeoutMs = 10000)
        : ModalAnswer(Deadline { timeoutMs })
    {
        m_handle = std::move(handle);
    }

    bool answered() const { return m_answered; }
    bool failed() const { return m_failed; }
    QString title() const { return m_title; }
    // The texts of the dialog's visible labels, in creation order.
    QStringList texts() const { return m_texts; }

    // The buttons of `dialog` by text, "&" markers removed.
    static QAbstractButton* findButton(QWidget* dialog, const QString& text)
    {
        const auto buttons = dialog->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons) {
            QString caption = button->text();
            caption.remove(QLatin1Char('&'));
            if (caption == text && button->isVisible() && button->isEnabled())
                return button;
        }
        return nullptr;
    }

private:
    struct Deadline {
        int timeoutMs;
    };

    explicit ModalAnswer(Deadline deadline)
        : m_before(QApplication::activeModalWidget())
        , m_deadline(deadline.timeoutMs)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    void poll()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == m_before || !dialog->isVisible())
            return;
        if (m_buttonText) {
            QAbstractButton* button = findButton(dialog, *m_buttonText);
            if (!button) {
                if (m_deadline.hasExpired())
                    giveUp(dialog);
                return;
            }
            record(dialog);
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (m_result) {
            auto* modal = qobject_cast<QDialog*>(dialog);
            if (!modal) {
                giveUp(dialog);
                return;
            }
            record(dialog);
            modal->done(*m_result);
        } else {
            record(dialog);
            m_handle(dialog);
        }
    }

    void record(QWidget* dialog)
    {
        m_timer.stop();
        m_answered = true;
        m_title = dialog->windowTitle();
        const auto labels = dialog->findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            if (label->isVisible() && !label->text().isEmpty())
                m_texts.append(label->text());
        }
    }

    void giveUp(QWidget* dialog)
    {
        m_timer.stop();
        m_failed = true;
        if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->reject();
        else
            dialog->close();
    }

    QPointer<QWidget> m_before;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    std::optional<QString> m_buttonText;
    std::optional<int> m_result;
    std::function<void(QWidget*)> m_handle;
    bool m_answered = false;
    bool m_failed = false;
    QString m_title;
    QStringList m_texts;
};
