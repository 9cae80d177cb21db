#pragma once

#include <QString>
#include <optional>

class Language;
class Order;

// The order form's share of a packaging run that needs no window: its own
// free space test before the run, and the text of a failed run.
class PackagingCheck {
public:
    // Bytes the form's test grants beyond the free bytes of the volume.
    static constexpr qint64 FreeSpaceAllowance = 100000;

    // Refused when the bytes available to the user plus the allowance do
    // not exceed `needed`; passes when the volume cannot be asked.
    static bool enoughSpace(std::optional<qint64> available, qint64 needed);
    // The form's test for the order's pictures on the volume of `folder`.
    static bool enoughSpaceFor(const Order& order, const QString& folder);
    // "Packaging failed!", two line breaks and the reason of the order's
    // lastError (a missing picture with its path; the file and cause of a
    // failure the table does not name).
    static QString failureText(const Order& order, const Language& language);
};
