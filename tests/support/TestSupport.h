#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Helpers shared by the test executables.
namespace TestSupport {
QString testData(const QString& relative);
QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
// Appends random bytes to the file up to `size` bytes: a JPEG still reads
// (it ends at its end marker) but no longer compresses. False when the file
// is already larger or cannot be written.
bool padWithNoise(const QString& path, qint64 size);
// Returns once every event posted to this thread before the call has been
// handled (a zero timer posted now has run after them): what shows that
// nothing a handled event scheduled has happened. False when the loop did
// not get there within 10 s.
bool drainPostedEvents();
// Copies every file below `from` to the same place below `to`.
void copyFolder(const QString& from, const QString& to);
// A writable program folder at `to`: the built demo catalogue with its
// designs, and the shipped languages.
void makeDemoProgramFolder(const QString& to);

struct LabResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs the built lumora-lab with the given arguments (no shell).
LabResult runLab(const QStringList& args, const QByteArray& input = {});
// The same with arguments passed byte for byte, for names that are not UTF-8.
LabResult runLabBytes(const QByteArrayList& args);
}
