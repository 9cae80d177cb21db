// Start-up time of orderdesk against a bare Qt main window (bench_BareWindow),
// started alternately on the same X display: the time from starting the
// process to the mapping of its top-level window captioned "Lumora" (the
// splash has no such caption). Each process is then ended with SIGTERM.
//
//   bench_Startup --orderdesk PATH --bare PATH --app-dir DIR [--rounds 5]
//
// Run it as a normal user on an X display (Xvfb), with HOME and the XDG
// folders pointing at a scratch folder; bench/startup.sh does all that.
// Prints each round, then one line of key=value figures (medians, seconds).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <poll.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

const char* const Caption = "Lumora";

QString argument(const QStringList& args, const QString& name, const QString& fallback = {})
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

QByteArray windowName(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return {};
    const QByteArray name(static_cast<const char*>(xcb_get_property_value(reply)),
        xcb_get_property_value_length(reply));
    free(reply);
    return name;
}

// Seconds from the start of `program` to the mapping of its main window;
// -1 when it does not appear within a minute.
double timeToWindow(xcb_connection_t* connection, const QString& program, const QStringList& arguments)
{
    while (xcb_generic_event_t* stale = xcb_poll_for_event(connection))
        free(stale);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    double seconds = -1;
    pollfd watch { xcb_get_file_descriptor(connection), POLLIN, 0 };
    while (seconds < 0 && clock.elapsed() < 60000) {
        poll(&watch, 1, 100);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && seconds < 0) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (windowName(connection, map->window) == Caption)
                    seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            }
            free(event);
        }
    }
    // Let it finish what follows the first paint (the web pages) before
    // ending it, so the next start meets an idle machine.
    process.waitForFinished(3000);
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
    return seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString orderdesk = argument(args, QStringLiteral("--orderdesk"));
    const QString bare = argument(args, QStringLiteral("--bare"));
    const QString appDir = argument(args, QStringLiteral("--app-dir"));
    const int rounds = argument(args, QStringLiteral("--rounds"), QStringLiteral("5")).toInt();
    if (orderdesk.isEmpty() || bare.isEmpty() || appDir.isEmpty() || rounds < 1) {
        std::fprintf(stderr, "usage: bench_Startup --orderdesk PATH --bare PATH --app-dir DIR [--rounds N]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "bench_Startup: no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    std::vector<double> bareTimes;
    std::vector<double> orderdeskTimes;
    for (int round = 1; round <= rounds; ++round) {
        const double bareTime = timeToWindow(connection, bare, {});
        const double orderdeskTime = timeToWindow(connection, orderdesk, { QStringLiteral("--app-dir"), appDir });
        std::printf("round %d: bare %.3f s, orderdesk %.3f s\n", round, bareTime, orderdeskTime);
        std::fflush(stdout);
        if (bareTime < 0 || orderdeskTime < 0) {
            std::fprintf(stderr, "bench_Startup: a window did not appear\n");
            return 1;
        }
        bareTimes.push_back(bareTime);
        orderdeskTimes.push_back(orderdeskTime);
    }
    const double bareMedian = median(bareTimes);
    const double orderdeskMedian = median(orderdeskTimes);
    std::printf("bare_window_s=%.3f orderdesk_window_s=%.3f ratio=%.2f rounds=%d\n", bareMedian, orderdeskMedian,
        orderdeskMedian / bareMedian, rounds);
    xcb_disconnect(connection);
    return 0;
}
