#include "shell/OrderdeskStartup.h"

#include "config/SettingsSchema.h"
#include "config/Settings.h"
#include "platform/ExitWatchdog.h"
#include "platform/PowerOff.h"
#include "platform/SingleInstanceGuard.h"
#include "platform/TerminationSignal.h"
#include "shell/AfterFirstPaint.h"
#include "shell/GuardedApplication.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <exception>

namespace {

// Longest time the program may take to end once its window is gone.
constexpr int EndLimitMs = 20000;

int runFirstInstance(SingleInstanceGuard& guard, const QStringList& arguments)
{
    // Asked to end from outside, the program still leaves through its
    // normal path and saves its settings.
    const TerminationSignal termination;
    MainWindow::Startup startup;
    startup.appDir = Settings::appDirFrom(arguments);
    startup.parameters = Settings::picturePaths(arguments);
    startup.powerOff = PowerOff::viaLogind;
    startup.completeLater = true;
    MainWindow main(std::move(startup));
    if (auto* guarded = qobject_cast<GuardedApplication*>(QCoreApplication::instance()))
        guarded->setLanguage(main.language());
    guard.setOnPayload([&main](const SingleInstanceGuard::Payload& payload) { main.receivePayload(payload); });
    // From the moment the window goes, later starts open their own window
    // rather than handing their pictures to a process that is ending, and
    // nothing the ending waits for can keep the process alive for good.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &main, [&guard] {
        guard.stopListening();
        ExitWatchdog::arm(EndLimitMs, 1);
    });

    // The window appears with its first screen; the other pages, the lab's
    // web pages and the start-up update check follow its first paint.
    main.refreshOrderViews();
    main.showMaximized();
    AfterFirstPaint::run(&main, [&main] {
        main.completeStartup();
        main.loadInformationPages();
        main.refreshOrderViews();
        main.flushPendingFiles();
        // The update check talks to the lab's servers (up to a reply
        // timeout each): it runs once the window is on the screen.
        if (SettingsSchema::readBool(main.ini(), SettingsSchema::UpdateAutoUpdate))
            QTimer::singleShot(0, &main, [&main] { main.autoUpdateCheck(); });
    });
    if (termination.requested())
        return 0;
    return QApplication::exec();
}

}

int OrderdeskStartup::run(const QStringList& arguments)
{
    try {
        SingleInstanceGuard guard;
        if (guard.alreadyRunning(Settings::picturePaths(arguments)))
            return 0;
        if (!guard.handOverFailure().isEmpty())
            std::fprintf(stderr, "orderdesk: %s; this start opens a window of its own\n",
                         qUtf8Printable(guard.handOverFailure()));
        return runFirstInstance(guard, arguments);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orderdesk: %s\n", error.what());
        return 1;
    }
}
