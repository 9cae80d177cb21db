#pragma once

#include "backend/DiscImageWriter.h"
#include "backend/DiscLayout.h"
#include "backend/DriveInfo.h"
#include "backend/MediumCheck.h"
#include "backend/MediumStatus.h"
#include "backend/Recorder.h"
#include "dialogs/MessageDialog.h"

#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class GradientButton;
class GradientCheckBox;
class Grid;
class Language;
class Page;
class PageControl;
class QLabel;
class QListWidget;
class QProgressBar;
class QStackedWidget;

// vexoburner's one window: a wizard that writes packaged orders onto a disc
// (or into a disc image). Pages: order selection, drive selection, medium
// check, writing. Started with an order folder and id it opens at the drive
// page and "Back" there ends the program; without them it lists the PACKED
// orders of orders.list. The recorder's events arrive on the GUI thread.
class DiscWizard : public QWidget {
    Q_OBJECT

public:
    enum class Step { SelectOrders, Drive, Check, Writing };

    struct Start {
        QString dataDir;           // the user's "Lumora 3" folder; empty when it does not exist
        QStringList arguments;     // order folder and order id; fewer than two count as none
        QStringList drives;        // libburn names given on the command line, listed first
        bool scanDrives = true;    // also list the machine's recorders
    };

    DiscWizard(const Language& language, const Start& start, QWidget* parent = nullptr);
    ~DiscWizard() override;

    Step step() const;
    QString captionText() const;
    // The data of the chosen orders as the medium check counts it (64-bit).
    qint64 totalBytes() const { return m_totalBytes; }
    // Writes the disc image of the chosen orders to `path` (the action of
    // "Save as disc image..." after its file dialog).
    void saveImage(const QString& path);

Q_SIGNALS:
    // The wizard has ended (Finish, exit, or Back on the drive page when
    // started with an order).
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createCaption();
    void createSelectPage();
    void createDrivePage();
    void createCheckPage();
    void createWritingPage();
    Grid* createOrderGrid(const QString& name);
    PageControl* createInfoTabs(const QString& name, QWidget* content, Page** page);
    GradientButton* createButton(const QString& name, QWidget* parent);
    void applyLanguage();
    QString text(const QString& key, const QString& fallback) const;
    QString mediumText(const QString& cdKey, const QString& cdText, const QString& discKey,
                       const QString& discText) const;

    void loadPackedOrders(const QString& dataDir);
    void addCommandLineOrder(const QStringList& arguments);
    void fillDrives(const Start& start);
    void updateMoveButtons();
    void moveOrderRows(Grid* source, Grid* target, bool selectedOnly);
    void showStep(Step step);
    void showDriveStep();
    void buildLayout();
    void driveSelectionChanged();
    void backFromDrives();
    void checkMedium();
    enum class PassEnd { NextPass, Passed, Stopped };
    PassEnd checkPass();
    PassEnd actOn(const MediumCheck::Verdict& verdict);
    int message(const QString& text, MessageDialog::Icon icon, MessageDialog::Buttons buttons);
    void setCheckRow(int row, int lamp, const QString& rowText = {});
    void backFromCheck();
    void burn();
    bool refusedLayout();
    bool eraseFirst();
    void startWriting();
    void showBurnInformation();
    void askImagePath();
    void backFromWriting();
    void stopWriting();
    void finishWriting(const RecorderResult& result);
    void gaugeTick();
    void setStatus(const QString& status);
    void setGauge(qint64 value, qint64 maximum);

    const Language& m_language;
    QLabel* m_caption = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_selectPage = nullptr;
    QWidget* m_drivePage = nullptr;
    QWidget* m_checkPage = nullptr;
    QWidget* m_writingPage = nullptr;
    QWidget* m_bottomMain = nullptr;

    Page* m_ordersTab = nullptr;
    Page* m_selectedTab = nullptr;
    Grid* m_orders = nullptr;
    Grid* m_toDisc = nullptr;
    GradientButton* m_addOne = nullptr;
    GradientButton* m_addAll = nullptr;
    GradientButton* m_delAll = nullptr;
    GradientButton* m_delOne = nullptr;
    GradientButton* m_startWizard = nullptr;
    GradientButton* m_exit = nullptr;

    QListWidget* m_drives = nullptr;
    Page* m_step1Tab = nullptr;
    QLabel* m_step1Info = nullptr;
    GradientButton* m_cancel = nullptr;
    GradientButton* m_next = nullptr;
    GradientButton* m_saveImage = nullptr;

    Grid* m_checkList = nullptr;
    Page* m_step2Tab = nullptr;
    QLabel* m_step2Info = nullptr;
    GradientCheckBox* m_ejectDisc = nullptr;
    GradientCheckBox* m_verify = nullptr;
    GradientButton* m_back = nullptr;
    GradientButton* m_burn = nullptr;

    QLabel* m_statusLine = nullptr;
    QProgressBar* m_gauge = nullptr;
    Page* m_step3Tab = nullptr;
    QLabel* m_burningInfo = nullptr;
    GradientButton* m_finish = nullptr;
    GradientButton* m_stop = nullptr;
    GradientButton* m_backFromWriting = nullptr;
    QTimer m_gaugeTimer;

    Recorder m_recorder;
    DiscImageWriter m_imageWriter;
    QList<DriveInfo> m_driveList;
    DiscLayout m_layout;
    MediumStatus m_medium;
    qint64 m_totalBytes = 0;
    bool m_startedWithOrder = false;
    bool m_eraseFirst = false;
    bool m_eraseRunning = false;
    bool m_writing = false;
    // The running or last write goes into a disc image, not onto a disc.
    bool m_savingImage = false;
};
