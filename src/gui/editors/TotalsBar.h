#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class GradientButton;

// The line under a product editor's grid: its row buttons on the left, the
// total count and price in bold on the right ("Sum: 3 pcs  Price: 900 Ft").
class TotalsBar : public QWidget {
    Q_OBJECT

public:
    explicit TotalsBar(QWidget* parent = nullptr);

    // A new button after the ones added before, named `name` for lookups.
    GradientButton* addButton(const char* name);
    // The captions before the count and before the price.
    void setCaptions(const QString& sum, const QString& price);
    void setTotals(const QString& count, const QString& price);
    QString countText() const;
    QString priceText() const;

private:
    QHBoxLayout* m_row = nullptr;
    int m_buttons = 0;
    QLabel* m_sumLabel = nullptr;
    QLabel* m_countTotal = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLabel* m_priceTotal = nullptr;
};
