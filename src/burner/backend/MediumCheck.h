#pragma once

#include "backend/MediumStatus.h"

// One pass of the wizard's medium check: what the inserted medium means for
// `totalBytes` of order data. The first matching case decides:
//
//   no medium                                     -> NoMedium (eject, insert message)
//   capacity <= 0                                 -> Unsupported
//   blank, total <= free                          -> Pass
//   blank, total > free                           -> TooSmall (eject first)
//   not blank, total > capacity                   -> capacity warning first, then:
//   writable, total <= free, rewritable           -> AskErase (Yes / No / Cancel)
//   writable, total <= free, not rewritable       -> Pass
//   writable, total > free, rewritable            -> EraseForSpace
//   writable, total > free, not rewritable        -> TooSmall (eject first)
//   not writable, rewritable                      -> EraseFull
//   not writable, not rewritable (closed disc)    -> Closed: a message, then the check stops
class MediumCheck {
public:
    enum class Action {
        NoMedium,
        Unsupported,
        Pass,
        TooSmall,
        AskErase,
        EraseForSpace,
        EraseFull,
        Closed,
    };

    struct Verdict {
        Action action = Action::NoMedium;
        // Show the capacity warning (data larger than the whole medium)
        // before the action; its Cancel stops the check.
        bool capacityWarning = false;
        // Open the tray before the message.
        bool ejectFirst = false;
    };

    static Verdict judge(const MediumStatus& status, qint64 totalBytes);
};
