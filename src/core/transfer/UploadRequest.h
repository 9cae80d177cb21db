#pragma once

#include <QString>
#include <QStringList>

class SecretProtector;
class IniFile;
class UploadQueue;
class Endpoint;

// The hand-off of a packaged order folder to the upload queue: the folder
// is checked as a packaged order, its order id read from customer.data and
// the list of files to send built with their sizes.
class UploadRequest {
public:
    enum class Outcome { Restarted, Queued, Invalid };

    // The main window's upload of a packaged order folder: a folder already
    // queued restarts the queue; otherwise the folder is opened, the queue
    // configured and the order added. Invalid: nothing was queued (the
    // window shows "errors"/"008").
    static Outcome uploadOrder(UploadQueue& queue, const QString& folder, const Endpoint& endpoint,
                               const IniFile& settings, const SecretProtector& protector);

    // The folder and its customer.data, orders.data and pictures.data exist
    // and customer.data is readable with an order id that can name a remote
    // folder. False with errorCode() (OrderFolder's codes) otherwise.
    bool open(const QString& folder);

    qint32 errorCode() const { return m_errorCode; }
    const QString& folder() const { return m_folder; }
    const QString& orderId() const { return m_orderId; }
    // "name=size" lines in sending order: customer.data, megrendeles.html
    // (only when it holds something), orders.data, pictures.data.
    const QStringList& files() const { return m_files; }

    // Queues the opened order.
    void addTo(UploadQueue& queue) const;

    // The queue's connection settings from the "upload" endpoint (its remote
    // path is not used: orders go to the account's root) and the
    // "CONNECTION" settings, and its retry limit from "UPDATE".
    static void configureUpload(UploadQueue& queue, const Endpoint& endpoint, const IniFile& settings,
                                const SecretProtector& protector);

private:
    qint32 m_errorCode = 0;
    QString m_folder;
    QString m_orderId;
    QStringList m_files;
};
