/*
 * Builds an ISO image from a disc layout and saves it as a file on a thread of its own, optionally
 * comparing the saved file with the layout afterwards. start() makes the checks that need no
 * writing and returns at once; later results arrive as signals, posted to the thread this object
 * lives in. A non-null m_thread marks a run in progress, and m_stop asks it to end. m_imageBytes
 * is set before the thread starts and only read during the run.
 */
#include "backend/DiscImageWriter.h"
#include "backend/BurnHeaders.h"
#include "backend/DiscReadSource.h"
#include "backend/DiscVerifier.h"
#include "backend/IsoImageBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QThread>

namespace {
constexpr qint64 ChunkBytes = 1024 * 1024;

QString cancelledText()
{
    return QStringLiteral("The disc image was cancelled; nothing was saved.");
}
}

DiscImageWriter::DiscImageWriter(QObject* parent)
    : QObject(parent)
{
}

DiscImageWriter::~DiscImageWriter()
{
    // The thread uses this object, so it must have ended before the members go, and a running
    // QThread must not be deleted. The done() call it posts is dropped with the object, so
    // finished() is not emitted in this case.
    if (m_thread) {
        m_stop = true;
        m_thread->wait();
        delete m_thread;
    }
}

RecorderResult DiscImageWriter::start(const DiscLayout& layout, const QString& path, bool verify)
{
    if (m_thread)
        return RecorderResult::failed(QStringLiteral("A disc image is being written already."));
    const QString problem = layout.problemText();
    if (!problem.isEmpty())
        return RecorderResult::failed(problem);
    const QFileInfo target(path);
    if (path.isEmpty() || target.isDir() || !target.absoluteDir().exists())
        return RecorderResult::failed(QStringLiteral("The disc image cannot be saved as %1.").arg(path));
    // Saving replaces the target: a pipe or a device would become a plain file.
    if (target.exists() && !target.isFile())
        return RecorderResult::failed(QStringLiteral("The disc image cannot be saved as %1: it exists and is not a regular file.").arg(path));

    IsoImageBuilder builder;
    if (!builder.addLayout(layout))
        return RecorderResult::failed(builder.errorText());
    burn_source* source = builder.createSource(0);
    if (!source)
        return RecorderResult::failed(builder.errorText());
    m_imageBytes = libburnSource(source)->get_size(libburnSource(source));
    const QStorageInfo storage(target.absolutePath());
    if (storage.isValid() && storage.bytesAvailable() < m_imageBytes) {
        // No thread has taken over the source yet, so this early return must free it; otherwise
        // writeImage() does.
        burn::burn_source_free(libburnSource(source));
        return noSpace(target.absoluteFilePath(), storage.bytesAvailable());
    }

    // Cleared for each run, or an earlier cancel would stop the new one at its first chunk.
    m_stop = false;
    // Path, layout and flag are captured by value, because start() returns while the thread still
    // needs them.
    m_thread = QThread::create([this, source, path, layout, verify] {
        RecorderResult result = writeImage(source, path);
        if (result.ok() && verify) {
            QMetaObject::invokeMethod(this, [this] { Q_EMIT verifying(); }, Qt::QueuedConnection);
            iso_data_source* read = DiscReadSource::fromFile(path);
            const QString difference = DiscVerifier::verify(read, 0, layout, m_stop);
            if (read)
                iso_data_source_unref(read);
            // Tested before the difference, so that a check broken off half-way is not reported as
            // a mismatch. The image is already saved at this point and stays.
            if (m_stop)
                result = { RecorderResult::Outcome::Cancelled, QStringLiteral("The check of the disc image was cancelled.") };
            else if (!difference.isEmpty())
                result = { RecorderResult::Outcome::VerifyFailed, difference };
        }
        QMetaObject::invokeMethod(this, [this, result] { done(result); }, Qt::QueuedConnection);
    });
    m_thread->start();
    return RecorderResult::success();
}

// On the writer thread: the stream into a temporary file that becomes
// `path` only when every byte is on disk.
RecorderResult DiscImageWriter::writeImage(burn_source* image, const QString& path)
{
    burn::burn_source* source = libburnSource(image);
    RecorderResult result;
    QSaveFile file(path);
    // A failed open does not return here: the loop is skipped and control runs down to the
    // clean-up, which frees the source.
    if (!file.open(QIODevice::WriteOnly))
        result = RecorderResult::failed(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QByteArray buffer(ChunkBytes, Qt::Uninitialized);
    qint64 done = 0;
    int reportedPercent = -1;
    while (result.ok() && done < m_imageBytes) {
        if (m_stop) {
            result = { RecorderResult::Outcome::Cancelled, cancelledText() };
            break;
        }
        // Whole blocks only: the stream ends on a block boundary.
        const qint64 want = qMin(ChunkBytes, m_imageBytes - done);
        const int got = source->read_xt(source, reinterpret_cast<unsigned char*>(buffer.data()), int(want));
        // Bytes are still owed inside this loop, so an early end (0) is as much a failure as an
        // error (-1).
        if (got <= 0) {
            result = RecorderResult::failed(QStringLiteral("The disc image could not be built (a file was changed or removed while it was read)."));
            break;
        }
        if (file.write(buffer.constData(), got) != got) {
            result = RecorderResult::failed(QStringLiteral("%1: %2").arg(path, file.errorString()));
            break;
        }
        done += got;
        // Posting only when the whole percentage changes limits a run to 101 progress signals, 0
        // to 100, however many chunks there are.
        const int percent = int(done * 100 / m_imageBytes);
        if (percent != reportedPercent) {
            reportedPercent = percent;
            QMetaObject::invokeMethod(this, [this, done] { Q_EMIT progress(done, m_imageBytes); }, Qt::QueuedConnection);
        }
    }
    if (!result.ok()) {
        // The cancel member exists only from version 1 of the source structure, so the version is
        // tested first.
        if (source->version >= 1 && source->cancel)
            source->cancel(source);
        // The temporary file is discarded, and a file already at `path` keeps its old content.
        file.cancelWriting();
        // The folder filled up while the image was written.
        const QStorageInfo storage(QFileInfo(path).absolutePath());
        // Only a real failure is turned into the no-space result; a cancel stays a cancel even on
        // a full disk.
        if (result.outcome == RecorderResult::Outcome::Failed && storage.isValid()
            && storage.bytesAvailable() < m_imageBytes)
            result = noSpace(path, storage.bytesAvailable());
    } else if (!file.commit()) {
        result = RecorderResult::failed(QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    burn::burn_source_free(source);
    return result;
}

RecorderResult DiscImageWriter::noSpace(const QString& path, qint64 available) const
{
    return RecorderResult::noSpace(QStringLiteral("The disc image %1 needs %2 bytes, but only %3 bytes are free there.")
                                       .arg(QDir::toNativeSeparators(path))
                                       .arg(m_imageBytes)
                                       .arg(available),
                                   m_imageBytes, available);
}

void DiscImageWriter::done(const RecorderResult& result)
{
    // The thread posted this call as its last step and may still be winding down, so it is waited
    // for before the delete.
    m_thread->wait();
    delete m_thread;
    // Cleared before the signal, so that a slot connected to finished() can call start() again
    // straight away.
    m_thread = nullptr;
    Q_EMIT finished(result);
}
