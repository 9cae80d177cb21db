#pragma once

#include <QtGlobal>

// A shipping fee table (tag 10): three brackets of limit and fee.
class FeeTable {
public:
    qint32 id = 0;
    double firstLimit = 0;
    double firstFee = 0;
    double secondLimit = 0;
    double secondFee = 0;
    double thirdLimit = 0;
    double thirdFee = 0;

    // The fee for an order total: first bracket when total <= first limit,
    // else second when <= second limit, else third when >= third limit,
    // else -1.
    double feeFor(double total) const;
};
