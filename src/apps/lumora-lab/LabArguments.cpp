/*
 * Each lookup removes the words it used from m_words, so options and flags must be asked for
 * before the operands, where a leftover word with a dash is an unknown option. Lookups go on after
 * a problem, and the caller tests ok() once after the last one.
 */
#include "LabArguments.h"

#include "LabOutput.h"

LabArguments::LabArguments(const QString& command, QStringList words)
    : m_command(command)
    , m_words(std::move(words))
{
}

QString LabArguments::option(const QString& name, const QString& fallback)
{
    const qsizetype at = m_words.indexOf(name);
    if (at < 0)
        return fallback;
    if (at + 1 >= m_words.size()) {
        note(name + QStringLiteral(" needs a value"));
        m_words.removeAt(at);
        return fallback;
    }
    // The next word is the value whatever it looks like: "-o --verify" takes "--verify" as the
    // file. A second "-o" stays behind and is reported as unknown.
    const QString value = m_words.at(at + 1);
    m_words.remove(at, 2);
    return value;
}

QString LabArguments::requiredOption(const QString& name, const QString& valueName)
{
    // Tested first, because option() removes the name; an option without its value is thus not
    // also called missing.
    const bool present = m_words.contains(name);
    const QString value = option(name);
    if (!present)
        note(QStringLiteral("missing ") + name + QLatin1Char(' ') + valueName);
    return value;
}

bool LabArguments::flag(const QString& name)
{
    return m_words.removeAll(name) > 0;
}

bool LabArguments::noOptionLeft()
{
    for (const QString& word : std::as_const(m_words)) {
        // A lone "-" passes as an operand, while "-5" counts as an option.
        if (word.size() > 1 && word.startsWith(QLatin1Char('-'))) {
            note(QStringLiteral("unknown option ") + word);
            return false;
        }
    }
    return true;
}

QStringList LabArguments::operandPairs(const QString& first, const QString& second)
{
    if (!noOptionLeft())
        return {};
    if (m_words.isEmpty()) {
        note(QStringLiteral("missing ") + first + QLatin1Char(' ') + second);
        return {};
    }
    if (m_words.size() % 2 != 0) {
        note(QStringLiteral("missing ") + second + QStringLiteral(" after ") + m_words.last());
        return {};
    }
    return m_words;
}

QStringList LabArguments::operands(const QStringList& names)
{
    if (!noOptionLeft())
        return {};
    if (m_words.size() < names.size()) {
        // Skips the names already filled: with FOLDER and ID expected and one word given, only ID
        // is missing.
        note(QStringLiteral("missing ") + names.mid(m_words.size()).join(QLatin1Char(' ')));
        return {};
    }
    if (m_words.size() > names.size()) {
        note(QStringLiteral("unexpected argument ") + m_words.at(names.size()));
        return {};
    }
    return m_words;
}

int LabArguments::usageError() const
{
    // One arg() call fills in both texts, so a "%2" typed by the user is not replaced.
    return LabOutput::fail(QStringLiteral("lumora-lab %1: %2 (lumora-lab %1 --help tells more)").arg(m_command, m_problem),
        2);
}

void LabArguments::note(const QString& problem)
{
    // Later problems are often results of the first, which is therefore kept.
    if (m_problem.isEmpty())
        m_problem = problem;
}
