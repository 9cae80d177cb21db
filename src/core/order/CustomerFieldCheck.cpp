/*
 * Decides whether a typed customer value can be stored, and supplies the warning texts for a
 * refusal. check runs the tests common to all fields first, characters and then size, and only
 * then the rule of the single field. The size limits follow the record widths of customer.data, so
 * capacity has to change together with that format.
 */
#include "order/CustomerFieldCheck.h"

#include "codes/CouponCode.h"
#include "codes/CreditAccount.h"
#include "config/Language.h"
#include "io/Cp1250.h"
#include "order/CustomerDataFile.h"
#include "order/OrderStatusList.h"

namespace {

using Field = CustomerFieldCheck::Field;
using Message = CustomerFieldCheck::Message;

constexpr Message tooLong { "errors", "024", "Too long! At most %d characters." };
constexpr Message invalidEmail { "errors", "004", "Invalid e-mail" };
constexpr Message blankInEmail { "errors", "005", "Invalid e-mail! Use ; for separate!" };
constexpr Message invalidPhone { "errors", "006", "Invalid phone number" };
constexpr Message foreignCharacter { "errors", "030",
                                     "The character \"%c\" cannot be sent to the lab. Please write it another way!" };
// The address records hold the zip code in a 4-byte field.
constexpr int zipCapacity = 4;
constexpr int addressTextCapacity = 255;
constexpr int minimumPhoneLength = 7;
constexpr int creditPrefixResult = 10;

CustomerFieldCheck::Result refused(QList<Message> warnings = {})
{
    return { false, std::move(warnings), {} };
}

CustomerFieldCheck::Result checkEmail(const QString& value)
{
    QList<Message> warnings;
    if (!CustomerFieldCheck::emailShapeValid(value))
        warnings.append(invalidEmail);
    if (CustomerFieldCheck::hasBlank(value))
        warnings.append(blankInEmail);
    return { warnings.isEmpty(), warnings, {} };
}

// Two results count as accepted, 0 and 10; any other refuses the value.
bool creditAccepted(const QString& value)
{
    CreditAccount credit;
    const int result = checkCreditAccount(credit, value);
    return result == 0 || result == creditPrefixResult;
}

bool couponAccepted(const QString& value, const QDateTime& now)
{
    CouponCode coupon;
    // The coupon is tested for use at `now` only after checkCoupon has returned 0 for it.
    return checkCoupon(coupon, value) == 0 && OrderStatusList::couponUsable(coupon, now);
}

}

CustomerFieldCheck::Result CustomerFieldCheck::check(Field field, const QString& value, const QDateTime& now)
{
    // This comes before the size test, so a value that is both foreign and too long gets only the
    // warning about the character.
    const QString foreign = Cp1250::firstForeignCharacter(value);
    if (!foreign.isEmpty())
        return { false, { foreignCharacter }, foreign };
    if (!fits(field, value))
        return refused({ tooLong });
    switch (field) {
    case Field::Email:
        return checkEmail(value);
    case Field::Phone:
        if (value.size() < minimumPhoneLength)
            return refused({ invalidPhone });
        return {};
    case Field::CreditId:
        return value.isEmpty() || creditAccepted(value) ? Result {} : refused();
    case Field::CouponCode:
        return value.isEmpty() || couponAccepted(value, now) ? Result {} : refused();
    default:
        return {};
    }
}

int CustomerFieldCheck::capacity(Field field)
{
    switch (field) {
    case Field::ZipCode:
        return zipCapacity;
    case Field::Name:
    case Field::City:
    case Field::Street:
        return addressTextCapacity;
    default:
        return static_cast<int>(CustomerDataFile::MaxRawText);
    }
}

// Counts encoded bytes and includes the limit: a zip code of 4 bytes fits, one of 5 does not.
bool CustomerFieldCheck::fits(Field field, const QString& value)
{
    return Cp1250::encode(value).size() <= capacity(field);
}

QString CustomerFieldCheck::text(const Message& message, Field field, const Language& language,
                                 const QString& foreignCharacter)
{
    QString result = language.text(QString::fromLatin1(message.section), QString::fromLatin1(message.key),
                                   QString::fromLatin1(message.defaultText));
    // The message is recognised by its section and key, not by its address, so a copy works too.
    // For ZipCode the default text becomes "Too long! At most 4 characters."
    if (qstrcmp(message.key, tooLong.key) == 0 && qstrcmp(message.section, tooLong.section) == 0)
        result.replace(QStringLiteral("%d"), QString::number(capacity(field)));
    if (!foreignCharacter.isEmpty())
        result.replace(QStringLiteral("%c"), foreignCharacter);
    return result;
}

bool CustomerFieldCheck::emailShapeValid(const QString& value)
{
    const qsizetype firstDot = value.indexOf(QLatin1Char('.'));
    return value.contains(QLatin1Char('@')) && firstDot >= 0 && value.size() > 5
        && firstDot + 1 <= value.size() - 2;
}

bool CustomerFieldCheck::hasBlank(const QString& value)
{
    return value.contains(QLatin1Char(' '));
}
