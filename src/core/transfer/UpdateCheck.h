#pragma once

#include "transfer/FtpClient.h"
#include "transfer/FtpFailure.h"
#include "transfer/UpdateInstaller.h"
#include "transfer/UpdateRow.h"

#include <QString>
#include <functional>
#include <vector>

class Language;
class IniFile;
class PriceList;

// The update check and download of the update window, without the window:
// compares the installed price list, help file and designs with the digests
// the lab publishes on its FTP servers, lists what is new as rows, downloads
// the checked rows into "UpdateTemp" and installs them. Runs on the caller's
// thread; the FTP client blocks until the server answers or the reply
// timeout passes, and `onActivity` / `onRowChanged` are called often enough
// (between steps and on every progress report) for a window to stay painted.
class UpdateCheck {
public:
    enum Bit : int { SoftwareBit = 1, PriceListBit = 2, HelpBit = 4, CalendarBit = 8, AlbumBit = 16 };
    // The price list, settings and language are the caller's and outlive
    // this object; the price list may be reloaded in place by
    // onReloadCatalogue.
    UpdateCheck(const QString& appDir, const PriceList& priceList, const IniFile& settings,
        const Language& language);

    FtpClient& client() { return m_client; }
    const UpdateInstaller& installer() const { return m_installer; }
    // Non-zero on an installation from a partner's medium: an outdated
    // program is never reported.
    void setMediaId(qint32 mediaId) { m_mediaId = mediaId; }

    // Fetches the digests (and the changed lists) into "UpdateTemp", which
    // must exist, and rebuilds the rows. An item whose check fails in any way
    // offers nothing; a failed price list check is shown as such in its row
    // (never as "up to date") and the reasons are kept in failures().
    // Nothing installed is changed.
    void checkForUpdates();
    // Empties the order first (onNewOrder); when the order stays, nothing
    // is changed and the rows end as the single "update was cancelled" row.
    // Otherwise downloads every checked row into "UpdateTemp" and checks
    // each file against the digest the lab published beside it and, for a
    // price list or a design, by its reader. Only when every file passed are
    // they all put in place (UpdateInstaller::installAll) and the catalogue
    // reloaded; the rows end as the single "Update is ok!" row. Any failed
    // file ends the run with nothing installed, the single "update failed"
    // row and failedFile()/failureText() saying which file and why. Either
    // way onUpdateEnded follows.
    void downloadUpdates();
    // The last download run ended as failed.
    bool updateFailed() const { return !m_failedFile.isEmpty(); }
    // The file the failed run stopped at, and "file: reason".
    const QString& failedFile() const { return m_failedFile; }
    const QString& failureText() const { return m_failureText; }

    // The largest digest file and the largest update file fetched, in bytes:
    // far above anything real, low enough that a hostile server cannot fill
    // the disk.
    static constexpr qint64 DigestLimit = qint64(64) << 10;
    static constexpr qint64 DownloadLimit = qint64(256) << 20;
    // The largest program version file or design list.
    static constexpr qint64 ListLimit = qint64(1) << 20;

    int updateMask() const { return m_updateMask; }
    // Why the last check could not look at an item: the price list's
    // failure first, then every other reason once. An item missing on a
    // server that answered is no failure, except the price list.
    const std::vector<FtpFailure>& failures() const { return m_failures; }
    std::vector<UpdateRow>& rows() { return m_rows; }
    const std::vector<UpdateRow>& rows() const { return m_rows; }
    int currentRow() const { return m_currentRow; }
    qint64 totalBytes() const { return m_totalBytes; }

    // True when "SOFTWARE"/"version" of the file (100 when missing) is above
    // ProgramVersion::Number and `mediaId` is 0.
    static bool softwareIsOld(const QString& softwareIni, qint32 mediaId);
    // A record path up to and including its last "/"; empty without one.
    static QString directoryPart(const QString& path);
    // A record path after its last "/"; empty without one.
    static QString fileNamePart(const QString& path);

    // Between the steps and on every progress report.
    std::function<void()> onActivity;
    // A download starts in this row (the window selects it).
    std::function<void(int row)> onRowStarted;
    // The progress of this row changed.
    std::function<void(int row)> onRowChanged;
    // Before downloading: offers to save a non-empty order and empties it;
    // returns whether the order is empty now (false cancels the update).
    // Unset means empty.
    std::function<bool()> onNewOrder;
    // Reloads the price list and designs after an install.
    std::function<void()> onReloadCatalogue;
    // A download run that emptied the order has ended, installed or failed:
    // the order can come back.
    std::function<void()> onUpdateEnded;

private:
    // False when the record is missing or the logon failed; the failure is
    // then in m_connectFailure.
    bool connectTo(const QString& recordName);
    QString recordPath(const QString& recordName) const;
    // Fetches remote + ".md5" to `digestFile` and sets `bit` unless
    // `compared` matches it; when it does not match and `copy` is given,
    // fetches `remote` to `copy`. Any failure clears `bit` and is returned.
    FtpFailure checkItem(bool connected, const QString& remote, const QString& digestFile, const QString& compared,
        const QString& copy, int bit);
    void noteFailure(const FtpFailure& failure);
    void checkList(const QString& recordName, const QString& localName, int bit);
    void buildRows(bool priceListFailed);
    void appendPriceListRow(bool failed);
    // Downloads and checks one row; false, with the failure noted, when the
    // file cannot be installed.
    bool downloadRow(int index, std::vector<UpdateInstaller::Staged>& staged);
    // Fetches `remote` to `local` (and first its digest, when `digestRemote`
    // is given) within DownloadLimit and the disk's free space.
    FtpFailure fetch(const QString& recordName, const QString& remote, const QString& local,
        const QString& digestRemote, const QString& digestLocal);
    bool verify(const QString& fileName, const QString& local, const QString& digestFile, const QString& target);
    bool failRow(const QString& fileName, const QString& reason);
    void endRun(const QString& key, const QString& defaultText, int progress);
    void transferProgress(qint64 bytes);
    void activity();
    QString text(const QString& key, const QString& defaultText) const;

    QString m_appDir;
    const PriceList& m_priceList;
    const IniFile& m_settings;
    const Language& m_language;
    UpdateInstaller m_installer;
    FtpClient m_client;
    qint32 m_mediaId = 0;
    int m_updateMask = 0;
    FtpFailure m_connectFailure;
    // The design lists (their bits) whose check failed this time.
    int m_uncheckedLists = 0;
    std::vector<FtpFailure> m_failures;
    std::vector<UpdateRow> m_rows;
    int m_currentRow = -1;
    QString m_failedFile;
    QString m_failureText;
    qint64 m_totalBytes = 0;
    qint64 m_receivedBytes = 0;
};
