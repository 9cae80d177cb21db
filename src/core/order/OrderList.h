#pragma once

#include <QList>
#include <QString>

// orders.list: the packaged, uploaded and saved orders of this user.
//
// "PACKED" and "UPLOADED" map the full path of an order folder to its title;
// "SAVED" maps the file name of a saved order in the data folder (the folder
// that holds orders.list) to its name. Every operation reads the file afresh
// and every change writes it at once (crash-safe), so orderdesk and
// vexoburner always see each other's state. Main thread only.
class OrderList {
public:
    static inline const QString Uploaded = QStringLiteral("UPLOADED");
    static inline const QString Packed = QStringLiteral("PACKED");
    static inline const QString Saved = QStringLiteral("SAVED");

    struct Entry {
        QString key;
        QString title;
    };

    explicit OrderList(const QString& filePath);

    const QString& filePath() const { return m_filePath; }
    QString dataFolder() const;

    // The section's keys in file order.
    QList<Entry> entries(const QString& section) const;
    bool contains(const QString& section, const QString& key) const;
    QString title(const QString& section, const QString& key) const;
    bool setTitle(const QString& section, const QString& key, const QString& title);
    bool remove(const QString& section, const QString& key);

    // Moves the folder's key from "PACKED" to "UPLOADED" with its title. A
    // folder that is not under "PACKED" keeps the title it already has under
    // "UPLOADED" (an order uploaded a second time).
    bool markUploaded(const QString& folder);

    // Deletes every "UPLOADED" or "PACKED" key whose folder no longer exists
    // and every "SAVED" key whose file no longer exists. False only when the
    // file could not be rewritten.
    bool prune();

    // Full path of a saved order's file; empty when the key is not a plain
    // file name (a key never leads outside the data folder).
    QString savedOrderPath(const QString& key) const;

    // A fresh "SAVED" key: a new GUID in braces, upper case, and ".zqs".
    static QString newSavedOrderKey();

private:
    bool exists(const QString& section, const QString& key) const;

    QString m_filePath;
};
