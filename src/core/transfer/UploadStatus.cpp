/*
 * Turns the upload queue's state into the texts, rows and button flags of the upload window. The
 * queue overload gathers the figures and hands them to the list overload, which makes one pass
 * over the entries and then picks the caption from what that pass found. Nothing is kept between
 * calls, so each call builds a fresh status.
 */
#include "transfer/UploadStatus.h"

#include "config/Language.h"
#include "io/Rounding.h"

#include <algorithm>

namespace {
const QString Section = QStringLiteral("frmUpload");

QString text(const Language& language, const char* key, const char* fallback)
{
    return language.text(Section, QLatin1String(key), QLatin1String(fallback));
}
}

UploadStatus UploadStatus::of(const UploadQueue& queue, const Language& language)
{
    // Read before the entries: the worker settles its order's state before it clears this flag, so
    // an idle queue is not paired with a state still in progress.
    const bool working = queue.working();
    return of(queue.entries(), working, queue.secondsToEnd(), language);
}

UploadStatus UploadStatus::of(const QList<UploadQueue::Entry>& entries, bool working, int secondsToEnd,
                              const Language& language)
{
    UploadStatus status;
    qint64 sum = 0;
    bool unfinished = false;
    bool waiting = false;
    bool networkAway = false;
    for (const UploadQueue::Entry& entry : entries) {
        const int percent = UploadQueue::orderPercent(*entry);
        const QueuedUpload::UploadState state = entry->state;
        status.rows.append({ entry->orderId, percent });
        sum += percent;
        unfinished = unfinished || state != QueuedUpload::UploadState::Uploaded;
        waiting = waiting || state == QueuedUpload::UploadState::Waiting;
        networkAway = networkAway || entry->waitingForNetwork;
    }
    status.timeText = formatTime(language, secondsToEnd);
    if (working) {
        // Orders count equally whatever their size: 100 and 40 percent show as 70%. An empty list
        // must not reach the division.
        const qint64 average = entries.isEmpty() ? 0 : roundHalfEven(double(sum) / double(entries.size()));
        status.caption = text(language, "109.012", "Upload") + QStringLiteral(": ") + QString::number(average)
            + QLatin1Char('%');
        // No failure and no meaningful time to the end while the network is away.
        if (networkAway) {
            status.timeText = text(language, "109.015", "waiting for the network");
            status.caption += QStringLiteral(" – ") + status.timeText;
        }
    } else if (unfinished) {
        status.caption = text(language, "109.014", "Upload is failed");
    } else {
        status.caption = text(language, "109.013", "Upload is complete");
        // An empty list gets the same caption but does not count as complete.
        status.complete = !entries.isEmpty();
    }
    status.cancelVisible = working;
    // A list with entries offers a restart only if one of them is Waiting; Failed orders alone do
    // not bring the button up.
    status.restartVisible = !working && (entries.isEmpty() || waiting);
    status.closeVisible = !working;
    status.clearVisible = !working;
    return status;
}

QString UploadStatus::formatTime(const Language& language, int seconds)
{
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    // 3725 seconds give 1 hour 2 minute 0 sec., while 45 give 0 hour 0 minute 45 sec.
    const int secondsPart = hours == 0 && minutes == 0 ? seconds : 0;
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(QString::number(hours), text(language, "109.009", "hour"), QString::number(minutes),
             text(language, "109.010", "minute"), QString::number(secondsPart), text(language, "109.011", "sec."));
}
