#pragma once

#include <QString>
#include <optional>

// The log-on autostart of the program: an XDG autostart desktop entry
// "lumora.desktop" in the user's autostart folder whose Exec line starts the
// program by its full path. The path is always written as one quoted
// argument, so blanks or shell characters in it cannot change the command.
class AutostartEntry {
public:
    explicit AutostartEntry(QString folder = defaultFolder());

    // $XDG_CONFIG_HOME/autostart (~/.config/autostart when unset).
    static QString defaultFolder();
    // The Exec value that runs exactly `programPath` with no arguments;
    // nullopt for a path that is not absolute or holds control characters.
    static std::optional<QString> execValue(const QString& programPath);

    QString filePath() const;
    bool exists() const;
    // Writes the entry (creating the folder) or removes it; removing an
    // absent entry succeeds. False with lastError() on failure.
    bool update(bool enabled, const QString& programPath);
    bool write(const QString& programPath);
    bool remove();
    QString lastError() const { return m_lastError; }

private:
    bool fail(const QString& message);

    QString m_folder;
    QString m_lastError;
};
