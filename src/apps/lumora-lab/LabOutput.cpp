#include "LabOutput.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <cstdio>

namespace LabOutput {

namespace {
void writeOut(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}
}

void printJson(const QJsonObject& object)
{
    writeOut(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

void printJson(const QJsonArray& array)
{
    writeOut(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

void warn(const QString& message)
{
    const QByteArray text = message.toUtf8() + '\n';
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
}

int fail(const QString& message, int exitCode)
{
    warn(message);
    return exitCode;
}

void printLine(const QString& text)
{
    writeOut(text.toUtf8() + '\n');
}

int failWhenMissing(const QString& path)
{
    if (QFileInfo::exists(path))
        return 0;
    return fail(path + QStringLiteral(": no such file"));
}

}
