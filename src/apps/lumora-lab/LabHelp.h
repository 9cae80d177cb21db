#pragma once

#include <QString>
#include <QStringList>

// lumora-lab's help: one table entry per command (its synopsis, one
// overview line and the explanation of its options and operands), printed
// to standard output.
namespace LabHelp {

// Every command with its overview line.
void printOverview();
// The help of the command named by the leading words (e.g. "order
// package"), or the overview lines of a group ("order"); false when the
// words name no command.
bool printCommand(const QStringList& words);
// True when the words ask for help anywhere ("-h", "--help").
bool asksForHelp(const QStringList& words);
QStringList withoutHelp(const QStringList& words);
// The sub-commands of a group, e.g. "dump, build".
QString subCommandsOf(const QString& group);
// "lumora-lab GROUP: unknown command "X" (dump, build)" on standard error,
// or "missing command" when `word` is empty; returns exit code 2.
int unknownCommand(const QString& group, const QString& word);

}
