/*
 * Finds out what is newer on the lab's servers, offers it as rows, and downloads and installs the
 * rows left checked. A check fetches a digest per item, compares it with a local file and records
 * the result in m_updateMask, from which buildRows makes the rows. A download run then fetches and
 * verifies the checked rows one after another into a staged list, which is installed as a whole
 * after the last one passed. Both share one FTP client, so each connection is ended before the
 * next record's is opened, and downloadUpdates works on the rows and digest files left by
 * checkForUpdates.
 */
#include "transfer/UpdateCheck.h"

#include "catalogue/PriceList.h"
#include "config/Language.h"
#include "config/IniFile.h"
#include "io/Rounding.h"
#include "platform/DiskSpace.h"
#include "transfer/FtpLogon.h"
#include "transfer/UpdateDigest.h"
#include "transfer/UpdateDesignList.h"
#include "version/ProgramVersion.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// These record names also go into a row's ftpConn, from which downloadRow finds the server and
// folder again.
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
    // The callback holds this object's address, so the object must not be moved while the client
    // can still report.
    m_client.onProgress = [this](qint64 bytes, bool&) { transferProgress(bytes); };
}

void UpdateCheck::checkForUpdates()
{
    m_updateMask = 0;
    // With no current row, transfers during the check report activity but change no row's
    // progress.
    m_currentRow = -1;
    m_failures.clear();
    m_uncheckedLists = 0;
    // One connection serves both the program version file and the price list, which lie on the
    // same server.
    const bool connected = connectTo(PriceListRecord);
    activity();
    // The copy from an earlier check is both what the digest is compared with and what gets
    // replaced, so the file is fetched again only when it has changed.
    const FtpFailure software = checkItem(connected, SoftwareRemote, m_installer.tempFile(SoftwareName + DigestSuffix),
        m_installer.tempFile(SoftwareName), m_installer.tempFile(SoftwareName), SoftwareBit);
    activity();
    const FtpFailure priceList = checkItem(connected, recordPath(PriceListRecord),
        m_installer.tempFile(QStringLiteral("lumora.zq3.md5")), m_appDir + QStringLiteral("/lumora.zq3"), QString(),
        PriceListBit);
    m_client.quit();
    // Stored directly and ahead of the software's failure: it then leads the list, and a missing
    // file is kept, which noteFailure would drop. When the logon itself failed, both items carry
    // the same failure and noteFailure skips the second.
    if (priceList.isFailure())
        m_failures.push_back(priceList);
    noteFailure(software);
    activity();
    // connectTo runs while the arguments are evaluated, so m_connectFailure is up to date when
    // checkItem reads it.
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
    // updateFailed() tests this name for emptiness, so a failure of an earlier run must not
    // linger.
    m_failedFile.clear();
    m_failureText.clear();
    // The customer kept the open order (the question was cancelled, or the
    // order could not be set aside): nothing is downloaded or installed.
    if (onNewOrder && !onNewOrder()) {
        endRun(QStringLiteral("108.030"), QStringLiteral("The update was cancelled; nothing was changed."), 0);
        // Leaves without onUpdateEnded, since the order was not emptied and has nothing to come
        // back from.
        return;
    }
    std::vector<UpdateInstaller::Staged> staged;
    bool ok = true;
    // The first failed row ends the loop; later rows are not even requested.
    for (int index = 0; ok && index < static_cast<int>(m_rows.size()); ++index)
        if (m_rows[static_cast<size_t>(index)].checked)
            ok = downloadRow(index, staged);
    // endRun replaces the rows below, so no index into the old ones may stay in use.
    m_currentRow = -1;
    QString failedFile;
    if (ok && !m_installer.installAll(staged, &failedFile))
        ok = failRow(failedFile, text(QStringLiteral("108.035"), QStringLiteral("the file could not be put in place")));
    // The downloaded copies go whatever the outcome. A file that failed its own check is not in
    // this list; downloadRow has removed it already.
    for (const UpdateInstaller::Staged& file : staged)
        QFile::remove(file.downloaded);
    if (ok) {
        if (onReloadCatalogue)
            onReloadCatalogue();
        endRun(QStringLiteral("108.015"), QStringLiteral("Update is ok!"), 100);
    } else {
        endRun(QStringLiteral("108.031"), QStringLiteral("The update failed; nothing was changed."), 0);
    }
    if (onUpdateEnded)
        onUpdateEnded();
}

void UpdateCheck::endRun(const QString& key, const QString& defaultText, int progress)
{
    m_rows.clear();
    UpdateRow row;
    row.caption = text(key, defaultText);
    row.progress = progress;
    m_rows.push_back(row);
}

bool UpdateCheck::softwareIsOld(const QString& softwareIni, qint32 mediaId)
{
    IniFile software;
    software.loadIniFile(softwareIni);
    return software.readInteger(QStringLiteral("SOFTWARE"), QStringLiteral("version"), 100) > ProgramVersion::Number
        && mediaId == 0;
}

QString UpdateCheck::directoryPart(const QString& path)
{
    // "/pub/list.ini" gives "/pub/"; without a slash lastIndexOf returns -1 and left(0) is empty.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString UpdateCheck::fileNamePart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.mid(slash + 1);
}

bool UpdateCheck::connectTo(const QString& recordName)
{
    // Clears the reason of the previous connection, which checkItem and fetch would otherwise be
    // able to return for this one.
    m_connectFailure = FtpFailure();
    const Endpoint* record = m_priceList.findUpdate(recordName);
    if (!record) {
        // No address was tried, hence the empty host and port 0.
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
    // The empty path for a missing record is not requested from a server: connectTo fails for the
    // same record first.
    return record ? record->remotePath : QString();
}

FtpFailure UpdateCheck::checkItem(bool connected, const QString& remote, const QString& digestFile,
    const QString& compared, const QString& copy, int bit)
{
    if (!connected)
        return m_connectFailure;
    FtpFailure failure;
    if (m_client.retrieve(remote + DigestSuffix, digestFile, DigestLimit)) {
        // The bit is set provisionally and taken back when the file matches or anything fails, so
        // it survives only for an item known to differ.
        m_updateMask |= bit;
        // No value means that the digest file itself is unusable, which is reported as a failure
        // and not as a difference.
        const std::optional<bool> matches = UpdateDigest::fileMatchesDigest(compared, digestFile);
        const FtpEndpoint& server = m_client.endpoint();
        if (!matches)
            failure = FtpFailure(server.host, server.port, FtpFailure::Reason::DamagedDigest);
        else if (*matches)
            m_updateMask &= ~bit;
        else if (!copy.isEmpty() && !m_client.retrieve(remote, copy, ListLimit))
            failure = FtpFailure::fromClient(m_client);
    } else {
        failure = FtpFailure::fromClient(m_client);
    }
    if (failure.isFailure()) {
        // downloadRow verifies the price list and the help file against the digest left by this
        // check, so one from a failed check must not remain.
        QFile::remove(digestFile);
        m_updateMask &= ~bit;
    }
    return failure;
}

void UpdateCheck::noteFailure(const FtpFailure& failure)
{
    if (!failure.isFailure() || failure.reason() == FtpFailure::Reason::FileMissing)
        return;
    // Failures are equal when host, port and reason agree, so several records on one unreachable
    // server are reported once.
    if (std::find(m_failures.begin(), m_failures.end(), failure) == m_failures.end())
        m_failures.push_back(failure);
}

void UpdateCheck::checkList(const QString& recordName, const QString& localName, int bit)
{
    const QString copy = m_installer.tempFile(localName);
    const FtpFailure failure
        = checkItem(connectTo(recordName), recordPath(recordName), copy + DigestSuffix, copy, copy, bit);
    // Set for a missing file too, which noteFailure passes over: the list was not confirmed, so
    // buildRows must not use an older copy.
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
        // Here the bit changes its meaning from "the list differs" to "the list holds new
        // designs". An unchanged list is read as well, because it may still name designs that were
        // not downloaded.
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
    // Asked first, because a failed check has cleared PriceListBit and would otherwise read as up
    // to date.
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

bool UpdateCheck::downloadRow(int index, std::vector<UpdateInstaller::Staged>& staged)
{
    // The reference is used until the end of the method, so the callbacks run in between must not
    // add or remove rows.
    UpdateRow& row = m_rows[static_cast<size_t>(index)];
    // The name comes from the server: anything but a file an update
    // installs could write outside "UpdateTemp" or the design folders.
    const QString target = m_installer.targetOf(row.ftpConn, row.fileName);
    if (target.isEmpty())
        return failRow(row.fileName,
            text(QStringLiteral("108.034"), QStringLiteral("the lab names a file that an update does not install")));
    // Set only after the name was accepted; from here on transferProgress writes into this row.
    m_currentRow = index;
    m_receivedBytes = 0;
    if (onRowStarted)
        onRowStarted(index);
    const QString local = m_installer.tempFile(row.fileName);
    const QString digestFile = local + DigestSuffix;
    // The folder comes from the record and the name from the row: record path "/pub/list.ini" and
    // file "a.dat" give "/pub/a.dat".
    const QString remote = directoryPart(recordPath(row.ftpConn)) + row.fileName;
    // The price list's and the help file's digests came with the check; a
    // design's is published beside it.
    const bool design = row.ftpConn == CalendarRecord || row.ftpConn == AlbumRecord;
    const FtpFailure failure = fetch(row.ftpConn, remote, local, design ? remote + DigestSuffix : QString(),
        design ? digestFile : QString());
    // Set after a failure as well, where endRun soon replaces the rows, and needed after a success
    // if the server gave no usable size.
    row.progress = 100;
    m_receivedBytes = 0;
    // The next row's digest is fetched before its size is known; a leftover total would show false
    // progress meanwhile.
    m_totalBytes = 0;
    if (onRowChanged)
        onRowChanged(index);
    // Both branches end in a noted failure or a verified file; verify runs only when the transfer
    // succeeded.
    const bool ok = failure.isFailure() ? failRow(row.fileName, failure.describe(m_language))
                                        : verify(row.fileName, local, digestFile, target);
    if (design)
        QFile::remove(digestFile);
    if (!ok) {
        // The file is not staged yet, so the cleanup in downloadUpdates would miss it.
        QFile::remove(local);
        return false;
    }
    staged.push_back({ local, target });
    return true;
}

FtpFailure UpdateCheck::fetch(const QString& recordName, const QString& remote, const QString& local,
    const QString& digestRemote, const QString& digestLocal)
{
    if (!connectTo(recordName))
        return m_connectFailure;
    // Takes the failure before quit(), so that it describes the command that failed and not the
    // farewell.
    const auto clientFailure = [this] {
        const FtpFailure failure = FtpFailure::fromClient(m_client);
        m_client.quit();
        return failure;
    };
    // Binary mode keeps the bytes as published, without which the digest could not match, and
    // comes before size() because a server's answer may depend on the mode.
    if (!m_client.binary())
        return clientFailure();
    if (!digestRemote.isEmpty() && !m_client.retrieve(digestRemote, digestLocal, DigestLimit))
        return clientFailure();
    m_totalBytes = m_client.size(remote);
    const FtpEndpoint& server = m_client.endpoint();
    // When the free space cannot be determined, value_or compares the size with itself, so the
    // download goes ahead.
    FtpFailure refusal;
    // Refused before a byte is fetched: a file no update holds, or one the
    // disk cannot take.
    if (m_totalBytes > DownloadLimit)
        refusal = FtpFailure(server.host, server.port, FtpFailure::Reason::TooLarge);
    else if (m_totalBytes > DiskSpace::bytesAvailable(m_installer.tempFolder()).value_or(m_totalBytes))
        refusal = FtpFailure(server.host, server.port, FtpFailure::Reason::DiskFull);
    if (refusal.isFailure()) {
        m_client.quit();
        return refusal;
    }
    // The limit applies again during the transfer, since the size checked above is only what the
    // server stated.
    if (!m_client.retrieve(remote, local, DownloadLimit))
        return clientFailure();
    m_client.quit();
    return {};
}

bool UpdateCheck::verify(const QString& fileName, const QString& local, const QString& digestFile,
    const QString& target)
{
    const std::optional<bool> matches = UpdateDigest::fileMatchesDigest(local, digestFile);
    if (!matches) {
        const FtpEndpoint& server = m_client.endpoint();
        return failRow(fileName, FtpFailure(server.host, server.port, FtpFailure::Reason::DamagedDigest).describe(m_language));
    }
    // The digest is checked before the content, so isReadable sees only a file that arrived as
    // published.
    if (!*matches)
        return failRow(fileName,
            text(QStringLiteral("108.032"), QStringLiteral("the file does not match the digest the lab published")));
    if (!UpdateInstaller::isReadable(target, local))
        return failRow(fileName, text(QStringLiteral("108.033"), QStringLiteral("the file is damaged and cannot be read")));
    return true;
}

bool UpdateCheck::failRow(const QString& fileName, const QString& reason)
{
    // The "?" keeps the name non-empty, without which updateFailed() would report success. The
    // constant false lets callers return the result directly.
    m_failedFile = fileName.isEmpty() ? QStringLiteral("?") : fileName;
    m_failureText = m_failedFile + QStringLiteral(": ") + reason;
    return false;
}

void UpdateCheck::transferProgress(qint64 bytes)
{
    // Comes before the row test, so that transfers of the check, which have no row, also keep the
    // window painted.
    activity();
    if (m_currentRow < 0)
        return;
    m_receivedBytes = bytes;
    int progress = 0;
    // 50 of 200 bytes give 25. An unknown total leaves 0, and a server sending more than it stated
    // stops at 100.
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
    // All captions and failure reasons written here share this one section of the language file;
    // FtpFailure::describe uses another.
    return m_language.text(QStringLiteral("frmUpdate"), key, defaultText);
}
