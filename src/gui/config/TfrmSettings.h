#pragma once

#include "catalogue/TzqUpdate.h"

#include <QDialog>
#include <QString>
#include <optional>

class Language;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QWidget;
class SecretProtector;
class TOxGDPButton;
class TOxGDPCheckBox;
class TOxGrid;
class TOxINI;

// The settings dialog of orderdesk: five pages chosen in a list on the left.
// The controls are loaded from the settings store when the dialog is created;
// the store changes only on Apply or OK, which write every setting, save the
// settings file and mirror "MAIN"/"autostart" into the log-on autostart
// entry. The picture basket follows its check boxes and the transparency
// bar at once through the basket signals, even when the dialog is cancelled.
class TfrmSettings : public QDialog {
    Q_OBJECT

public:
    // `settingsPath`: the lumora.settings file to save; `programPath`: the
    // full path of the program for the autostart entry; `upload`: the "upload"
    // FTP endpoint of the price list, none when the price list has no such
    // record (the connection test then fails).
    TfrmSettings(const Language& language, TOxINI& store, const SecretProtector& protector,
        QString settingsPath, QString programPath, std::optional<TzqUpdate> upload,
        QWidget* parent = nullptr);

    // The basket's blend value (255 opaque) for a transparency in percent.
    static int blendValue(int percent);

    // Writes every setting into the store, saves it and updates the
    // autostart entry. False (after an error message) when the file or the
    // entry could not be written; the values stay in the store.
    bool apply();

Q_SIGNALS:
    void basketShownChanged(bool shown);
    void basketAlphaChanged(bool on);
    void basketBlendChanged(int blendValue);
    // The new "MAIN"/"forcethumbs", on every apply.
    void forceThumbnailsChanged(bool force);

private:
    void buildFrame();
    QWidget* buildDefaultPage();
    QWidget* buildPersonalPage();
    QWidget* buildConnectionPage();
    QWidget* buildOrderPage();
    QWidget* buildBasketPage();
    TOxGDPCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent);
    TOxGDPCheckBox* radioButton(const char* name, const QString& caption, int tag, QWidget* parent);
    QGroupBox* groupBox(const char* name, const QString& title);
    QLabel* label(const char* name, const QString& caption, QWidget* parent);
    QLineEdit* lineEdit(const char* name, QWidget* parent);
    QString text(const char* key, const char* defaultText) const;
    QString buttonText(const char* key, const char* defaultText) const;

    void selectPage(int row);
    void load();
    void updateEnabled();
    // False when the proxy password could not be protected (the stored one
    // is then kept).
    bool writeSettings();
    void checkConnection();
    void showError(const QString& reason);

    const Language& m_language;
    TOxINI& m_store;
    const SecretProtector& m_protector;
    QString m_settingsPath;
    QString m_programPath;
    std::optional<TzqUpdate> m_upload;

    TOxGrid* ngSelect = nullptr;
    QLabel* pCaption = nullptr;
    QStackedWidget* m_pages = nullptr;
    TOxGDPButton* bOk = nullptr;
    TOxGDPButton* bCancel = nullptr;
    TOxGDPButton* bApply = nullptr;

    TOxGDPCheckBox* cbAutoStart = nullptr;
    TOxGDPCheckBox* cbAutoUpdate = nullptr;
    TOxGDPCheckBox* cbForceThumbnail = nullptr;

    TOxGDPCheckBox* rbPersonalSave = nullptr;
    TOxGDPCheckBox* rbPersonalNoSave = nullptr;
    TOxGDPCheckBox* cbReadOnStart = nullptr;
    TOxGDPCheckBox* cbNewAddress = nullptr;

    TOxGDPCheckBox* cbPassiveFTP = nullptr;
    TOxGDPButton* bCheckConnection = nullptr;
    TOxGDPCheckBox* cbAttemptFTP = nullptr;
    QSpinBox* seAttempts = nullptr;
    TOxGDPCheckBox* cbUseProxy = nullptr;
    QWidget* gbProxy = nullptr;
    QLineEdit* edt_ftpproxy_server = nullptr;
    QLineEdit* edt_ftpproxy_port = nullptr;
    QLineEdit* edt_ftpproxy_user = nullptr;
    QLineEdit* edt_ftpproxy_pass = nullptr;
    QComboBox* ftp_proxytype = nullptr;

    TOxGDPCheckBox* rbZlibAlways = nullptr;
    TOxGDPCheckBox* rbZLibNever = nullptr;
    TOxGDPCheckBox* rbZlibAuto = nullptr;
    TOxGDPCheckBox* cbSaveOrder = nullptr;
    TOxGDPCheckBox* cbDontOpenNewOrder = nullptr;
    TOxGDPCheckBox* cbAskPath = nullptr;
    TOxGDPCheckBox* cbAskBefore = nullptr;

    TOxGDPCheckBox* cbShowBasket = nullptr;
    TOxGDPCheckBox* cbBasketAlpha = nullptr;
    QSlider* tbBasketAlpha = nullptr;
    TOxGDPCheckBox* cbBasketSnap = nullptr;
};
