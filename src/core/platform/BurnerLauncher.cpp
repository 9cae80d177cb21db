/*
 * Finds the disc writer and runs it as a child process, blocking the caller in a nested event loop
 * until it ends. The path is looked up anew for each run, so a writer installed or removed
 * meanwhile is noticed.
 */
#include "platform/BurnerLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

BurnerLauncher::BurnerLauncher(const QString& appDir)
    : m_appDir(appDir)
{
}

QString BurnerLauncher::programPath() const
{
    const QString name = QStringLiteral("vexoburner");
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    // A directory can carry the executable bit too, hence the file test.
    if (beside.isFile() && beside.isExecutable())
        return beside.filePath();
    return QStandardPaths::findExecutable(name);
}

bool BurnerLauncher::isInstalled() const
{
    return !programPath().isEmpty();
}

bool BurnerLauncher::run(const QString& folder, const QString& orderId) const
{
    const QString program = programPath();
    if (program.isEmpty())
        return false;
    QStringList arguments;
    if (!m_appDir.isEmpty())
        arguments << QStringLiteral("--app-dir") << m_appDir;
    // Without a folder the order id is dropped as well.
    if (!folder.isEmpty())
        arguments << folder << orderId;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    QEventLoop loop;
    bool started = true;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        // Other errors need no quit here: after a crash, finished is still emitted, but a failed
        // start never emits it.
        if (error == QProcess::FailedToStart) {
            started = false;
            loop.quit();
        }
    });
    process.start();
    // A start can fail inside start() itself, before the loop runs. That quit would be lost and
    // exec would then wait forever.
    if (started && process.state() != QProcess::NotRunning)
        loop.exec();
    return started;
}
