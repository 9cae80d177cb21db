#pragma once

#include "backend/DiscLayout.h"
#include "backend/DriveInfo.h"
#include "backend/MediumStatus.h"
#include "backend/RecorderResult.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <atomic>

class IsoImageBuilder;
class QThread;
struct burn_source;
namespace burn {
struct burn_drive;
struct burn_drive_info;
struct burn_write_opts;
struct burn_disc;
struct burn_session;
struct burn_track;
}

// One recorder, addressed by its libburn name ("/dev/sr0", "stdio:/path").
// libburn erases and writes on threads of its own; the recorder polls the
// drive every 50 ms from the thread it lives on (the GUI thread) and emits
// its events there, so receivers never need locks. Reading a written disc
// back runs on a thread of the recorder's own and ends on this thread too.
class Recorder : public QObject {
    Q_OBJECT

public:
    struct WriteOptions {
        bool verify = true;       // read the disc back and compare it with the orders
        bool ejectAfter = false;
    };

    explicit Recorder(QObject* parent = nullptr);
    // Cancels a running write and waits for the drive before releasing it.
    ~Recorder() override;

    // The optical recorders of the machine, in libburn's order (stdio:
    // drives are never found, only given). Empty when there is none.
    static QList<DriveInfo> scanDrives();

    // Takes the drive for this process; false with errorText() when it
    // cannot (no such drive, no folder for a stdio: file).
    bool open(const QString& address);
    void close();
    bool isOpen() const { return m_drive != nullptr || m_reloadPending; }
    const DriveInfo& drive() const { return m_info; }
    const QString& errorText() const { return m_error; }
    bool isBusy() const { return m_job != Job::None; }

    // Asks the drive about the loaded medium (synchronously; waits up to
    // 10 s while the drive settles). Nothing is present without a drive.
    MediumStatus mediumStatus();
    // The folders in the root of the newest session of a medium that holds
    // data (the ids of the orders on it); empty for a blank medium.
    QStringList discFolders(const MediumStatus& status);
    // Opens the tray; the next mediumStatus() closes it again.
    void eject();

    // A quick erase of a rewritable medium; eraseFinished() follows. A
    // medium that is blank already reports success at once.
    RecorderResult startErase();
    // Builds the image of the layout and writes it at the next writable
    // address; an appendable disc keeps its earlier sessions, and an
    // overwriteable medium that holds an image (a stdio: file) grows it: the
    // new session lies behind the image and the medium's first blocks are
    // rewritten to describe the old and the new orders. Refused before
    // anything is written when the layout has a problem, the medium is not
    // writable or the image is larger than the free space. Events:
    // addProgress, preparing, trackProgress, blockProgress, closing,
    // verifying, then writeFinished.
    RecorderResult startWrite(const DiscLayout& layout, const WriteOptions& options);
    // Stops a write (the disc is unusable afterwards) or the read-back.
    // An erase cannot be stopped.
    void cancel();

Q_SIGNALS:
    void addProgress(int done, int total);
    void preparing(int estimatedSeconds);
    void trackProgress(int done, int total);
    void blockProgress(qint64 done, qint64 total);
    void closing(int estimatedSeconds);
    void verifying();
    void writeFinished(const RecorderResult& result);
    void eraseFinished(const RecorderResult& result);

private:
    enum class Job { None, Erase, Write, Verify };
    enum class Phase { Started, Preparing, Writing, Closing };

    bool grab(int load);
    bool importTree(IsoImageBuilder& builder, const MediumStatus& status);
    bool readHeader();
    void release(int eject);
    void regrab();
    void poll();
    void pollWrite();
    void finishErase();
    void finishWrite();
    void startVerify();
    void verifyDone(const QString& difference);
    void endJob(const RecorderResult& result);
    void freeWriteObjects();
    int estimatedSeconds(bool closing) const;

    QString m_address;
    DriveInfo m_info;
    QString m_error;
    burn::burn_drive_info* m_infos = nullptr;
    burn::burn_drive* m_drive = nullptr;
    bool m_reloadPending = false;
    int m_profile = 0;

    Job m_job = Job::None;
    Phase m_phase = Phase::Started;
    QTimer m_poll;
    WriteOptions m_options;
    DiscLayout m_layout;
    quint32 m_startBlock = 0;
    // Where the written tree is read back from.
    quint32 m_treeStart = 0;
    // The medium's first blocks for a write that grows it in place; empty
    // for any other write.
    QByteArray m_header;
    burn_source* m_source = nullptr;
    burn::burn_write_opts* m_writeOpts = nullptr;
    burn::burn_disc* m_disc = nullptr;
    burn::burn_session* m_session = nullptr;
    burn::burn_track* m_track = nullptr;
    bool m_cancelled = false;
    QElapsedTimer m_busyRetry;
    QThread* m_verifyThread = nullptr;
    std::atomic_bool m_stopVerify = false;
};
