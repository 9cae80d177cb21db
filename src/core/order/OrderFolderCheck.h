#pragma once

#include "order/OrderData.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <atomic>

class OrderFolder;

// The full check of a packaged order folder, read only: the checks of
// OrderFolder (codes 10001-10006), no symbolic link in the folder (a link
// would make the folder's files the bytes of some other place), then
// orders.data readable, the MD5 manifest matching orders.data and
// pictures.data, pictures.data readable to its end in the form
// customer.data names with every packaged name a plain file name of the
// folder, the picture count matching the pictures orders.data names, and
// every path of orders.data naming a packaged picture. Used by "order
// verify", the picture extraction and the import of an order folder.
class OrderFolderCheck {
public:
    // The checks in the order they run; None until one fails.
    enum class Check { None, Folder, Links, CustomerData, OrdersData, Manifest, PicturesData, PictureCount, PicturePaths };

    explicit OrderFolderCheck(const QString& folder) : m_folder(folder) {}

    // False at the first failed check; failedCheck(), errorCode() and
    // message() say which and why. Any thread (one run at a time). A raised
    // `stop` ends the reading of pictures.data early, as a failed check.
    bool run(const std::atomic_bool* stop = nullptr);

    const QString& folder() const { return m_folder; }
    Check failedCheck() const { return m_failed; }
    // The OrderFolder code of a failed folder or customer.data check, else 0.
    int errorCode() const { return m_code; }
    // English, for logs and the lab tool.
    const QString& message() const { return m_message; }
    // Of a folder that passed.
    const QString& orderId() const { return m_orderId; }
    int pictureCount() const { return int(m_packagedNames.size()); }

    // {"valid", "folder"} and on failure "check" (its name), "error_code"
    // and "message"; on success "order_id" and "pictures".
    QJsonObject result() const;
    static QString checkName(Check check);

    // Why a stored packaged name is not a plain file name (it could then
    // name a place outside the folder it is extracted to), naming it with
    // its bytes escaped; empty when it is one.
    static QString nameRefusal(const QByteArray& name);

    // The first entry of `folder` that is a symbolic link, by name; empty
    // when there is none.
    static QString linkInside(const QString& folder);

private:
    bool fail(Check check, const QString& message, int code = 0);
    bool checkPictures(bool compressed, const std::atomic_bool* stop);
    bool checkManifest(const OrderFolder& folder);
    bool checkPaths();

    QString m_folder;
    OrderData m_order;
    QStringList m_packagedNames;
    Check m_failed = Check::None;
    int m_code = 0;
    QString m_message;
    QString m_orderId;
};
