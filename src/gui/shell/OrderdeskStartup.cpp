#include "shell/OrderdeskStartup.h"

#include "config/SettingsSchema.h"
#include "config/Settings.h"
#include "platform/PowerOff.h"
#include "platform/SingleInstanceGuard.h"
#include "platform/TerminationSignal.h"
#include "shell/MainWindow.h"
#include "shell/SplashScreen.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

void processEvents()
{
    QCoreApplication::processEvents();
}

int runFirstInstance(SingleInstanceGuard& guard, const QStringList& arguments)
{
    // Asked to end from outside, the program still leaves through its
    // normal path and saves its settings.
    const TerminationSignal termination;
    auto splash = std::make_unique<SplashScreen>();
    splash->show();
    splash->addLine(QStringLiteral("Start Lumora"));
    processEvents();

    MainWindow::Startup startup;
    startup.appDir = Settings::appDirFrom(arguments);
    startup.parameters = Settings::picturePaths(arguments);
    startup.splashLine = [&splash](const QString& line) {
        splash->addLine(line);
        processEvents();
    };
    startup.powerOff = PowerOff::viaLogind;
    MainWindow main(std::move(startup));
    guard.setOnPayload([&main](const SingleInstanceGuard::Payload& payload) { main.receivePayload(payload); });

    const Language& language = main.language();
    const QString loading = language.text(QStringLiteral("loading"), QStringLiteral("003"),
                                          QStringLiteral("Program is loading..."));
    splash->addLine(language.text(QStringLiteral("loading"), QStringLiteral("003"),
                                  QStringLiteral("Program is loading.")));
    for (int dots : { 2, 5, 8, 10, 14 }) {
        splash->setLastLine(loading + QString(dots, QLatin1Char('.')));
        processEvents();
    }
    const QString information = language.text(QStringLiteral("loading"), QStringLiteral("004"),
                                              QStringLiteral("Loading information files..."));
    splash->addLine(information);
    splash->setLastLine(information + QStringLiteral("..."));
    main.loadInformationPages();
    splash->setLastLine(information + QStringLiteral("......"));
    processEvents();

    splash->addLine(language.text(QStringLiteral("loading"), QStringLiteral("005"), QStringLiteral("Run program.")));
    main.refreshOrderViews();
    splash.reset();
    processEvents();
    main.showMaximized();
    main.flushPendingFiles();
    if (termination.requested())
        return 0;
    // The start-up update check talks to the lab's servers (up to a reply
    // timeout each): it runs once the window is on the screen, never before.
    if (SettingsSchema::readBool(main.oxIni(), SettingsSchema::UpdateAutoUpdate))
        QTimer::singleShot(0, &main, [&main] { main.autoUpdateCheck(); });
    return QApplication::exec();
}

}

int OrderdeskStartup::run(const QStringList& arguments)
{
    try {
        SingleInstanceGuard guard;
        if (guard.alreadyRunning(Settings::picturePaths(arguments)))
            return 0;
        return runFirstInstance(guard, arguments);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orderdesk: %s\n", error.what());
        return 1;
    }
}
