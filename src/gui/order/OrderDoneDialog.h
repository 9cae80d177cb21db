#pragma once

#include "platform/BurnerLauncher.h"

#include <QDialog>
#include <QString>
#include <functional>

class GradientButton;
class GradientCheckBox;
class IniFile;
class Language;

// Shown after a successful packaging run: the new order id and folder, and
// the next step. Accepted means "start the upload now"; rejected means no
// upload (also after a successful copy). Closing writes "ORDER" /
// "neworder" from its "do not open new order" box.
class OrderDoneDialog : public QDialog {
    Q_OBJECT

public:
    // `burner` starts the disc writer for the program folder.
    OrderDoneDialog(const QString& orderId, const QString& folder, const Language& language, IniFile& settings,
                    const BurnerLauncher& burner, QWidget* parent = nullptr);

    // The folder chooser of the copy; QFileDialog unless replaced.
    std::function<QString(const QString& title)> chooseFolder;
    GradientButton* uploadButton() const { return m_upload; }
    GradientButton* discButton() const { return m_disc; }
    GradientButton* copyButton() const { return m_copy; }
    GradientButton* closeButton() const { return m_close; }

    void done(int result) override;

public Q_SLOTS:
    // Runs the disc writer with the order folder and id and waits until it
    // ends; the dialog stays open.
    void writeToDisc();
    // Copies the order folder into a chosen folder; closes (no upload) after
    // a successful copy, stays open after a failed one.
    void copyOrder();

private:
    QString text(const char* section, const char* key, const char* defaultText) const;
    GradientButton* addButton(const char* name, const QString& caption);

    QString m_orderId;
    QString m_folder;
    const Language& m_language;
    IniFile& m_settings;
    BurnerLauncher m_burner;
    GradientButton* m_upload = nullptr;
    GradientButton* m_disc = nullptr;
    GradientButton* m_copy = nullptr;
    GradientButton* m_close = nullptr;
    GradientCheckBox* m_newOrder = nullptr;
};
