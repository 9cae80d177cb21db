/*
 * Handles files for the tests and runs the built lab program as a child process. runLab() and
 * runLabBytes() differ in how the arguments reach the program; both pass the started process to
 * finish(), which feeds it the input, waits and collects the output. readFile() gives empty bytes
 * for an unreadable file, just as for an empty one.
 */
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

namespace TestSupport {

QString testData(const QString& relative)
{
    return QStringLiteral(LUMORA_TEST_DATA) + QLatin1Char('/') + relative;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

bool padWithNoise(const QString& path, qint64 size)
{
    QFile file(path);
    // A file already at `size` passes: nothing is left to write and the result is true.
    if (!file.open(QIODevice::Append) || file.size() > size)
        return false;
    const qint64 length = size - file.size();
    // Rounds up to whole 32-bit words: 5 missing bytes take 2 words, of which the first 5 bytes
    // are written.
    QList<quint32> noise((length + 3) / 4);
    QRandomGenerator::global()->fillRange(noise.data(), noise.size());
    return file.write(reinterpret_cast<const char*>(noise.constData()), length) == length;
}

void copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite, so a file already at the target stays as it is.
        QFile::copy(source, target);
    }
}

void makeDemoProgramFolder(const QString& to)
{
    copyFolder(QStringLiteral(LUMORA_BINARY_DIR "/demo"), to);
    copyFolder(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages"), to + QStringLiteral("/languages"));
}

namespace {
LabResult finish(QProcess& process, const QByteArray& input)
{
    process.waitForStarted();
    if (!input.isEmpty())
        process.write(input);
    // Gives the child its end of input; a program reading to the end would otherwise wait until
    // the time limit.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    LabResult result;
    // The exit code means nothing after a crash, so -1 stands for that.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}
}

LabResult runLab(const QStringList& args, const QByteArray& input)
{
    QProcess process;
    process.start(QStringLiteral(LUMORA_LAB), args);
    return finish(process, input);
}

LabResult runLabBytes(const QByteArrayList& args)
{
    // QProcess passes its arguments as UTF-8; bash reads them from a file
    // of NUL-terminated arguments and hands them on unchanged.
    QTemporaryFile list;
    if (!list.open())
        return {};
    for (const QByteArray& arg : args)
        list.write(arg + '\0');
    // bash opens the file by name, so the buffered bytes must be on disk before it starts. The
    // file is removed when `list` goes out of scope, after finish() has waited.
    list.flush();
    QProcess process;
    // The word after the script becomes $0, which makes the list file $1 and the program $2. exec
    // replaces bash, so the exit code is the program's own.
    process.start(QStringLiteral("/bin/bash"),
                  { QStringLiteral("-c"), QStringLiteral("mapfile -d '' -t args < \"$1\"; exec \"$2\" \"${args[@]}\""),
                    QStringLiteral("bash"), list.fileName(), QStringLiteral(LUMORA_LAB) });
    return finish(process, {});
}

bool drainPostedEvents()
{
    bool drained = false;
    QTimer::singleShot(0, [&drained] { drained = true; });
    return QTest::qWaitFor([&drained] { return drained; }, 10000);
}

}
