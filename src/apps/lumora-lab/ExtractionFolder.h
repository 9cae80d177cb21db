#pragma once

#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <memory>

// The target folder of "order extract": a folder the run creates, or an
// existing empty one. Files are created relative to the folder's open
// descriptor with O_CREAT | O_EXCL | O_NOFOLLOW, so a file never replaces an
// existing entry and never follows a link, even one placed there after the
// folder was found empty. Unless keep() is called, the destructor removes the
// files the run created, and the folder when the run created it.
class ExtractionFolder {
public:
    ExtractionFolder() = default;
    ExtractionFolder(const ExtractionFolder&) = delete;
    ExtractionFolder& operator=(const ExtractionFolder&) = delete;
    ~ExtractionFolder();

    // Creates `path` (and missing parents), or accepts it when it is an
    // empty folder; false with error() otherwise.
    bool open(const QString& path);
    // A new file `name` (a plain file name, no "/") in the folder, its name
    // in the local 8-bit file name encoding, open for unbuffered writing (the
    // QFile has no file name); nullptr with error() when it cannot be created.
    std::unique_ptr<QFile> create(const QString& name);
    // What was created stays.
    void keep() { m_kept = true; }
    const QString& error() const { return m_error; }

private:
    bool fail(const QString& error);
    bool createFolder();
    static bool createParents(const QByteArray& encoded);
    bool isEmpty() const;
    void removeCreated();

    QString m_path;
    int m_fd = -1;
    bool m_createdFolder = false;
    bool m_kept = false;
    QByteArrayList m_created;
    QString m_error;
};
