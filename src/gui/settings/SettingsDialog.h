#pragma once

#include "catalogue/Endpoint.h"
#include "config/SecretProtector.h"
#include "transfer/FtpFailure.h"

#include <QDialog>
#include <QString>
#include <functional>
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

    // Asks for the PEM file of the lab's certificate authorities, given the
    // dialog's title and the current path; empty when none was chosen. A
    // file dialog unless replaced.
    std::function<QString(const QString& title, const QString& current)> chooseCaFile;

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
    void browseCaFile();
    void load();
    void updateEnabled();
    // False when the proxy password could not be protected (the stored one
    // is then kept).
    bool writeSettings();
    void checkConnection();
    // "Connection is OK!", or "Connection is failed!" with the address and
    // the reason on a second line.
    QString connectionMessage(const FtpFailure& failure) const;
    void showError(const QString& reason);

    const Language& m_language;
    IniFile& m_store;
    // A copy: callers pass a temporary.
    const SecretProtector m_protector;
    QString m_settingsPath;
    QString m_programPath;
    std::optional<Endpoint> m_upload;

    Grid* m_selectionGrid = nullptr;
    QLabel* m_captionBar = nullptr;
    QStackedWidget* m_pages = nullptr;
    GradientButton* m_okButton = nullptr;
    GradientButton* m_cancelButton = nullptr;
    GradientButton* m_applyButton = nullptr;

    GradientCheckBox* m_autoStartCheck = nullptr;
    GradientCheckBox* m_autoUpdateCheck = nullptr;
    GradientCheckBox* m_forceThumbnailCheck = nullptr;

    GradientCheckBox* m_personalSaveRadio = nullptr;
    GradientCheckBox* m_personalNoSaveRadio = nullptr;
    GradientCheckBox* m_readOnStartCheck = nullptr;
    GradientCheckBox* m_newAddressCheck = nullptr;

    GradientCheckBox* m_passiveFtpCheck = nullptr;
    GradientButton* m_checkConnectionButton = nullptr;
    GradientCheckBox* m_requireTlsCheck = nullptr;
    QLineEdit* m_caFileEdit = nullptr;
    GradientButton* m_caFileButton = nullptr;
    GradientCheckBox* m_attemptFtpCheck = nullptr;
    QSpinBox* m_attemptsSpin = nullptr;
    GradientCheckBox* m_useProxyCheck = nullptr;
    QWidget* m_proxyGroup = nullptr;
    QLineEdit* m_proxyServerEdit = nullptr;
    QLineEdit* m_proxyPortEdit = nullptr;
    QLineEdit* m_proxyUserEdit = nullptr;
    QLineEdit* m_proxyPasswordEdit = nullptr;
    QComboBox* m_proxyTypeCombo = nullptr;

    GradientCheckBox* m_zlibAlwaysRadio = nullptr;
    GradientCheckBox* m_zlibNeverRadio = nullptr;
    GradientCheckBox* m_zlibAutoRadio = nullptr;
    GradientCheckBox* m_saveOrderCheck = nullptr;
    GradientCheckBox* m_dontOpenNewOrderCheck = nullptr;
    GradientCheckBox* m_askPathCheck = nullptr;
    GradientCheckBox* m_askBeforeCheck = nullptr;

    GradientCheckBox* m_showBasketCheck = nullptr;
    GradientCheckBox* m_basketAlphaCheck = nullptr;
    QSlider* m_basketAlphaSlider = nullptr;
    GradientCheckBox* m_basketSnapCheck = nullptr;
};
