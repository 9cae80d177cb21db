#include "LabCommands.h"
#include "LabOutput.h"

#include "codes/CreditAccount.h"
#include "codes/CouponCode.h"

#include <QDate>
#include <QJsonObject>

#include <cmath>
#include <cstdio>

namespace {

const QString Synopsis = QStringLiteral(
    "code check TEXT [--kind coupon|credit] | "
    "code coupon (--percent P | --amount A) (--expiry YYYY-MM-DD | --uses N) | "
    "code credit --account N [--r]");

const QDate SerialEpoch(1899, 12, 30);

void printLine(const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

bool isValid(int result)
{
    return result == 0 || result == 10;
}

int printCouponCheck(const QString& text)
{
    CouponCode coupon;
    const int result = checkCoupon(coupon, text);
    QJsonObject json { { QStringLiteral("kind"), QStringLiteral("coupon") },
                       { QStringLiteral("result"), result } };
    if (result == 0) {
        json.insert(QStringLiteral("value"), coupon.value);
        json.insert(QStringLiteral("percent"), coupon.percent);
        json.insert(QStringLiteral("expiry"),
                    SerialEpoch.addDays(static_cast<qint64>(std::floor(coupon.expiry))).toString(Qt::ISODate));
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
                       { QStringLiteral("result"), result } };
    if (isValid(result))
        json.insert(QStringLiteral("account"), credit.account);
    LabOutput::printJson(json);
    return isValid(result) ? 0 : 1;
}

int check(QStringList args)
{
    QString kind = LabOutput::takeOption(args, QStringLiteral("--kind"));
    if (args.size() != 1)
        return LabOutput::usage(Synopsis);
    const QString text = args.first();
    if (kind.isEmpty())
        kind = text.size() == 11 || text.size() == 13 ? QStringLiteral("credit") : QStringLiteral("coupon");
    if (kind == QLatin1String("coupon"))
        return printCouponCheck(text);
    if (kind == QLatin1String("credit"))
        return checkCredit(text);
    return LabOutput::usage(Synopsis);
}

bool readNumber(const QString& text, double& number)
{
    bool ok = false;
    number = text.toDouble(&ok);
    return ok;
}

int printNewCoupon(QStringList args)
{
    const QString percent = LabOutput::takeOption(args, QStringLiteral("--percent"));
    const QString amount = LabOutput::takeOption(args, QStringLiteral("--amount"));
    const QString expiry = LabOutput::takeOption(args, QStringLiteral("--expiry"));
    const QString uses = LabOutput::takeOption(args, QStringLiteral("--uses"));
    if (!args.isEmpty() || percent.isEmpty() == amount.isEmpty() || expiry.isEmpty() == uses.isEmpty())
        return LabOutput::usage(Synopsis);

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
        const QDate date = QDate::fromString(expiry, Qt::ISODate);
        if (!date.isValid())
            return LabOutput::fail(QStringLiteral("not a date (YYYY-MM-DD): ") + expiry);
        coupon.expiry = static_cast<double>(SerialEpoch.daysTo(date));
    }

    QString error;
    const QString code = makeCoupon(coupon, &error);
    if (code.isEmpty())
        return LabOutput::fail(error);
    printLine(code);
    return 0;
}

int makeCredit(QStringList args)
{
    const bool prefix = LabOutput::takeFlag(args, QStringLiteral("--r"));
    const QString accountText = LabOutput::takeOption(args, QStringLiteral("--account"));
    bool ok = false;
    const int account = accountText.toInt(&ok);
    if (!args.isEmpty() || !ok)
        return LabOutput::usage(Synopsis);
    const QString code = makeCreditAccount(account, prefix);
    if (code.isEmpty())
        return LabOutput::fail(QStringLiteral("the account number must lie in 0..1023"));
    printLine(code);
    return 0;
}

}

int runCodeCommand(const QStringList& args)
{
    if (args.isEmpty())
        return LabOutput::usage(Synopsis);
    const QString verb = args.first();
    const QStringList rest = args.mid(1);
    if (verb == QLatin1String("check"))
        return check(rest);
    if (verb == QLatin1String("coupon"))
        return printNewCoupon(rest);
    if (verb == QLatin1String("credit"))
        return makeCredit(rest);
    return LabOutput::usage(Synopsis);
}
