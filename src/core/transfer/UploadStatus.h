#pragma once

#include "transfer/UploadQueue.h"

#include <QList>
#include <QString>

class Language;

// What the upload window shows of the queue at one moment: a row per entry,
// the caption, the time to the end and which buttons apply. Built on the
// interface thread; the entries' figures may move while it is built.
class UploadStatus {
public:
    struct Row {
        QString orderId;
        int percent = 0;
    };

    static UploadStatus of(const UploadQueue& queue, const Language& language);
    static UploadStatus of(const QList<UploadQueue::Entry>& entries, bool working, int secondsToEnd,
                           const Language& language);

    // "<h> hour <m> minute <s> sec.": seconds are shown only below a minute.
    static QString formatTime(const Language& language, int seconds);

    QList<Row> rows;
    QString caption;
    QString timeText;
    bool cancelVisible = false;
    bool restartVisible = false;
    bool closeVisible = false;
    bool clearVisible = false;
    // No worker runs and every entry (at least one) is Uploaded.
    bool complete = false;
};
