#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class Language;

// The checks a customer value passes before the order form stores it.
// A value is refused when it holds a character that windows-1250 cannot
// hold, when it does not fit its record of customer.data (windows-1250
// bytes), and for e-mail, phone, credit id and coupon by the
// rules of each field. Refusals come with the warnings to show, in order;
// credit id and coupon are refused silently.
class CustomerFieldCheck {
public:
    // The rows of the personal grid, in grid order; the address fields also
    // stand for the rows of the delivery and invoice grids.
    enum class Field { Name, Email, Phone, ZipCode, City, Street, CreditId, CouponCode };

    struct Message {
        const char* section;
        const char* key;
        const char* defaultText;
    };

    struct Result {
        bool accepted = true;
        QList<Message> warnings;
        // The character that windows-1250 cannot hold, when that refused it.
        QString foreignCharacter;
    };

    // `now`: local date and time a date-limited coupon is compared with.
    static Result check(Field field, const QString& value, const QDateTime& now);
    // The most windows-1250 bytes the field's record holds.
    static int capacity(Field field);
    static bool fits(Field field, const QString& value);
    // The message's text; a too-long warning names the field's capacity, a
    // foreign-character warning the character.
    static QString text(const Message& message, Field field, const Language& language,
                        const QString& foreignCharacter = {});

    // At least one "@" and one ".", more than five characters, the first "."
    // no later than two characters before the end. No blank check.
    static bool emailShapeValid(const QString& value);
    static bool hasBlank(const QString& value);
};
