#pragma once

#include "backend/DiscLayout.h"
#include "backend/RecorderResult.h"

#include <QObject>
#include <QString>
#include <atomic>

class QThread;

// Writes the disc of a layout into an .iso file instead of onto a disc, for
// customers without a recorder or who burn elsewhere. The image is written
// on a thread of its own into a temporary file beside the target that
// replaces it only when complete: a failure (a full disk, a cancel) leaves
// no partial image under the chosen name and an older file there untouched.
// Events arrive on the writer's thread (the GUI thread) through queued calls.
class DiscImageWriter : public QObject {
    Q_OBJECT

public:
    explicit DiscImageWriter(QObject* parent = nullptr);
    // Stops a running write and waits for its thread.
    ~DiscImageWriter() override;

    // Refused before writing when the layout has a problem, the target
    // folder is missing or has less free space than the image needs.
    // Otherwise progress..., [verifying], finished follow.
    RecorderResult start(const DiscLayout& layout, const QString& path, bool verify);
    void cancel() { m_stop = true; }
    bool isBusy() const { return m_thread != nullptr; }
    // Size of the image being written, in bytes.
    qint64 imageBytes() const { return m_imageBytes; }

Q_SIGNALS:
    void progress(qint64 done, qint64 total);
    void verifying();
    void finished(const RecorderResult& result);

private:
    RecorderResult writeImage(struct burn_source* source, const QString& path);
    void done(const RecorderResult& result);
    RecorderResult noSpace(const QString& path, qint64 available) const;

    QThread* m_thread = nullptr;
    std::atomic_bool m_stop = false;
    qint64 m_imageBytes = 0;
};
