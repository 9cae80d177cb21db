// The picture browser on a large folder, offscreen, with real thumbnails for
// every picture: the time until the whole folder is listed (placeholders),
// until the last thumbnail, the longest event-loop block, and a folder
// switch half-way through the listing that must drop the old work. Driven
// by bench/browser.sh, which times vipsthumbnail on the same pictures.
//
// Usage: bench_Browser BIG_DIR PICTURES SMALL_DIR SMALL_PICTURES

#include "LoopGapMeter.h"
#include "browser/PictureBrowser.h"
#include "browser/PictureList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Runs the event loop until `done` holds; false after `timeoutMs`.
template<typename Condition>
bool runUntil(Condition done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: bench_Browser BIG_DIR PICTURES SMALL_DIR SMALL_PICTURES\n");
        return 2;
    }
    const QString big = args[1];
    const int pictures = args[2].toInt();
    const QString small = args[3];
    const int smallPictures = args[4].toInt();

    PictureBrowser browser;
    browser.setThreadCount(2);
    browser.setForceThumbnail(true);
    browser.resize(250, 700);
    browser.show();
    QCoreApplication::processEvents();

    LoopGapMeter gaps;
    bool listed = false;
    QObject::connect(&browser, &PictureBrowser::listed, [&] { listed = true; });

    gaps.start();
    browser.showFolder(big);
    if (!runUntil([&] { return browser.pictureList()->count() == pictures || listed; }, 600000))
        return 1;
    const qint64 listedMs = gaps.elapsed();
    if (!runUntil([&] { return listed; }, 600000))
        return 1;
    const double seconds = static_cast<double>(gaps.elapsed()) / 1000.0;
    if (browser.pictureCount() != pictures) {
        std::fprintf(stderr, "%d pictures listed instead of %d\n", browser.pictureCount(), pictures);
        return 1;
    }

    // The same folder again, switched away from half-way.
    listed = false;
    browser.showFolder(big);
    runUntil([] { return false; }, static_cast<int>(seconds * 500));
    const qint64 switchStart = gaps.elapsed();
    browser.showFolder(small);
    if (!runUntil([&] { return listed; }, 600000))
        return 1;
    const qint64 switchMs = gaps.elapsed() - switchStart;
    std::fprintf(stderr, "longest block ended at %lld ms; first listing ended at %.0f ms, switch at %lld ms\n",
                 static_cast<long long>(gaps.blockedAt()), seconds * 1000, static_cast<long long>(switchStart));
    // Nothing of the old folder arrives afterwards.
    runUntil([] { return false; }, 1000);
    gaps.stop();
    const bool stopped = browser.pictureList()->count() == smallPictures;
    std::printf("listed_ms=%lld seconds=%.2f switch_ms=%lld old_work_stopped=%s blocked_ms_max=%lld\n",
                static_cast<long long>(listedMs), seconds, static_cast<long long>(switchMs),
                stopped ? "yes" : "no", static_cast<long long>(gaps.blockedMax()));
    return stopped ? 0 : 1;
}
