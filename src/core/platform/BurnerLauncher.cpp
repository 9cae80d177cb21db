#include "platform/BurnerLauncher.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

BurnerLauncher::BurnerLauncher(const QString& appDir)
    : m_appDir(appDir)
{
}

QString BurnerLauncher::programPath() const
{
    return QDir(m_appDir).filePath(QStringLiteral("vexoburner"));
}

bool BurnerLauncher::isInstalled() const
{
    const QFileInfo program(programPath());
    return program.isFile() && program.isExecutable();
}

bool BurnerLauncher::run(const QString& folder, const QString& orderId) const
{
    if (!isInstalled())
        return false;
    QStringList arguments;
    if (!folder.isEmpty())
        arguments << folder << orderId;
    QProcess process;
    process.setProgram(programPath());
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    QEventLoop loop;
    bool started = true;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            started = false;
            loop.quit();
        }
    });
    process.start();
    if (started && process.state() != QProcess::NotRunning)
        loop.exec();
    return started;
}
