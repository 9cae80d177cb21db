#pragma once

#include <QString>

// Copies a packaged order folder into another folder, so that a copy that
// carries the order's name is always whole: the files go to a staging folder
// beside the target first, are checked (sizes, and the MD5 of pictures.data
// and orders.data against the manifest of customer.data), and only then is
// the staging folder renamed. On any failure the staging folder is removed.
class OrderFolderCopy {
public:
    // `folder` into `destination`/<folder's name>; an existing target is
    // never replaced. False, with `error` saying why, when the copy failed.
    static bool copy(const QString& folder, const QString& destination, QString* error = nullptr);

private:
    static bool copyFiles(const QString& from, const QString& to, QString& error);
    static bool verify(const QString& copy, QString& error);
};
