#pragma once

#include <QDialog>
#include <QStringList>

class Language;
class QListWidget;

// Tells the customer, after a saved order was loaded, which products or
// pictures were left out and why, one line each, so that nothing of the
// order disappears unnoticed. Interface thread.
class DroppedProductsDialog : public QDialog {
    Q_OBJECT

public:
    DroppedProductsDialog(const QStringList& lines, const Language& language, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list = nullptr;
};
