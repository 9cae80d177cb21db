#pragma once

#include <QDialog>
#include <QString>

class Language;
class QAbstractButton;
class QLabel;
class QProgressBar;

// Progress dialog of long steps on the interface thread. It refuses every
// request to close (title bar, Alt+F4, Escape): only its owner frees it.
// "Cancel" raises the cancelled flag, which the running step polls.
class ProgressDialog : public QDialog {
    Q_OBJECT

public:
    // Centred on `owner`'s window when it is shown.
    ProgressDialog(QWidget* owner, const Language& language);

    void setCaption(const QString& caption);   // the caption band
    void setMaxValue(int maxValue);
    void setProgress(int progress);
    int progress() const;

    // Shows prefix + text, repaints and processes pending events, so the
    // dialog stays painted and its Cancel button works during the step.
    void setText(const QString& prefix, const QString& text);

    bool isCancelled() const { return m_cancelled; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_captionBar = nullptr;
    QLabel* m_captionLabel = nullptr;
    QProgressBar* m_gauge = nullptr;
    QAbstractButton* m_cancelButton = nullptr;
    bool m_cancelled = false;
};
