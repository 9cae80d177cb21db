#pragma once

#include "platform/PowerOff.h"

#include <QWidget>

class Language;
class GradientButton;
class GradientCheckBox;
class Grid;
class UploadQueue;

// The upload window: one row per queued order with its id and progress,
// the time to the end in the footer, a summary in the caption, and the
// buttons to stop, restart, clear or close. It may switch the computer off
// once every order is uploaded. A top-level window of its own, hidden until
// the queue asks for it; everything runs on the interface thread.
class UploadWindow : public QWidget {
    Q_OBJECT
public:
    // `powerOff` is what "shutdown after upload" calls.
    UploadWindow(UploadQueue& queue, const Language& language, PowerOff::Function powerOff,
               QWidget* parent = nullptr);
    // Clears the queue.
    ~UploadWindow() override;

    // Rebuilds the rows, the footer and the caption from the queue, shows
    // the buttons that apply and, when the last order is uploaded and
    // cbShutdown is checked, switches the computer off.
    void refreshUploadWindow();

protected:
    // Refused while the queue works; otherwise the uploaded orders leave it.
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void applyLanguage();
    void showRequested(bool bringToFront);
    void closeClicked();
    void clearClicked();

    UploadQueue& m_queue;
    const Language& m_language;
    PowerOff::Function m_powerOff;
    // Set once the computer was asked to switch off for the present
    // completion, so further refreshes do not ask again.
    bool m_powerOffAsked = false;

    Grid* m_stateGrid = nullptr;
    GradientButton* m_clearButton = nullptr;
    GradientButton* m_restartButton = nullptr;
    GradientButton* m_cancelButton = nullptr;
    GradientButton* m_closeButton = nullptr;
    GradientCheckBox* m_shutdownCheck = nullptr;
};
