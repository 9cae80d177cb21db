#pragma once

#include <QString>

// A credit account code's decoded value.
struct CreditAccount {
    int account = 0; // 0..1023; decoded, not used further by the client
};

// Checks a credit account code as typed: 11 characters ("XXX-XXX-XXX", 9
// symbols without the dashes) or 13 beginning with "R-", any case. Returns 0
// when valid, 10 when valid with the "R-" prefix; 1 wrong length; 2 wrong
// length without dashes; 3 check symbol mismatch or a character outside the
// code alphabet; 4 a 13-character text not beginning with "R-". `credit` is
// left as it was unless the code is valid.
int checkCreditAccount(CreditAccount& credit, const QString& text);

// Writes the code of account 0..1023 with a 30-bit filler, prefixed with "R-"
// when asked. Returns an empty string for an account out of range.
QString makeCreditAccount(int account, bool prefix, quint32 filler);
// The same with a random filler.
QString makeCreditAccount(int account, bool prefix);
