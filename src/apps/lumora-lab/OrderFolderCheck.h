#pragma once

#include "order/OrderData.h"

#include <QJsonObject>
#include <QString>

// The checks of "order verify" over a packaged order folder: the checks of
// OrderFolder (codes 10001-10006), then orders.data readable, pictures.data
// readable to its end in the form customer.data names, the MD5 manifest
// matching both files, the picture count matching the pictures orders.data
// names, and every path of orders.data naming a packaged picture.
class OrderFolderCheck {
public:
    explicit OrderFolderCheck(const QString& folder) : m_folder(folder) {}

    // False at the first failed check; result() says which.
    bool run();
    // {"valid", "folder"} and on failure "check", "error_code" (the
    // OrderFolder code, 0 for the further checks) and "message"; on success
    // "order_id" and "pictures".
    const QJsonObject& result() const { return m_result; }

private:
    bool fail(const QString& check, const QString& message, int code = 0);
    bool checkPictures(bool compressed);
    bool checkManifest(const QJsonObject& manifest);
    bool checkPaths();

    QString m_folder;
    OrderData m_order;
    QStringList m_packagedNames;
    QJsonObject m_result;
};
