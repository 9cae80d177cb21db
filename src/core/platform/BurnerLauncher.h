#pragma once

#include <QString>

// Starts the disc writer `vexoburner` and waits for it to end while the
// caller's event loop keeps running (its windows stay painted). The writer
// is the one beside this program's executable, else the first on PATH; it
// gets the program folder (--app-dir), so that it reads the same language
// file. No shell is involved: the order folder and the order id are two
// arguments of their own, whatever characters they hold. The writer's exit
// code is not examined.
class BurnerLauncher {
public:
    explicit BurnerLauncher(const QString& appDir);

    // The writer's executable; empty when there is none.
    QString programPath() const;
    // The writer exists and may be run; the windows offer the command
    // only then.
    bool isInstalled() const;
    // With an empty folder the writer starts without an order (its order
    // selection). False when it could not be started.
    bool run(const QString& folder = {}, const QString& orderId = {}) const;

private:
    QString m_appDir;
};
