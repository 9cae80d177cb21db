#include "transfer/UpdateCheck.h"

#include "catalogue/PriceList.h"
#include "config/Language.h"
#include "config/IniFile.h"
#include "io/Rounding.h"
#include "transfer/FtpLogon.h"
#include "transfer/UpdateDigest.h"
#include "transfer/UpdateDesignList.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString PriceListRecord = QStringLiteral("pricelist");
const QString HelpRecord = QStringLiteral("help");
const QString CalendarRecord = QStringLiteral("calendar");
const QString AlbumRecord = QStringLiteral("album");
// Published at the root of the "pricelist" server.
const QString SoftwareRemote = QStringLiteral("/software.ini");
const QString SoftwareName = QStringLiteral("software.ini");
const QString CalendarListName = QStringLiteral("calendar.ini");
const QString AlbumListName = QStringLiteral("album.ini");
const QString DigestSuffix = QStringLiteral(".md5");

}

UpdateCheck::UpdateCheck(const QString& appDir, const PriceList& priceList, const IniFile& settings,
    const Language& language)
    : m_appDir(appDir)
    , m_priceList(priceList)
    , m_settings(settings)
    , m_language(language)
    , m_installer(appDir)
{
    m_client.onProgress = [this](qint64 bytes, bool&) { transferProgress(bytes); };
}

void UpdateCheck::checkForUpdates()
{
    m_updateMask = 0;
    m_currentRow = -1;
    m_failures.clear();
    m_uncheckedLists = 0;
    const bool connected = connectTo(PriceListRecord);
    activity();
    const FtpFailure software = checkItem(connected, SoftwareRemote, m_installer.tempFile(SoftwareName + DigestSuffix),
        m_installer.tempFile(SoftwareName), m_installer.tempFile(SoftwareName), SoftwareBit);
    activity();
    const FtpFailure priceList = checkItem(connected, recordPath(PriceListRecord),
        m_installer.tempFile(QStringLiteral("lumora.zq3.md5")), m_appDir + QStringLiteral("/lumora.zq3"), QString(),
        PriceListBit);
    m_client.quit();
    if (priceList.isFailure())
        m_failures.push_back(priceList);
    noteFailure(software);
    activity();
    noteFailure(checkItem(connectTo(HelpRecord), recordPath(HelpRecord),
        m_installer.tempFile(QStringLiteral("lumora.chm.md5")), m_appDir + QStringLiteral("/lumora.chm"), QString(),
        HelpBit));
    m_client.quit();
    activity();
    checkList(CalendarRecord, CalendarListName, CalendarBit);
    activity();
    checkList(AlbumRecord, AlbumListName, AlbumBit);
    activity();
    buildRows(priceList.isFailure());
}

void UpdateCheck::downloadUpdates()
{
    // The customer kept the open order (the save question was cancelled, or
    // the order could not be saved): nothing is downloaded or installed.
    if (onNewOrder && !onNewOrder()) {
        m_rows.clear();
        UpdateRow cancelled;
        cancelled.caption = text(QStringLiteral("108.030"), QStringLiteral("The update was cancelled; nothing was changed."));
        m_rows.push_back(cancelled);
        return;
    }
    for (int index = 0; index < static_cast<int>(m_rows.size()); ++index)
        if (m_rows[static_cast<size_t>(index)].checked)
            downloadRow(index);
    m_currentRow = -1;
    m_installer.installPriceList();
    if (onReloadCatalogue)
        onReloadCatalogue();
    m_installer.installHelp();
    m_rows.clear();
    UpdateRow done;
    done.caption = text(QStringLiteral("108.015"), QStringLiteral("Update is ok!"));
    done.progress = 100;
    m_rows.push_back(done);
}

bool UpdateCheck::softwareIsOld(const QString& softwareIni, qint32 mediaId)
{
    IniFile software;
    software.loadIniFile(softwareIni);
    return software.readInteger(QStringLiteral("SOFTWARE"), QStringLiteral("version"), 100) > ProgramVersion
        && mediaId == 0;
}

QString UpdateCheck::directoryPart(const QString& path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString UpdateCheck::fileNamePart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.mid(slash + 1);
}

bool UpdateCheck::connectTo(const QString& recordName)
{
    m_connectFailure = FtpFailure();
    const Endpoint* record = m_priceList.findUpdate(recordName);
    if (!record) {
        m_connectFailure = FtpFailure(QString(), 0, FtpFailure::Reason::NoServer);
        return false;
    }
    m_client.setEndpoint(FtpLogon::endpoint(*record, m_settings));
    if (m_client.connectAndLogon())
        return true;
    m_connectFailure = FtpFailure::fromClient(m_client);
    return false;
}

QString UpdateCheck::recordPath(const QString& recordName) const
{
    const Endpoint* record = m_priceList.findUpdate(recordName);
    return record ? record->remotePath : QString();
}

FtpFailure UpdateCheck::checkItem(bool connected, const QString& remote, const QString& digestFile,
    const QString& compared, const QString& copy, int bit)
{
    if (!connected)
        return m_connectFailure;
    FtpFailure failure;
    if (m_client.retrieve(remote + DigestSuffix, digestFile)) {
        m_updateMask |= bit;
        const std::optional<bool> matches = UpdateDigest::fileMatchesDigest(compared, digestFile);
        const FtpEndpoint& server = m_client.endpoint();
        if (!matches)
            failure = FtpFailure(server.host, server.port, FtpFailure::Reason::DamagedDigest);
        else if (*matches)
            m_updateMask &= ~bit;
        else if (!copy.isEmpty() && !m_client.retrieve(remote, copy))
            failure = FtpFailure::fromClient(m_client);
    } else {
        failure = FtpFailure::fromClient(m_client);
    }
    if (failure.isFailure()) {
        QFile::remove(digestFile);
        m_updateMask &= ~bit;
    }
    return failure;
}

void UpdateCheck::noteFailure(const FtpFailure& failure)
{
    if (!failure.isFailure() || failure.reason() == FtpFailure::Reason::FileMissing)
        return;
    if (std::find(m_failures.begin(), m_failures.end(), failure) == m_failures.end())
        m_failures.push_back(failure);
}

void UpdateCheck::checkList(const QString& recordName, const QString& localName, int bit)
{
    const QString copy = m_installer.tempFile(localName);
    const FtpFailure failure
        = checkItem(connectTo(recordName), recordPath(recordName), copy + DigestSuffix, copy, copy, bit);
    if (failure.isFailure())
        m_uncheckedLists |= bit;
    noteFailure(failure);
    m_client.quit();
}

void UpdateCheck::buildRows(bool priceListFailed)
{
    m_rows.clear();
    const QString software = m_installer.tempFile(SoftwareName);
    if ((m_updateMask & SoftwareBit) && QFileInfo::exists(software) && softwareIsOld(software, m_mediaId)) {
        UpdateRow row;
        row.caption = text(QStringLiteral("108.008"), QStringLiteral("Software is old! Please download from site!"));
        m_rows.push_back(row);
    }
    appendPriceListRow(priceListFailed);
    if (m_updateMask & HelpBit) {
        UpdateRow row;
        row.checked = true;
        row.allowEdit = true;
        row.ftpConn = HelpRecord;
        row.fileName = fileNamePart(recordPath(HelpRecord));
        row.caption = text(QStringLiteral("108.010"), QStringLiteral("New helpfile is available!"));
        m_rows.push_back(row);
    }
    const auto designs = [this](const QString& listName, UpdateDesignList::Kind kind, int bit) {
        const QString list = m_installer.tempFile(listName);
        // A list from an earlier check offers nothing the server cannot be
        // asked for now.
        if (!QFileInfo::exists(list) || (m_uncheckedLists & bit))
            return;
        m_updateMask &= ~bit;
        if (UpdateDesignList::appendNewDesigns(list, kind, m_priceList, m_language, m_rows))
            m_updateMask |= bit;
    };
    designs(CalendarListName, UpdateDesignList::Kind::Calendar, CalendarBit);
    designs(AlbumListName, UpdateDesignList::Kind::Album, AlbumBit);
}

void UpdateCheck::appendPriceListRow(bool failed)
{
    UpdateRow row;
    if (failed) {
        row.caption = text(QStringLiteral("108.016"), QStringLiteral("The price list could not be checked."));
    } else if (m_updateMask & PriceListBit) {
        row.checked = true;
        row.ftpConn = PriceListRecord;
        row.fileName = fileNamePart(recordPath(PriceListRecord));
        row.caption = text(QStringLiteral("108.012"), QStringLiteral("New pricelist! Recommed to download"));
    } else {
        row.progress = 100;
        row.caption = text(QStringLiteral("108.011"), QStringLiteral("Pricelist is up to date."));
    }
    m_rows.push_back(row);
}

void UpdateCheck::downloadRow(int index)
{
    UpdateRow& row = m_rows[static_cast<size_t>(index)];
    // The name comes from the server: anything but a plain file name could
    // write outside "UpdateTemp" or the design folders.
    if (!UpdateInstaller::isPlainFileName(row.fileName))
        return;
    m_currentRow = index;
    m_receivedBytes = 0;
    if (onRowStarted)
        onRowStarted(index);
    const QString local = m_installer.tempFile(row.fileName);
    const QString remote = directoryPart(recordPath(row.ftpConn)) + row.fileName;
    bool ok = connectTo(row.ftpConn) && m_client.binary();
    m_totalBytes = ok ? m_client.size(remote) : 0;
    ok = ok && m_client.retrieve(remote, local);
    m_client.quit();
    if (ok)
        m_installer.installDesign(row.fileName);
    row.progress = 100;
    m_receivedBytes = 0;
    m_totalBytes = 0;
    if (onRowChanged)
        onRowChanged(index);
}

void UpdateCheck::transferProgress(qint64 bytes)
{
    activity();
    if (m_currentRow < 0)
        return;
    m_receivedBytes = bytes;
    int progress = 0;
    if (m_receivedBytes > 0 && m_totalBytes > 0)
        progress = static_cast<int>(std::min<qint64>(100,
            roundHalfEven(static_cast<double>(m_receivedBytes) / static_cast<double>(m_totalBytes) * 100.0)));
    m_rows[static_cast<size_t>(m_currentRow)].progress = progress;
    if (onRowChanged)
        onRowChanged(m_currentRow);
}

void UpdateCheck::activity()
{
    if (onActivity)
        onActivity();
}

QString UpdateCheck::text(const QString& key, const QString& defaultText) const
{
    return m_language.text(QStringLiteral("frmUpdate"), key, defaultText);
}
