#pragma once

#include "platform/PowerOff.h"

#include <QWidget>

class Language;
class TOxGDPButton;
class TOxGDPCheckBox;
class TOxGrid;
class TVexoFTPList;

// The upload window: one row per queued order with its id and progress,
// the time to the end in the footer, a summary in the caption, and the
// buttons to stop, restart, clear or close. It may switch the computer off
// once every order is uploaded. A top-level window of its own, hidden until
// the queue asks for it; everything runs on the interface thread.
class TfrmUpload : public QWidget {
    Q_OBJECT
public:
    // `powerOff` is what "shutdown after upload" calls.
    TfrmUpload(TVexoFTPList& queue, const Language& language, PowerOff::Function powerOff,
               QWidget* parent = nullptr);
    // Clears the queue.
    ~TfrmUpload() override;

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

    TVexoFTPList& m_queue;
    const Language& m_language;
    PowerOff::Function m_powerOff;
    // Set once the computer was asked to switch off for the present
    // completion, so further refreshes do not ask again.
    bool m_powerOffAsked = false;

    TOxGrid* ngState = nullptr;
    TOxGDPButton* bClear = nullptr;
    TOxGDPButton* bReStart = nullptr;
    TOxGDPButton* bCancel = nullptr;
    TOxGDPButton* bClose = nullptr;
    TOxGDPCheckBox* cbShutdown = nullptr;
};
