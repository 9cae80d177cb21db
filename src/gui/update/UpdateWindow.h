#pragma once

#include "transfer/UpdateCheck.h"

#include <QDialog>
#include <functional>

class Language;
class QFrame;
class QLabel;
class QProgressBar;
class GradientButton;
class Grid;
class IniFile;
class PriceList;

// The update window: lists what the lab's servers offer that differs from
// the installed price list, help file and designs, downloads the checked
// rows and installs them. The work is UpdateCheck's; the window shows its
// rows and keeps itself painted while the FTP client waits (it runs on the
// GUI thread and processes pending events on every activity step).
class UpdateWindow : public QDialog {
    Q_OBJECT

public:
    UpdateWindow(const QString& appDir, const PriceList& priceList, const IniFile& settings,
        const Language& language, QWidget* parent = nullptr);

    UpdateCheck& check() { return m_check; }
    // Set by the start-up check: the window closes itself after a download.
    bool automaticMode() const { return m_automaticMode; }

    // Sets a non-empty order aside (or keeps it when the person cancels);
    // returns whether the order is empty now. The update runs only then.
    std::function<bool()> onNewOrder;

    // The start-up check: automatic mode, the check, and the window shown
    // modally only when something is new. Returns whether it was shown.
    bool runAutomaticCheck();

    void checkForUpdates();
    void downloadUpdates();

    Grid* grid() const { return m_stateGrid; }
    GradientButton* updateButton() const { return m_updateButton; }
    GradientButton* searchButton() const { return m_searchButton; }
    GradientButton* closeButton() const { return m_closeButton; }
    QFrame* activityPanel() const { return m_downloadPanel; }
    // Why the last check could not reach a server, or which file failed the
    // last update and why; hidden when nothing failed.
    QLabel* problemLabel() const { return m_problemLabel; }
    QProgressBar* activityGauge() const { return m_downloadProgress; }

Q_SIGNALS:
    // New catalogue files are installed: the main window reloads them.
    void catalogueReloadRequested();
    // A download run that emptied the order has ended, installed or failed.
    void updateEnded();

private:
    void buildGrid();
    void buildButtons();
    void buildActivityPanel();
    void applyLanguage();
    void search();
    void activityStep();
    void showRows();
    void showFailures();
    // Below a shortened grid; hidden when there are none.
    void showProblems(const QStringList& reasons);
    void showProgress(int row);
    // bUpdate is enabled exactly when at least one row is checked.
    void refreshUpdateButton();
    void takeCheckedRows();
    QString text(const QString& key, const QString& defaultText) const;

    const Language& m_language;
    QString m_appDir;
    UpdateCheck m_check;
    bool m_automaticMode = false;

    Grid* m_stateGrid = nullptr;
    GradientButton* m_updateButton = nullptr;
    GradientButton* m_searchButton = nullptr;
    GradientButton* m_closeButton = nullptr;
    QFrame* m_downloadPanel = nullptr;
    QLabel* m_downloadLabel = nullptr;
    QLabel* m_problemLabel = nullptr;
    QProgressBar* m_downloadProgress = nullptr;
};
