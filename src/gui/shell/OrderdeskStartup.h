#pragma once

#include <QStringList>

// The entry sequence of orderdesk: hands the picture paths to a running
// instance and ends, or shows the splash, creates the main window and the
// other windows in their fixed order, and runs the message loop.
class OrderdeskStartup {
public:
    // `arguments`: the process's command line, program name first. Returns
    // the exit code. Needs the QApplication.
    static int run(const QStringList& arguments);
};
