#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <future>
#include <map>

// The JPEGs of a list of pictures (JpegConverter), made on the queue's own
// thread pool a few entries ahead of the one the caller takes, so that the
// writer of pictures.data rarely waits and at most `ahead` + 1 JPEGs are in
// memory. The caller's thread takes the entries in rising order.
class JpegConversionQueue {
public:
    struct Result {
        QByteArray jpeg;
        QString error; // why `jpeg` is empty
    };

    // `paths` holds one entry per picture; an empty one is converted never.
    explicit JpegConversionQueue(const QStringList& paths, int ahead = QThread::idealThreadCount());
    // Waits for the conversions still running.
    ~JpegConversionQueue();
    JpegConversionQueue(const JpegConversionQueue&) = delete;
    JpegConversionQueue& operator=(const JpegConversionQueue&) = delete;

    // The JPEG of entry `index`, waiting for it; the next entries start.
    Result take(int index);

private:
    void startUpTo(int last);

    QStringList m_paths;
    int m_ahead;
    int m_nextToStart = 0;
    std::map<int, std::future<Result>> m_running;
    QThreadPool m_pool;
};
