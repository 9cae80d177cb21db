#pragma once

#include <QDialog>

class GradientCheckBox;
class Grid;
class IniFile;
class Language;
class Order;

// The order summary shown before packaging: the basket with its totals and
// the hints of the order, led by what its preflight found. Accepted ("Continue ordering") goes on with the
// packaging run; rejected ("Back to products") ends it. Closing writes
// "ORDER" / "askbefore" from its "do not show again" box.
class OrderSummaryDialog : public QDialog {
    Q_OBJECT

public:
    OrderSummaryDialog(const Order& order, const Language& language, IniFile& settings, QWidget* parent = nullptr);

    Grid* basketGrid() const { return m_basketGrid; }
    Grid* statusGrid() const { return m_statusGrid; }
    GradientCheckBox* askBeforeBox() const { return m_askBefore; }

    void done(int result) override;

private:
    QString text(const char* section, const char* key, const char* defaultText) const;
    void fillBasket(const Order& order);
    void fillStatus(const Order& order);

    const Language& m_language;
    IniFile& m_settings;
    Grid* m_basketGrid = nullptr;
    Grid* m_statusGrid = nullptr;
    GradientCheckBox* m_askBefore = nullptr;
};
