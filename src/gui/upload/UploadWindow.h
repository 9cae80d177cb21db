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
    void RefreshUploadWindow();

protected:
    // Refused while the queue works; otherwise the uploaded orders leave it.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ApplyLanguage();
    void ShowRequested(bool bringToFront);
    void CloseClicked();
    void ClearClicked();

    UploadQueue& m_queue;
    const Language& m_language;
    PowerOff::Function m_powerOff;
    // Set once the computer was asked to switch off for the present
    // completion, so further refreshes do not ask again.
    bool m_powerOffAsked = false;

    Grid* ngState = nullptr;
    GradientButton* bClear = nullptr;
    GradientButton* bReStart = nullptr;
    GradientButton* bCancel = nullptr;
    GradientButton* bClose = nullptr;
    GradientCheckBox* cbShutdown = nullptr;
};
