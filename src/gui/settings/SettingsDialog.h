#pragma once

#include "catalogue/Endpoint.h"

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
class GradientButton;
class GradientCheckBox;
class Grid;
class IniFile;

// The settings dialog of orderdesk: five pages chosen in a list on the left.
// The controls are loaded from the settings store when the dialog is created;
// the store changes only on Apply or OK, which write every setting, save the
// settings file and mirror "MAIN"/"autostart" into the log-on autostart
// entry. The picture basket follows its check boxes and the transparency
// bar at once through the basket signals, even when the dialog is cancelled.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    // `settingsPath`: the lumora.settings file to save; `programPath`: the
    // full path of the program for the autostart entry; `upload`: the "upload"
    // FTP endpoint of the price list, none when the price list has no such
    // record (the connection test then fails).
    SettingsDialog(const Language& language, IniFile& store, const SecretProtector& protector,
        QString settingsPath, QString programPath, std::optional<Endpoint> upload,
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
    GradientCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent);
    GradientCheckBox* radioButton(const char* name, const QString& caption, int tag, QWidget* parent);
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
    IniFile& m_store;
    const SecretProtector& m_protector;
    QString m_settingsPath;
    QString m_programPath;
    std::optional<Endpoint> m_upload;

    Grid* ngSelect = nullptr;
    QLabel* pCaption = nullptr;
    QStackedWidget* m_pages = nullptr;
    GradientButton* bOk = nullptr;
    GradientButton* bCancel = nullptr;
    GradientButton* bApply = nullptr;

    GradientCheckBox* cbAutoStart = nullptr;
    GradientCheckBox* cbAutoUpdate = nullptr;
    GradientCheckBox* cbForceThumbnail = nullptr;

    GradientCheckBox* rbPersonalSave = nullptr;
    GradientCheckBox* rbPersonalNoSave = nullptr;
    GradientCheckBox* cbReadOnStart = nullptr;
    GradientCheckBox* cbNewAddress = nullptr;

    GradientCheckBox* cbPassiveFTP = nullptr;
    GradientButton* bCheckConnection = nullptr;
    GradientCheckBox* cbAttemptFTP = nullptr;
    QSpinBox* seAttempts = nullptr;
    GradientCheckBox* cbUseProxy = nullptr;
    QWidget* gbProxy = nullptr;
    QLineEdit* edt_ftpproxy_server = nullptr;
    QLineEdit* edt_ftpproxy_port = nullptr;
    QLineEdit* edt_ftpproxy_user = nullptr;
    QLineEdit* edt_ftpproxy_pass = nullptr;
    QComboBox* ftp_proxytype = nullptr;

    GradientCheckBox* rbZlibAlways = nullptr;
    GradientCheckBox* rbZLibNever = nullptr;
    GradientCheckBox* rbZlibAuto = nullptr;
    GradientCheckBox* cbSaveOrder = nullptr;
    GradientCheckBox* cbDontOpenNewOrder = nullptr;
    GradientCheckBox* cbAskPath = nullptr;
    GradientCheckBox* cbAskBefore = nullptr;

    GradientCheckBox* cbShowBasket = nullptr;
    GradientCheckBox* cbBasketAlpha = nullptr;
    QSlider* tbBasketAlpha = nullptr;
    GradientCheckBox* cbBasketSnap = nullptr;
};
