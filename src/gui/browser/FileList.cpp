/*
 * Lists the entries of a folder, filtered by masks and type and optionally including subfolders.
 * The setters store a criterion and rescan at once only when automatic preparation is on;
 * otherwise the earlier list stands until prepare() is called. Reading the paths never touches the
 * folder listing again.
 */
#include "browser/FileList.h"

#include <QDir>

void FileList::setDirectory(const QString& directory)
{
    m_directory = directory;
    changed();
}

void FileList::setFileMasks(const QStringList& masks)
{
    m_fileMasks = masks;
    changed();
}

void FileList::setFileType(int type)
{
    m_fileType = type;
    changed();
}

void FileList::setRecursive(bool recursive)
{
    m_recursive = recursive;
    changed();
}

void FileList::changed()
{
    if (m_autoPrepare)
        prepare();
}

void FileList::prepare()
{
    m_entries.clear();
    QStringList visited;
    if (!m_directory.isEmpty())
        scan(m_directory, visited);
}

void FileList::scan(const QString& folder, QStringList& visited)
{
    // A link back to a folder above would otherwise never end.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // An empty path means the folder does not exist. The visited list spans the whole scan, so a
    // subfolder found again under a second mask is not entered twice.
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.append(canonical);
    const QStringList masks = m_fileMasks.isEmpty() ? QStringList {QStringLiteral("*.*")} : m_fileMasks;
    const QDir dir(folder);
    for (const QString& mask : masks) {
        // Qt would take the dot in *.* literally and skip names without one, such as README.
        const QString filter = mask == u"*.*" ? QStringLiteral("*") : mask;
        const QFileInfoList found = dir.entryInfoList({filter},
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : found) {
            const bool isFolder = entry.isDir();
            if ((isFolder && (m_fileType & Folders)) || (!isFolder && (m_fileType & Files)))
                m_entries.append(entry);
            // Entered after the folder's own entry was added, so a listed folder comes before its
            // contents.
            if (isFolder && m_recursive)
                scan(entry.filePath(), visited);
        }
    }
}

QStringList FileList::paths() const
{
    QStringList result;
    result.reserve(m_entries.size());
    for (const QFileInfo& entry : m_entries)
        result.append(entry.filePath());
    return result;
}
