/*
 * Creates, finds and removes one desktop entry file that makes the session start the program at
 * log-on. The update method chooses between write and remove; write first turns the path into a
 * quoted Exec value and refuses one it cannot express. Both clear the last error at their start
 * and report through fail, so lastError describes the latest attempt.
 */
#include "platform/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString entryName = QStringLiteral("lumora.desktop");

// A line break in the path would end the Exec line and let the rest be read as further keys.
bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}
}

AutostartEntry::AutostartEntry(QString folder)
    : m_folder(std::move(folder))
{
}

QString AutostartEntry::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart");
}

std::optional<QString> AutostartEntry::execValue(const QString& programPath)
{
    if (programPath.isEmpty() || !QDir::isAbsolutePath(programPath) || hasControlCharacter(programPath))
        return std::nullopt;
    // Desktop Entry quoting: inside double quotes '"', '`', '$' and '\' take
    // a backslash; '%' is doubled so it is no field code. The value is then
    // a string value, whose own escaping doubles every backslash.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    // Must follow the loop, so that it also doubles the backslashes added there. A path /opt/a$b
    // becomes "/opt/a\$b" and then "/opt/a\\$b"; a backslash in the path ends up as four.
    return quoted.replace(u'\\', QStringLiteral("\\\\"));
}

QString AutostartEntry::filePath() const
{
    return QDir(m_folder).filePath(entryName);
}

bool AutostartEntry::exists() const
{
    return QFileInfo::exists(filePath());
}

bool AutostartEntry::update(bool enabled, const QString& programPath)
{
    return enabled ? write(programPath) : remove();
}

bool AutostartEntry::write(const QString& programPath)
{
    m_lastError.clear();
    // Checked before the folder is created, so a refused path leaves nothing on disk.
    const std::optional<QString> exec = execValue(programPath);
    if (!exec)
        return fail(QStringLiteral("Program path not usable for autostart: %1").arg(programPath));
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("Cannot create folder %1").arg(m_folder));
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Lumora\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(*exec);
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // The result needs no check: QSaveFile remembers a write error and commit then fails. Until
    // commit succeeds, an existing entry stays intact.
    file.write(text.toUtf8());
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool AutostartEntry::remove()
{
    m_lastError.clear();
    QFile file(filePath());
    if (!file.exists() || file.remove())
        return true;
    return fail(file.errorString());
}

// Returns false so that callers can record the message and leave in one statement.
bool AutostartEntry::fail(const QString& message)
{
    m_lastError = message;
    return false;
}
