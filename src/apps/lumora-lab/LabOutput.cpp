/*
 * Writes results to standard output and messages to standard error. JSON passes through
 * LabCommandLine::shownJson and messages through LabCommandLine::shown before they leave, and
 * writeOut flushes after each piece, so output made in several calls keeps its order. Large blobs
 * bypass the JSON document and are spliced into the finished text.
 */
#include "LabOutput.h"

#include "LabCommandLine.h"
#include "io/LocalFileName.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <tuple>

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
    writeOut(LabCommandLine::shownJson(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

void printJson(const QJsonArray& array)
{
    writeOut(LabCommandLine::shownJson(QJsonDocument(array).toJson(QJsonDocument::Indented)));
}

void printJson(const QJsonObject& object, const std::vector<std::pair<QString, QByteArray>>& blobs)
{
    // Each blob first stands in the text as a placeholder that no other
    // value can produce by chance.
    const QString nonce = QString::number(QRandomGenerator::global()->generate64(), 36);
    // Works on a copy, so the caller's object keeps its own values under the blobs' keys.
    QJsonObject withPlaceholders = object;
    for (size_t i = 0; i < blobs.size(); ++i)
        withPlaceholders.insert(blobs[i].first, QStringLiteral("\u0001%1-%2\u0001").arg(nonce).arg(i));
    const QByteArray json =
        LabCommandLine::shownJson(QJsonDocument(withPlaceholders).toJson(QJsonDocument::Indented));
    // Where each placeholder stands, in the order of the text.
    std::vector<std::tuple<qsizetype, qsizetype, size_t>> places;
    // A placeholder may be absent: when two blobs share a key, the later insert replaces the
    // earlier one, which is then not printed.
    for (size_t i = 0; i < blobs.size(); ++i) {
        const QByteArray placeholder = "\\u0001" + nonce.toLatin1() + '-' + QByteArray::number(qulonglong(i)) + "\\u0001";
        const qsizetype at = json.indexOf(placeholder);
        if (at >= 0)
            places.emplace_back(at, placeholder.size(), i);
    }
    // QJsonObject orders its keys itself, so the text may hold the blobs in another order than the
    // vector.
    std::sort(places.begin(), places.end());
    qsizetype written = 0;
    for (const auto& [at, length, blob] : places) {
        writeOut(json.mid(written, at - written));
        // Whole groups of three bytes make base64 without padding.
        constexpr qsizetype Piece = 3 * (qsizetype(1) << 20);
        const QByteArray& bytes = blobs[blob].second;
        // A piece of 3 MiB becomes 4 MiB of base64, and fromRawData reads it in place without a
        // copy. An empty blob skips the loop and leaves "".
        for (qsizetype from = 0; from < bytes.size(); from += Piece)
            writeOut(QByteArray::fromRawData(bytes.constData() + from, qMin(Piece, bytes.size() - from)).toBase64());
        written = at + length;
    }
    writeOut(json.mid(written));
}

void printJsonText(const QByteArray& json)
{
    writeOut(LabCommandLine::shownJson(json));
}

QByteArray jsonString(const QString& text)
{
    QByteArray json;
    json.reserve(text.size() + 2);
    json.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json.append('\\').append(c);
        } else if (byte < 0x20) {
            json.append("\\u00").append(QByteArray::number(byte, 16).rightJustified(2, '0'));
        } else {
            json.append(c);
        }
    }
    json.append('"');
    return json;
}

void warn(const QString& message)
{
    // The user's file names byte for byte, as the shell showed them.
    const QByteArray text = LocalFileName::encode(LabCommandLine::shown(message)) + '\n';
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
    // Any other failure is left for the reader, which says what it is.
    struct stat info {};
    // stat() follows links, so a link to a missing target counts as missing too.
    if (::stat(LocalFileName::encode(path).constData(), &info) == 0 || errno != ENOENT)
        return 0;
    return fail(path + QStringLiteral(": no such file"));
}

}
