/*
 * Picks a shipping fee by testing an order total against three limits in turn.
 */
#include "catalogue/FeeTable.h"

double FeeTable::feeFor(double total) const
{
    if (total <= firstLimit)
        return firstFee;
    if (total <= secondLimit)
        return secondFee;
    if (total >= thirdLimit)
        return thirdFee;
    return -1;
}
