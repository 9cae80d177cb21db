#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <utility>
#include <vector>

// lumora-lab's output contract: JSON on standard output, errors on standard
// error with a non-zero exit code.
namespace LabOutput {
void printJson(const QJsonObject& object);
void printJson(const QJsonArray& array);
// Prints `object` with each blob added under its key as base64 text. The
// base64 is written in pieces as it is made, so a blob of hundreds of
// megabytes costs no more than its bytes.
void printJson(const QJsonObject& object, const std::vector<std::pair<QString, QByteArray>>& blobs);
// Prints JSON text made by the caller (for outputs too large to build as a
// QJsonDocument first).
void printJsonText(const QByteArray& json);
// `text` as a JSON string, quotes included.
QByteArray jsonString(const QString& text);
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
