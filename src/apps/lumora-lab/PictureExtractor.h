#pragma once

#include <QJsonArray>
#include <QString>

class ExtractionFolder;
class PicturesDataReader;

// "order extract": writes each picture of a packaged order folder's
// pictures.data as a file named after its packaged name into a target
// folder (see ExtractionFolder). The order folder must first pass every check
// of "order verify" (OrderFolderCheck); a failed check writes nothing.
// Packaged names are checked on their stored bytes: one that is empty, "."
// or "..", or that holds a NUL byte, "/" or "\" is refused. A run that
// fails leaves no file behind.
class PictureExtractor {
public:
    PictureExtractor(const QString& folder, const QString& target) : m_folder(folder), m_target(target) {}

    bool run();
    // Per written picture: packaged_name, file_name, size and path.
    const QJsonArray& written() const { return m_written; }
    const QString& error() const { return m_error; }

private:
    bool fail(const QString& error);
    bool checkFolder();
    bool extractPicture(PicturesDataReader& reader, ExtractionFolder& target);

    QString m_folder;
    QString m_target;
    QJsonArray m_written;
    QString m_error;
};
