/*
 * Checks and writes credit account codes, whose nine symbols are one check symbol, two account
 * symbols and six filler symbols. The check symbol comes from the sum over the other eight, by the
 * same functions in both directions. The filler is covered by the check but is not decoded.
 */
#include "CreditAccount.h"

#include "CodeAlphabet.h"

#include <QRandomGenerator>

namespace {

constexpr int CodeLength = 11;
constexpr int PrefixedLength = 13;
constexpr int SymbolCount = 9;
// Two symbols of five bits each give 32 * 32 = 1024 accounts, 0 to 1023.
constexpr int MaxAccount = 1023;
constexpr quint32 FillerMask = (1u << 30) - 1; // six symbols

QString prefixText()
{
    return QStringLiteral("R-");
}

}

int checkCreditAccount(CreditAccount& credit, const QString& text)
{
    const QString upper = text.toUpper();
    QString rest = upper;
    if (upper.size() == PrefixedLength) {
        if (!upper.startsWith(prefixText()))
            return 4;
        rest = upper.mid(prefixText().size());
    }
    // The length is tested before and after the dashes go, so an 11-character text must hold
    // exactly two of them.
    if (rest.size() != CodeLength)
        return 1;
    rest.remove(QLatin1Char('-'));
    if (rest.size() != SymbolCount)
        return 2;

    const int check = CodeAlphabet::value(rest.at(0));
    const int sum = CodeAlphabet::sum(QStringView(rest).mid(1));
    if (check < 0 || sum < 0 || CodeAlphabet::creditCheck(sum) != check)
        return 3;
    credit.account = static_cast<int>(CodeAlphabet::number(QStringView(rest).mid(1, 2)));
    return upper.size() == PrefixedLength ? 10 : 0;
}

QString makeCreditAccount(int account, bool prefix, quint32 filler)
{
    if (account < 0 || account > MaxAccount)
        return {};
    const QString payload = CodeAlphabet::padded(static_cast<quint64>(account), 2)
        + CodeAlphabet::padded(filler & FillerMask, 6);
    const QString symbols = CodeAlphabet::symbol(CodeAlphabet::creditCheck(CodeAlphabet::sum(payload))) + payload;
    const QString code = symbols.first(3) + QLatin1Char('-') + symbols.mid(3, 3) + QLatin1Char('-') + symbols.mid(6, 3);
    return prefix ? prefixText() + code : code;
}

QString makeCreditAccount(int account, bool prefix)
{
    return makeCreditAccount(account, prefix, QRandomGenerator::global()->generate());
}
