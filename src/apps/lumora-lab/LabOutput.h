#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// lumora-lab's output contract: JSON on standard output, errors on standard
// error with a non-zero exit code.
namespace LabOutput {
void printJson(const QJsonObject& object);
void printJson(const QJsonArray& array);
// Prints the message on standard error.
void warn(const QString& message);
// Prints the message on standard error and returns `exitCode` for main().
int fail(const QString& message, int exitCode = 1);
// One line of text on standard output.
void printLine(const QString& text);
// "PATH: no such file" with exit 1 when nothing exists at `path`; 0 when
// something does.
int failWhenMissing(const QString& path);
}
