/*
 * Drives one recorder through libburn: grab it, read the medium's state, then erase, or write and
 * perhaps verify. startErase() and startWrite() only launch a job; a timer calls poll(), which
 * follows the drive until it is idle and hands over to finishErase() or finishWrite(). The check
 * of a written disc runs on its own thread and comes back through a queued verifyDone(). A
 * finished job ends in endJob(), which emits the final signal. The write objects live from
 * startWrite() until freeWriteObjects().
 */
#include "backend/Recorder.h"
#include "backend/BurnHeaders.h"
#include "backend/BurnLibrary.h"
#include "backend/DiscReadSource.h"
#include "backend/DiscVerifier.h"
#include "backend/IsoImageBuilder.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstring>

namespace {
constexpr int PollMs = 50;
constexpr int SettleMs = 10000;
constexpr qint64 BlockBytes = MediumStatus::BlockSize;
// The first blocks of an overwriteable medium: system area and volume
// descriptors of the newest tree, rewritten after each session. Sessions
// start on a multiple of it (libburn advises 32 KiB for DVD and BD), the
// first one behind it, so that a cancelled write never touches them.
constexpr qint64 HeaderBlocks = IsoImageBuilder::HeaderBytes / BlockBytes;

// True for media whose first blocks can be rewritten after a session; this decides whether
// startWrite() works with a header.
bool isOverwriteable(burn::burn_drive* drive, int profile)
{
    // Role 2: a stdio: file or block device, written at any address.
    return burn::burn_drive_get_drive_role(drive) == 2 || profile == 0x12 || profile == 0x13
        || profile == 0x1a || profile == 0x43;
}

// The size in blocks of the ISO 9660 image that starts at block 0 of the
// medium (its primary volume descriptor at block 16); 0 when there is none.
qint64 imageBlocksAtStart(burn::burn_drive* drive)
{
    unsigned char block[BlockBytes];
    off_t count = 0;
    // bit1: a medium without such a block is our answer, not an error.
    if (burn::burn_read_data(drive, 16 * BlockBytes, reinterpret_cast<char*>(block), BlockBytes, &count, 2) <= 0
        || count != BlockBytes)
        return 0;
    if (block[0] != 1 || std::memcmp(block + 1, "CD001", 5) != 0)
        return 0;
    // Bytes 80 to 83 hold the image size as a little-endian number: 10 27 00 00 in hex gives 10000
    // blocks.
    return qint64(block[80]) | qint64(block[81]) << 8 | qint64(block[82]) << 16 | qint64(block[83]) << 24;
}

QString cancelledText()
{
    return QStringLiteral("The writing was cancelled; the disc is unusable.");
}

QString orFallback(const QString& text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text;
}
}

Recorder::Recorder(QObject* parent)
    : QObject(parent)
{
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, &Recorder::poll);
}

Recorder::~Recorder()
{
    // The order matters: the verify thread reads through m_drive and a write reads from m_source,
    // so both must have stopped before these are freed. A running erase is not cancelled, only
    // waited for.
    if (m_verifyThread) {
        m_stopVerify = true;
        m_verifyThread->wait();
        delete m_verifyThread;
    }
    if (m_drive && m_job == Job::Write)
        burn::burn_drive_cancel(m_drive);
    while (m_drive && burn::burn_drive_get_status(m_drive, nullptr) != burn::BURN_DRIVE_IDLE)
        QThread::msleep(PollMs);
    freeWriteObjects();
    release(0);
}

QList<DriveInfo> Recorder::scanDrives()
{
    QList<DriveInfo> drives;
    if (!BurnLibrary::initialize())
        return drives;
    burn::burn_drive_info* infos = nullptr;
    unsigned int count = 0;
    const QDeadlineTimer deadline(SettleMs);
    // The scan returns 0 while it is still running, so it is called again until it is done; after
    // ten seconds the empty list is returned.
    while (!burn::burn_drive_scan(&infos, &count)) {
        if (deadline.hasExpired())
            return drives;
        QThread::msleep(PollMs);
    }
    for (unsigned int i = 0; i < count; ++i) {
        char address[BURN_DRIVE_ADR_LEN] = {};
        if (burn::burn_drive_get_adr(&infos[i], address) > 0) {
            DriveInfo drive;
            drive.address = QString::fromLocal8Bit(address);
            drive.vendor = QString::fromLatin1(infos[i].vendor).trimmed();
            drive.product = QString::fromLatin1(infos[i].product).trimmed();
            drives.append(drive);
        }
        // Listing keeps no hold on the drives; grab() later opens one by its address.
        burn::burn_drive_info_forget(&infos[i], 0);
    }
    if (infos)
        burn::burn_drive_info_free(infos);
    return drives;
}

bool Recorder::open(const QString& address)
{
    close();
    m_address = address;
    m_info = DriveInfo();
    m_info.address = address;
    return grab(1);
}

void Recorder::close()
{
    if (isBusy())
        return;
    release(0);
    m_reloadPending = false;
}

// With `load` 1 an open tray is pulled in, with 0 it is left alone. On failure m_drive is not set
// and m_error holds the reason.
bool Recorder::grab(int load)
{
    if (!BurnLibrary::initialize(&m_error))
        return false;
    QByteArray address = QFile::encodeName(m_address);
    if (address.isEmpty() || address.size() >= BURN_DRIVE_ADR_LEN) {
        m_error = QStringLiteral("\"%1\" is not a drive name.").arg(m_address);
        return false;
    }
    // Drops older messages, so that a text found after the grab belongs to it.
    BurnLibrary::takeLastMessage();
    if (burn::burn_drive_scan_and_grab(&m_infos, address.data(), load) <= 0) {
        m_infos = nullptr;
        m_error = orFallback(BurnLibrary::takeLastMessage(),
                             QStringLiteral("The drive %1 cannot be opened.").arg(m_address));
        return false;
    }
    m_drive = m_infos[0].drive;
    m_reloadPending = false;
    m_info.vendor = QString::fromLatin1(m_infos[0].vendor).trimmed();
    m_info.product = QString::fromLatin1(m_infos[0].product).trimmed();
    m_info.maxWriteSpeedKb = burn::burn_drive_get_write_speed(m_drive);
    m_info.writeSpeedKb = m_info.maxWriteSpeedKb;
    m_error.clear();
    return true;
}

// libburn learns the new state of a written medium only from a fresh grab,
// and its writer thread may still be winding down when the drive is idle.
void Recorder::regrab()
{
    // The 0 keeps the medium in the drive. If the deadline passes, m_drive stays null, which
    // startVerify() tests for.
    release(0);
    const QDeadlineTimer deadline(SettleMs);
    while (!grab(0) && !deadline.hasExpired())
        QThread::msleep(PollMs);
}

void Recorder::release(int eject)
{
    // The drive goes before m_infos, from whose entry it was taken. Both pointers are cleared, so
    // a second call does nothing.
    if (m_drive)
        burn::burn_drive_release(m_drive, eject);
    if (m_infos)
        burn::burn_drive_info_free(m_infos);
    m_drive = nullptr;
    m_infos = nullptr;
}

// A default status, with `present` false, is the answer while busy or when the drive cannot be
// grabbed. After eject() the next call here grabs the drive again and loads the tray.
MediumStatus Recorder::mediumStatus()
{
    MediumStatus status;
    if (isBusy() || (!m_drive && !(m_reloadPending && grab(1))))
        return status;
    burn::burn_disc_status disc = burn::burn_disc_get_status(m_drive);
    const QDeadlineTimer deadline(SettleMs);
    // UNREADY means the state is not known yet, so it is asked for again every 100 ms for up to
    // ten seconds.
    while (disc == burn::BURN_DISC_UNREADY && !deadline.hasExpired()) {
        QThread::msleep(PollMs * 2);
        disc = burn::burn_disc_get_status(m_drive);
    }
    char name[80] = {};
    int profile = 0;
    burn::burn_disc_get_profile(m_drive, &profile, name);
    // startWrite() passes this to isOverwriteable(), so it has to call mediumStatus() first.
    m_profile = profile;
    status.profile = profile;
    status.profileName = QString::fromLatin1(name);
    // An unsuitable medium counts as present but gets no addresses or free space, so its capacity
    // is 0 and MediumCheck judges it unsupported.
    status.present = disc == burn::BURN_DISC_BLANK || disc == burn::BURN_DISC_APPENDABLE
        || disc == burn::BURN_DISC_FULL || disc == burn::BURN_DISC_UNSUITABLE;
    if (!status.present)
        return status;
    status.blank = disc == burn::BURN_DISC_BLANK;
    status.writable = status.blank || disc == burn::BURN_DISC_APPENDABLE;
    status.rewritable = burn::burn_disc_erasable(m_drive) != 0;

    burn::burn_write_opts* options = burn::burn_write_opts_new(m_drive);
    if (disc == burn::BURN_DISC_BLANK && isOverwriteable(m_drive, profile)) {
        // libburn calls every overwriteable medium blank; an image at its
        // start is grown in place, as multi-session emulation does.
        const qint64 imageBlocks = imageBlocksAtStart(m_drive);
        if (imageBlocks > 0) {
            status.blank = false;
            status.growsInPlace = true;
            // Rounds up to the next multiple of 32 blocks: an image of 1000 blocks gives (1000 +
            // 31) / 32 * 32 = 1024.
            status.nextWritableAddress = (imageBlocks + HeaderBlocks - 1) / HeaderBlocks * HeaderBlocks;
            // The free space below is then counted from this byte on, without the room the
            // existing image takes.
            burn::burn_write_opts_set_start_byte(options, status.nextWritableAddress * BlockBytes);
        }
    }
    if (disc == burn::BURN_DISC_APPENDABLE || disc == burn::BURN_DISC_FULL) {
        int previous = 0;
        if (burn::burn_disc_get_msc1(m_drive, &previous) > 0)
            status.lastSessionStart = previous;
    }
    if (disc == burn::BURN_DISC_APPENDABLE) {
        int start = 0;
        int next = 0;
        if (burn::burn_disc_track_lba_nwa(m_drive, options, 0, &start, &next) > 0)
            status.nextWritableAddress = next;
    } else if (disc == burn::BURN_DISC_FULL) {
        // A closed disc has no next writable address; its recorded size
        // stands in for it so that its capacity shows.
        if (burn::burn_disc* content = burn::burn_drive_get_disc(m_drive)) {
            status.nextWritableAddress = burn::burn_disc_get_sectors(content);
            burn::burn_disc_free(content);
        }
    }
    if (status.writable)
        status.freeBlocks = qint64(burn::burn_disc_available_space(m_drive, options)) / MediumStatus::BlockSize;
    burn::burn_write_opts_free(options);
    return status;
}

QStringList Recorder::discFolders(const MediumStatus& status)
{
    if (isBusy() || !m_drive || !status.present || status.blank)
        return {};
    IsoImageBuilder builder;
    return importTree(builder, status) ? builder.rootNames() : QStringList();
}

bool Recorder::importTree(IsoImageBuilder& builder, const MediumStatus& status)
{
    iso_data_source* read = DiscReadSource::fromDrive(m_drive);
    // When no source can be made the builder has no error text, which is why startWrite() brings a
    // fallback.
    const bool imported = read && builder.importSession(read, quint32(status.lastSessionStart));
    if (read)
        iso_data_source_unref(read);
    return imported;
}

bool Recorder::readHeader()
{
    m_header.resize(IsoImageBuilder::HeaderBytes);
    off_t count = 0;
    return burn::burn_read_data(m_drive, 0, m_header.data(), m_header.size(), &count, 2) > 0
        && count == m_header.size();
}

void Recorder::eject()
{
    if (isBusy() || !m_drive)
        return;
    release(1);
    // The tray is loaded again by the next mediumStatus() or startErase(), not here.
    m_reloadPending = true;
}

RecorderResult Recorder::startErase()
{
    if (isBusy())
        return RecorderResult::failed(QStringLiteral("The recorder is busy."));
    if (!m_drive && !(m_reloadPending && grab(1)))
        return RecorderResult::failed(m_error);
    const burn::burn_disc_status disc = burn::burn_disc_get_status(m_drive);
    if (disc == burn::BURN_DISC_BLANK) {
        m_job = Job::Erase;
        // Nothing needs erasing, but the caller still gets eraseFinished, and only after this
        // method has returned. m_job is set first because endJob() picks the signal by it.
        QTimer::singleShot(0, this, [this] { endJob(RecorderResult::success()); });
        return RecorderResult::success();
    }
    if (!burn::burn_disc_erasable(m_drive) || (disc != burn::BURN_DISC_FULL && disc != burn::BURN_DISC_APPENDABLE))
        return RecorderResult::failed(QStringLiteral("The medium in %1 cannot be erased.").arg(m_address));
    // finishErase() reports the last message as the cause of a failure, so older ones are dropped
    // first.
    BurnLibrary::takeLastMessage();
    burn::burn_disc_erase(m_drive, 1);
    m_job = Job::Erase;
    m_poll.start();
    return RecorderResult::success();
}

RecorderResult Recorder::startWrite(const DiscLayout& layout, const WriteOptions& options)
{
    if (isBusy())
        return RecorderResult::failed(QStringLiteral("The recorder is busy."));
    // Whatever can refuse the job is tested before burn_disc_write(). A failed result therefore
    // means that nothing was written and that no writeFinished follows.
    const QString problem = layout.problemText();
    if (!problem.isEmpty())
        return RecorderResult::failed(problem);
    const MediumStatus status = mediumStatus();
    if (!m_drive)
        return RecorderResult::failed(m_error);
    if (!status.present || !status.writable)
        return RecorderResult::failed(QStringLiteral("The medium in %1 cannot be written.").arg(m_address));

    IsoImageBuilder builder;
    if (!status.blank && !importTree(builder, status))
        return RecorderResult::failed(orFallback(builder.errorText(),
                                                 QStringLiteral("The files already on the medium cannot be read.")));
    if (!builder.addLayout(layout, [this](int done, int total) { Q_EMIT addProgress(done, total); }))
        return RecorderResult::failed(builder.errorText());
    // An overwriteable medium gets its header only after the session.
    const bool headerAfter = isOverwriteable(m_drive, m_profile);
    // A blank overwriteable medium starts at block 32, behind the header, and one that holds a
    // 1000-block image at 1024. Other blank media start at 0, an appendable disc at the address
    // libburn gave.
    m_startBlock = quint32(headerAfter && status.blank ? HeaderBlocks : status.nextWritableAddress);
    // With a header the newest tree is described at the medium's start, so startVerify() must read
    // from block 0 there.
    m_treeStart = headerAfter ? 0 : m_startBlock;
    m_header.clear();
    if (headerAfter && status.blank)
        m_header.fill('\0', IsoImageBuilder::HeaderBytes);
    else if (headerAfter && !readHeader())
        return RecorderResult::failed(QStringLiteral("The start of the medium cannot be read."));
    m_source = builder.createSource(m_startBlock, headerAfter ? &m_header : nullptr);
    if (!m_source)
        return RecorderResult::failed(builder.errorText());
    // libburn writes past the end of a medium without complaint.
    burn::burn_source* stream = libburnSource(m_source);
    // Blocks skipped in front of the image cost space too: 32 blocks, or 65536 bytes, on a blank
    // overwriteable medium. Elsewhere the difference is zero.
    const qint64 imageBytes = stream->get_size(stream) + (m_startBlock - status.nextWritableAddress) * BlockBytes;
    if (imageBytes > status.freeBytes()) {
        freeWriteObjects();
        return RecorderResult::failed(
            QStringLiteral("The disc image of %1 bytes is larger than the %2 bytes free on the medium.")
                .arg(imageBytes)
                .arg(status.freeBytes()));
    }

    m_writeOpts = burn::burn_write_opts_new(m_drive);
    if (headerAfter)
        burn::burn_write_opts_set_start_byte(m_writeOpts, qint64(m_startBlock) * BlockBytes);
    burn::burn_write_opts_set_perform_opc(m_writeOpts, 0);
    burn::burn_write_opts_set_underrun_proof(m_writeOpts, 1);
    burn::burn_write_opts_set_simulate(m_writeOpts, 0);
    // A real write-once disc stays open for more orders later.
    burn::burn_write_opts_set_multi(m_writeOpts, burn::burn_drive_get_drive_role(m_drive) == 1 ? 1 : 0);
    m_disc = burn::burn_disc_create();
    m_session = burn::burn_session_create();
    burn::burn_disc_add_session(m_disc, m_session, BURN_POS_END);
    m_track = burn::burn_track_create();
    burn::burn_track_define_data(m_track, 0, 0, 1, BURN_MODE1);
    burn::burn_track_set_source(m_track, libburnSource(m_source));
    burn::burn_session_add_track(m_session, m_track, BURN_POS_END);
    char reasons[BURN_REASONS_LEN] = {};
    // Picks a write type that suits the medium and the job; NONE means that none fits, and
    // `reasons` says why.
    if (burn::burn_write_opts_auto_write_type(m_writeOpts, m_disc, reasons, 0) == burn::BURN_WRITE_NONE) {
        freeWriteObjects();
        return RecorderResult::failed(QStringLiteral("The medium cannot be written: ") + QString::fromLocal8Bit(reasons));
    }
    burn::burn_drive_set_speed(m_drive, 0, 0);
    // finishWrite() takes a queued message as the refusal of this write, so old ones must go just
    // before it starts.
    BurnLibrary::takeLastMessage();
    m_options = options;
    m_layout = layout;
    m_cancelled = false;
    m_phase = Phase::Started;
    m_job = Job::Write;
    // Starts the ten seconds within which finishWrite() may repeat a refused start.
    m_busyRetry.start();
    burn::burn_disc_write(m_writeOpts, m_disc);
    m_poll.start();
    return RecorderResult::success();
}

// Returns without waiting for the end of the job. The poll timer or the verify thread goes on
// until the work has stopped, and finishWrite() or verifyDone() then reports the outcome. An erase
// is not affected.
void Recorder::cancel()
{
    if (m_job == Job::Write && m_drive) {
        m_cancelled = true;
        // The image generator stops too, so that libburn's writer does not
        // wait for data that never comes.
        burn::burn_source* stream = libburnSource(m_source);
        if (stream->version >= 1 && stream->cancel)
            stream->cancel(stream);
        burn::burn_drive_cancel(m_drive);
    } else if (m_job == Job::Verify) {
        m_stopVerify = true;
    }
}

void Recorder::poll()
{
    if (m_job == Job::Erase) {
        if (burn::burn_drive_get_status(m_drive, nullptr) == burn::BURN_DRIVE_IDLE)
            finishErase();
        return;
    }
    if (m_job == Job::Write)
        pollWrite();
}

void Recorder::pollWrite()
{
    burn::burn_progress progress {};
    // m_phase only moves forward, so preparing, trackProgress and closing are emitted at most once
    // per write, while blockProgress follows each poll that finds the drive writing.
    switch (burn::burn_drive_get_status(m_drive, &progress)) {
    case burn::BURN_DRIVE_IDLE:
        finishWrite();
        break;
    case burn::BURN_DRIVE_WRITING:
    case burn::BURN_DRIVE_WRITING_SYNC:
        if (m_phase < Phase::Writing) {
            m_phase = Phase::Writing;
            Q_EMIT trackProgress(progress.track + 1, qMax(1, progress.tracks));
        }
        Q_EMIT blockProgress(progress.sector, progress.sectors);
        break;
    case burn::BURN_DRIVE_WRITING_LEADOUT:
    case burn::BURN_DRIVE_CLOSING_TRACK:
    case burn::BURN_DRIVE_CLOSING_SESSION:
        if (m_phase < Phase::Closing) {
            m_phase = Phase::Closing;
            Q_EMIT closing(estimatedSeconds(true));
        }
        break;
    default:
        if (m_phase < Phase::Preparing) {
            m_phase = Phase::Preparing;
            Q_EMIT preparing(estimatedSeconds(false));
        }
        break;
    }
}

// Fixed figures, not measurements: a real drive (role 1) gets 10 seconds for preparing and 30 for
// closing, other drives 1.
int Recorder::estimatedSeconds(bool closing) const
{
    if (burn::burn_drive_get_drive_role(m_drive) != 1)
        return 1;
    return closing ? 30 : 10;
}

void Recorder::finishErase()
{
    m_poll.stop();
    const bool blank = burn::burn_drive_wrote_well(m_drive)
        && burn::burn_disc_get_status(m_drive) == burn::BURN_DISC_BLANK;
    endJob(blank ? RecorderResult::success()
                 : RecorderResult::failed(orFallback(BurnLibrary::takeLastMessage(),
                                                     QStringLiteral("The medium was not erased."))));
}

void Recorder::finishWrite()
{
    // A write refused at once leaves wrote_well as the last write left it;
    // only a queued error tells. libburn refuses while the writer thread
    // of a cancelled write still winds down: try again for a while.
    const QString refusal = BurnLibrary::takeLastMessage();
    // Started means that no poll has yet seen this write running. The timer keeps going and the
    // write objects are kept, so the next poll judges the new attempt.
    if (m_phase == Phase::Started && refusal.startsWith(QStringLiteral("A drive operation is still going on"))
        && m_busyRetry.elapsed() < SettleMs) {
        QThread::msleep(PollMs * 2);
        // What the old writer said on its way out is not about this write.
        BurnLibrary::takeLastMessage();
        burn::burn_disc_write(m_writeOpts, m_disc);
        return;
    }
    m_poll.stop();
    bool wroteWell = burn::burn_drive_wrote_well(m_drive) && refusal.isEmpty();
    // The stream must be gone before m_header is, so it is freed here and the header is cleared
    // only further down.
    freeWriteObjects();
    // Only now does the medium's start point at the new tree: a write that
    // failed or was cancelled leaves the earlier orders as they were.
    if (wroteWell && !m_cancelled && !m_header.isEmpty())
        wroteWell = burn::burn_random_access_write(m_drive, 0, m_header.data(), m_header.size(), 1) == 1;
    m_header.clear();
    // grab() empties the message queue, so `refusal` had to be taken before this.
    regrab();
    if (m_cancelled)
        return endJob({ RecorderResult::Outcome::Cancelled, cancelledText() });
    if (!wroteWell)
        return endJob(RecorderResult::failed(orFallback(refusal, QStringLiteral("The disc was not written."))));
    if (m_options.verify)
        return startVerify();
    endJob(RecorderResult::success());
}

void Recorder::startVerify()
{
    // regrab() may have failed. The data is written but cannot be checked, hence VerifyFailed and
    // not Failed.
    if (!m_drive)
        return endJob({ RecorderResult::Outcome::VerifyFailed, m_error });
    m_job = Job::Verify;
    m_stopVerify = false;
    Q_EMIT verifying();
    // The thread works on copies of these three, but uses `this` for m_stopVerify and for the
    // reply; the destructor therefore waits for it.
    burn::burn_drive* drive = m_drive;
    const DiscLayout layout = m_layout;
    const quint32 startBlock = m_treeStart;
    m_verifyThread = QThread::create([this, drive, layout, startBlock] {
        iso_data_source* source = DiscReadSource::fromDrive(drive);
        const QString difference = DiscVerifier::verify(source, startBlock, layout, m_stopVerify);
        if (source)
            iso_data_source_unref(source);
        QMetaObject::invokeMethod(this, [this, difference] { verifyDone(difference); }, Qt::QueuedConnection);
    });
    m_verifyThread->start();
}

void Recorder::verifyDone(const QString& difference)
{
    // The call was queued from inside the thread's function, so the thread may still be winding
    // down.
    m_verifyThread->wait();
    delete m_verifyThread;
    m_verifyThread = nullptr;
    // Tested before `difference`, which a stopped check fills as well.
    if (m_stopVerify)
        return endJob({ RecorderResult::Outcome::Cancelled, QStringLiteral("The check of the written disc was cancelled.") });
    if (!difference.isEmpty())
        return endJob({ RecorderResult::Outcome::VerifyFailed, difference });
    endJob(RecorderResult::success());
}

void Recorder::endJob(const RecorderResult& result)
{
    const Job job = m_job;
    // Cleared before the signals go out, so that a slot finds no job running.
    m_job = Job::None;
    if (job == Job::Erase) {
        Q_EMIT eraseFinished(result);
        return;
    }
    // A disc whose writing was cancelled or whose check failed is ejected too; only Failed leaves
    // it in the drive. The tray opens before writeFinished is emitted.
    if (m_options.ejectAfter && result.outcome != RecorderResult::Outcome::Failed)
        eject();
    Q_EMIT writeFinished(result);
}

// Works at each exit, even when only some of the objects were made, and leaves null pointers
// behind, so a repeated call does nothing. libburn counts references, so each call gives up only
// the one held here.
void Recorder::freeWriteObjects()
{
    if (m_track)
        burn::burn_track_free(m_track);
    if (m_session)
        burn::burn_session_free(m_session);
    if (m_disc)
        burn::burn_disc_free(m_disc);
    if (m_source)
        burn::burn_source_free(libburnSource(m_source));
    if (m_writeOpts)
        burn::burn_write_opts_free(m_writeOpts);
    m_track = nullptr;
    m_session = nullptr;
    m_disc = nullptr;
    m_source = nullptr;
    m_writeOpts = nullptr;
}
