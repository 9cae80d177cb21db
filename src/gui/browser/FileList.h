#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

// The files (and, when asked, the folders) of one folder that match a list
// of file masks, optionally with its subfolders. Masks compare without
// letter case; "*.*" matches every name, also one without a dot. Entries
// come mask by mask, each mask's in name order; an entry matched by two
// masks is listed twice. Any thread; no shared state.
class FileList {
public:
    enum Type { Files = 1, Folders = 2 };

    const QString& directory() const { return m_directory; }
    void setDirectory(const QString& directory);
    const QStringList& fileMasks() const { return m_fileMasks; }
    // An empty list stands for "*.*".
    void setFileMasks(const QStringList& masks);
    void setFileType(int type);
    bool recursive() const { return m_recursive; }
    void setRecursive(bool recursive);
    // Every change of the four settings above scans again.
    void setAutoPrepare(bool on) { m_autoPrepare = on; }

    // Empties the list and scans directory(); a missing folder lists nothing.
    void prepare();
    const QList<QFileInfo>& entries() const { return m_entries; }
    QStringList paths() const;
    int count() const { return int(m_entries.size()); }

private:
    void changed();
    void scan(const QString& folder, QStringList& visited);

    QString m_directory;
    QStringList m_fileMasks {QStringLiteral("*.*")};
    int m_fileType = Files;
    bool m_recursive = false;
    bool m_autoPrepare = false;
    QList<QFileInfo> m_entries;
};
