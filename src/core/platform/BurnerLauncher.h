#pragma once

#include <QString>

// Starts the disc writer `vexoburner` of the program folder and waits for it
// to end while the caller's event loop keeps running (its windows stay
// painted). No shell is involved: the order folder and the order id are two
// arguments of their own, whatever characters they hold. The writer's exit
// code is not examined.
class BurnerLauncher {
public:
    explicit BurnerLauncher(const QString& appDir);

    QString programPath() const;
    // The program file exists and may be run; the windows offer the
    // command only then.
    bool isInstalled() const;
    // With an empty folder the writer starts without arguments (its order
    // selection). False when it could not be started.
    bool run(const QString& folder = {}, const QString& orderId = {}) const;

private:
    QString m_appDir;
};
