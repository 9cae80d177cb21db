#pragma once

#include <QProcess>
#include <QString>

// A tmpfs of a fixed size mounted on a folder of a test's temporary folder,
// the file system of a stdio: drive whose free space is that of a disc
// (737,280,000 bytes: a 700 MB CD-R). Mounting needs root; without it
// isMounted() is false and the test skips. Unmounted when destroyed.
class TmpfsMount {
public:
    TmpfsMount(const QString& folder, qint64 bytes)
        : m_folder(folder)
    {
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                        QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), folder })
            == 0;
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), { m_folder });
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool isMounted() const { return m_mounted; }
    const QString& folder() const { return m_folder; }

private:
    QString m_folder;
    bool m_mounted = false;
};
