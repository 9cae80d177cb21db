#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The command line as the kernel passed it. Qt decodes arguments as UTF-8
// and loses every byte that is not, so a file called "\xff.zq3" could not be
// named at all. Here an argument that is not UTF-8 becomes a LocalFileName
// string; when it names something that exists, the command gets a
// /proc/self/fd path of an O_PATH descriptor of it instead, which every Qt
// file class can open, and shown() puts the user's name back into what is
// printed. GUI thread only; the descriptors live as long as the process.
class LabCommandLine {
public:
    // argv[1..argc-1].
    static QStringList fromArgv(int argc, char* argv[]);
    // `text` with every descriptor path replaced by the name it stands for.
    static QString shown(const QString& text);
    // The same for JSON text: the names are put in as JSON string content.
    static QByteArray shownJson(const QByteArray& json);

private:
    static QString replaceDescriptorPaths(const QString& text, bool inJson);
};
