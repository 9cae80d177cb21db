#pragma once

// A program folder made from the built demo catalogue and a lab FTP server
// that the catalogue's endpoint records point at, for the update tests.

#include "FtpServer.h"
#include "TestSupport.h"
#include "catalogue/CatalogueLoader.h"
#include "catalogue/PriceList.h"
#include "config/Language.h"
#include "config/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

inline QString demoDir()
{
    return QStringLiteral(LUMORA_BINARY_DIR "/demo");
}

inline QByteArray md5Line(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex() + "  file\r\n";
}

// Every file below `folder`, relative, sorted.
inline QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Every file below `folder` with its bytes, by relative path.
inline QMap<QString, QByteArray> folderBytes(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : filesBelow(folder))
        files.insert(name, TestSupport::readFile(QDir(folder).filePath(name)));
    return files;
}

// A program folder made from the demo catalogue, its catalogue loaded, and
// a lab server its endpoint records point at.
class UpdateLab {
public:
    explicit UpdateLab(const FtpServer::Options& options = {})
        : server(options)
    {
        QFile::copy(demoDir() + QStringLiteral("/lumora.zq3"), appFile(QStringLiteral("lumora.zq3")));
        TestSupport::copyFolder(demoDir() + QStringLiteral("/albums"), appFile(QStringLiteral("albums")));
        TestSupport::copyFolder(demoDir() + QStringLiteral("/calendars"), appFile(QStringLiteral("calendars")));
        QDir().mkpath(appFile(QStringLiteral("UpdateTemp")));
        reload();
    }

    QString appFile(const QString& relative) const { return appDir.filePath(relative); }

    void publish(const QString& remote, const QByteArray& bytes) const
    {
        TestSupport::writeFile(server.pathOf(remote), bytes);
    }

    void publishWithDigest(const QString& remote, const QByteArray& bytes) const
    {
        publish(remote, bytes);
        publish(remote + QStringLiteral(".md5"), md5Line(bytes));
    }

    // The installed price list is what the server offers.
    void publishInstalledPriceListDigest() const
    {
        publish(QStringLiteral("/lumora/lumora.zq3.md5"), md5Line(TestSupport::readFile(appFile(QStringLiteral("lumora.zq3")))));
    }

    // What reloadCatalogue does to the price list, then the records pointed
    // at the test server again.
    void reload()
    {
        CatalogueLoader::load(priceList, appFile(QStringLiteral("lumora.zq3")), appDir.path(), {});
        for (const auto& record : priceList.updates) {
            record->host = QStringLiteral("127.0.0.1");
            record->port = server.port();
            record->user = server.options().user;
            record->password = server.options().password;
        }
        ++reloads;
    }

    AlbumType& firstAlbumType() const { return *priceList.albumTypes.front(); }

    QTemporaryDir appDir;
    FtpServer server;
    PriceList priceList;
    IniFile settings;
    Language language;
    int reloads = -1;
};

