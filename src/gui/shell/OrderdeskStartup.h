#pragma once

#include <QStringList>

// The entry sequence of orderdesk: hands the picture paths to a running
// instance and ends, or shows the main window with its first screen,
// completes the other pages and loads the lab's web pages right after its
// first paint, and runs the message loop.
class OrderdeskStartup {
public:
    // `arguments`: the process's command line, program name first. Returns
    // the exit code. Needs the QApplication.
    static int run(const QStringList& arguments);
};
