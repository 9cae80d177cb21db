/*
 * Checks and makes coupon codes and credit account codes. runCodeCommand picks a handler by the
 * first word; a handler first takes its options and operands out of the words and stops with exit
 * code 2 when they do not fit. A check prints one JSON object for good and bad codes alike and
 * gives the verdict again as exit code 0 or 1. Making a code fills in the values from the options,
 * lets makeCoupon or makeCreditAccount build the text and prints that text alone, with an empty
 * text meaning failure.
 */
#include "LabArguments.h"
#include "LabCommands.h"
#include "LabHelp.h"
#include "LabOutput.h"

#include "codes/CreditAccount.h"
#include "codes/CouponCode.h"

#include <QDate>
#include <QJsonObject>

namespace {

// Day 0 of the day count kept in CouponCode::expiry. Counted from here, 1900-01-01 is day 2 and
// 2024-01-01 is day 45292.
const QDate SerialEpoch(1899, 12, 30);

// Two results accept a code, 0 and 10. The exit code of both checks follows from this, so a new
// accepting result has to be added here as well as in resultWord.
bool isValid(int result)
{
    return result == 0 || result == 10;
}

// The result number of a code check as a word.
QString resultWord(int result)
{
    switch (result) {
    case 0:
        return QStringLiteral("valid");
    case 10:
        return QStringLiteral("valid_with_prefix");
    case 1:
        return QStringLiteral("wrong_length");
    case 2:
        return QStringLiteral("wrong_length_without_dashes");
    case 3:
        return QStringLiteral("check_symbol_mismatch");
    case 4:
        return QStringLiteral("missing_r_prefix");
    default:
        return QStringLiteral("unknown");
    }
}

int printCouponCheck(const QString& text)
{
    CouponCode coupon;
    const int result = checkCoupon(coupon, text);
    // The number is printed beside the word, so that results which all read "unknown" can still be
    // told apart.
    QJsonObject json { { QStringLiteral("kind"), QStringLiteral("coupon") },
                       { QStringLiteral("result"), result },
                       { QStringLiteral("result_word"), resultWord(result) } };
    // The decoded fields go in for result 0 alone; with any other result the object ends after
    // result_word, and a reader must not expect the fields.
    if (result == 0) {
        json.insert(QStringLiteral("value"), coupon.value);
        json.insert(QStringLiteral("percent"), coupon.percent);
        json.insert(QStringLiteral("expiry"), couponLastDay(coupon).toString(Qt::ISODate));
        json.insert(QStringLiteral("use_limited"), coupon.useLimited);
        json.insert(QStringLiteral("use_number"), coupon.useNumber);
        json.insert(QStringLiteral("first_flag"), coupon.firstFlag);
    }
    LabOutput::printJson(json);
    return isValid(result) ? 0 : 1;
}

int checkCredit(const QString& text)
{
    CreditAccount credit;
    const int result = checkCreditAccount(credit, text);
    QJsonObject json { { QStringLiteral("kind"), QStringLiteral("credit") },
                       { QStringLiteral("result"), result },
                       { QStringLiteral("result_word"), resultWord(result) } };
    // Both accepting results, with or without the prefix, bring the account number.
    if (isValid(result))
        json.insert(QStringLiteral("account"), credit.account);
    LabOutput::printJson(json);
    return isValid(result) ? 0 : 1;
}

int check(const QStringList& words)
{
    LabArguments args(QStringLiteral("code check"), words);
    QString kind = args.option(QStringLiteral("--kind"));
    const QStringList operands = args.operands({ QStringLiteral("TEXT") });
    if (!args.ok())
        return args.usageError();
    // There is exactly one operand here: operands() notes a problem for any other count, and ok()
    // has then already ended the command.
    const QString text = operands.first();
    // Without --kind the length decides: 11 or 13 characters are checked as a credit code, any
    // other length as a coupon, so a text of 12 characters goes to the coupon check. A --kind that
    // was given wins over the length.
    if (kind.isEmpty())
        kind = text.size() == 11 || text.size() == 13 ? QStringLiteral("credit") : QStringLiteral("coupon");
    if (kind == QLatin1String("coupon"))
        return printCouponCheck(text);
    if (kind == QLatin1String("credit"))
        return checkCredit(text);
    return LabOutput::fail(QStringLiteral("lumora-lab code check: --kind is coupon or credit, not \"%1\"").arg(kind), 2);
}

// Reads in the C locale whatever the user's language: "12.5" is a number, "12,5" is not. On
// failure `number` is set to 0, so the return value has to be tested.
bool readNumber(const QString& text, double& number)
{
    bool ok = false;
    number = text.toDouble(&ok);
    return ok;
}

int printNewCoupon(const QStringList& words)
{
    LabArguments args(QStringLiteral("code coupon"), words);
    const QString percent = args.option(QStringLiteral("--percent"));
    const QString amount = args.option(QStringLiteral("--amount"));
    const QString expiry = args.option(QStringLiteral("--expiry"));
    const QString uses = args.option(QStringLiteral("--uses"));
    args.operands({});
    if (!args.ok())
        return args.usageError();
    // The two sides are equal when both options are absent and also when both are given, so one
    // comparison refuses both cases. The same test follows for --expiry and --uses.
    if (percent.isEmpty() == amount.isEmpty())
        return LabOutput::fail(QStringLiteral("lumora-lab code coupon: give either --percent P or --amount A"), 2);
    if (expiry.isEmpty() == uses.isEmpty())
        return LabOutput::fail(QStringLiteral("lumora-lab code coupon: give either --expiry YYYY-MM-DD or --uses N"), 2);

    // From here on exactly one option of each pair is set, so testing one of them is enough to
    // know which one to read.
    CouponCode coupon;
    coupon.percent = !percent.isEmpty();
    if (!readNumber(coupon.percent ? percent : amount, coupon.value))
        return LabOutput::fail(QStringLiteral("not a number: ") + (coupon.percent ? percent : amount));
    coupon.useLimited = !uses.isEmpty();
    if (coupon.useLimited) {
        bool ok = false;
        coupon.useNumber = uses.toInt(&ok);
        if (!ok)
            return LabOutput::fail(QStringLiteral("not a whole number: ") + uses);
    } else {
        // Rejects a wrong format as well as a day the calendar lacks, such as 2024-02-30.
        const QDate date = QDate::fromString(expiry, Qt::ISODate);
        if (!date.isValid())
            return LabOutput::fail(QStringLiteral("not a date (YYYY-MM-DD): ") + expiry);
        coupon.expiry = static_cast<double>(SerialEpoch.daysTo(date));
        // Nobody could use it: the client refuses a coupon after its last day.
        if (!couponValidOn(coupon, QDate::currentDate()))
            return LabOutput::fail(QStringLiteral("the expiry %1 is already past").arg(expiry));
    }

    QString error;
    // An empty code is the sign of failure; the reason is then in `error`.
    const QString code = makeCoupon(coupon, &error);
    if (code.isEmpty())
        return LabOutput::fail(error);
    LabOutput::printLine(code);
    return 0;
}

int makeCredit(const QStringList& words)
{
    LabArguments args(QStringLiteral("code credit"), words);
    // The flag and the option must be taken out before operands({}), which reports every word
    // still left as a problem.
    const bool prefix = args.flag(QStringLiteral("--r"));
    const QString accountText = args.requiredOption(QStringLiteral("--account"), QStringLiteral("N"));
    args.operands({});
    if (!args.ok())
        return args.usageError();
    bool ok = false;
    // Text that is no integer and a number too large for int both fail here; the range of account
    // numbers is left to makeCreditAccount.
    const int account = accountText.toInt(&ok);
    if (!ok)
        return LabOutput::fail(QStringLiteral("not a whole number: ") + accountText);
    const QString code = makeCreditAccount(account, prefix);
    if (code.isEmpty())
        return LabOutput::fail(QStringLiteral("the account number must lie in 0..1023"));
    LabOutput::printLine(code);
    return 0;
}

}

int runCodeCommand(const QStringList& args)
{
    // value(0) gives an empty string when no word follows "code", which then ends in
    // unknownCommand instead of an access out of range.
    const QString verb = args.value(0);
    const QStringList rest = args.mid(1);
    if (verb == QLatin1String("check"))
        return check(rest);
    if (verb == QLatin1String("coupon"))
        return printNewCoupon(rest);
    if (verb == QLatin1String("credit"))
        return makeCredit(rest);
    return LabHelp::unknownCommand(QStringLiteral("code"), verb);
}
