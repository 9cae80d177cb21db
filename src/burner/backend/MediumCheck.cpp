/*
 * Turns the state of a medium and the size of the data into one action, without side effects, by
 * testing the cases in a fixed order.
 */
#include "backend/MediumCheck.h"

MediumCheck::Verdict MediumCheck::judge(const MediumStatus& status, qint64 totalBytes)
{
    Verdict verdict;
    if (!status.present) {
        verdict.action = Action::NoMedium;
        verdict.ejectFirst = true;
        return verdict;
    }
    const qint64 freeBytes = status.freeBytes();
    const qint64 capacity = status.capacityBytes();
    if (capacity <= 0) {
        verdict.action = Action::Unsupported;
        return verdict;
    }
    if (status.blank) {
        // An exact fit passes. A blank medium gets no capacity warning, as TooSmall already says
        // the same.
        const bool fits = totalBytes <= freeBytes;
        verdict.action = fits ? Action::Pass : Action::TooSmall;
        verdict.ejectFirst = !fits;
        return verdict;
    }
    // The warning only accompanies the action chosen below and does not replace it.
    verdict.capacityWarning = totalBytes > capacity;
    if (status.writable) {
        if (totalBytes <= freeBytes) {
            verdict.action = status.rewritable ? Action::AskErase : Action::Pass;
        } else if (status.rewritable) {
            verdict.action = Action::EraseForSpace;
        } else {
            verdict.action = Action::TooSmall;
            verdict.ejectFirst = true;
        }
        return verdict;
    }
    verdict.action = status.rewritable ? Action::EraseFull : Action::Closed;
    return verdict;
}
