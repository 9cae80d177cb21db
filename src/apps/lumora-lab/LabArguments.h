#pragma once

#include <QString>
#include <QStringList>

// The words of one lumora-lab command, taken apart: options by name first,
// then the operands. The first problem found (a missing option, an option
// without its value, an unknown option, a missing or surplus operand) is
// kept, and usageError() prints it as one line naming the command.
class LabArguments {
public:
    // `command` as typed after "lumora-lab", e.g. "order package".
    LabArguments(const QString& command, QStringList words);

    // The value after `name` ("--out DIR"), removed from the words, or
    // `fallback` when the option is absent.
    QString option(const QString& name, const QString& fallback = {});
    // Like option(); absent, it is a problem: "missing --out PARENT".
    QString requiredOption(const QString& name, const QString& valueName);
    bool flag(const QString& name);
    // The remaining words when they are exactly the named operands (e.g.
    // {"FILE"}) and no unknown option is left; else empty and a problem.
    QStringList operands(const QStringList& names);
    // The remaining words as one or more pairs of the named operands (e.g.
    // "FOLDER", "ID"); else empty and a problem.
    QStringList operandPairs(const QString& first, const QString& second);

    bool ok() const { return m_problem.isEmpty(); }
    // "lumora-lab COMMAND: PROBLEM (lumora-lab COMMAND --help tells more)"
    // on standard error; returns exit code 2.
    int usageError() const;

private:
    void note(const QString& problem);
    // False, with a problem, when a word left is an option.
    bool noOptionLeft();

    QString m_command;
    QStringList m_words;
    QString m_problem;
};
