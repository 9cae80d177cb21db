/*
 * Prints the version when that is the sole argument; otherwise it prepares the environment,
 * creates the application and returns the startup routine's result. With further arguments,
 * --version leads to a normal start.
 */
#include "shell/GuardedApplication.h"
#include "shell/GuiEnvironment.h"
#include "shell/MainWindow.h"
#include "shell/OrderdeskStartup.h"
#include "version/ProgramVersion.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    // Answered before the QApplication exists, so that it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("orderdesk %s\n", qPrintable(ProgramVersion::Text));
        return 0;
    }
    GuiEnvironment::prepare();
    GuardedApplication app(argc, argv, QStringLiteral("Lumora"));
    return OrderdeskStartup::run(QApplication::arguments());
}
