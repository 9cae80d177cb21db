/*
 * Runs the program's update search, and on request the download, from the shell and prints the
 * outcome as JSON. Both actions go through prepare(), which checks the arguments and loads the
 * catalogue into an UpdateSetup, and then build an UpdateCheck from it. The search has to come
 * first, because the rows and failures that are printed or acted on are read after it.
 */
#include "LabArguments.h"
#include "LabCommands.h"
#include "LabHelp.h"
#include "LabOutput.h"

#include "catalogue/CatalogueLoader.h"
#include "catalogue/PriceList.h"
#include "config/IniFile.h"
#include "config/Language.h"
#include "transfer/UpdateCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// The program folder's catalogue, its update records pointed at --host and
// --port when given.
struct UpdateSetup {
    QString appDir;
    PriceList priceList;
    IniFile settings;
    Language language;
};

// Fills `setup` and returns 0, or returns the exit code the command must end with. `setup` may be
// half filled in that case, so callers leave at once.
int prepare(const QString& command, const QStringList& words, UpdateSetup& setup)
{
    LabArguments args(command, words);
    setup.appDir = args.requiredOption(QStringLiteral("--app-dir"), QStringLiteral("DIR"));
    const QString host = args.option(QStringLiteral("--host"));
    const QString portText = args.option(QStringLiteral("--port"));
    args.operands({});
    if (!args.ok())
        return args.usageError();
    if (!QFileInfo(setup.appDir).isDir())
        return LabOutput::fail(QStringLiteral("%1: not a folder").arg(setup.appDir));
    // An absent port counts as valid and becomes 0, which further down means "keep each record's
    // own port"; an explicit 0 does the same. "2121" replaces the port in every record, while
    // "70000" and "abc" are refused.
    bool portOk = portText.isEmpty();
    const int port = portOk ? 0 : portText.toInt(&portOk);
    if (!portOk || port < 0 || port > 65535)
        return LabOutput::fail(QStringLiteral("%1: not a port").arg(portText));
    CatalogueLoader::load(setup.priceList, QDir(setup.appDir).filePath(QStringLiteral("lumora.zq3")), setup.appDir, {});
    // The loop changes the records the list points to, in memory only; this command does not write
    // the catalogue back.
    for (const auto& record : setup.priceList.updates) {
        if (!host.isEmpty())
            record->host = host;
        if (port > 0)
            record->port = port;
    }
    // mkpath also succeeds when the folder exists already, so repeated runs pass.
    if (!QDir().mkpath(QDir(setup.appDir).filePath(QStringLiteral("UpdateTemp"))))
        return LabOutput::fail(QStringLiteral("%1: cannot create UpdateTemp").arg(setup.appDir));
    return 0;
}

// Lists every row of the search, also those not ticked; the "offered" field tells them apart.
QJsonArray offered(const UpdateCheck& check)
{
    QJsonArray rows;
    for (const UpdateRow& row : check.rows())
        rows.append(QJsonObject { { QStringLiteral("caption"), row.caption },
            { QStringLiteral("file_name"), row.fileName },
            { QStringLiteral("server"), row.ftpConn },
            { QStringLiteral("offered"), row.checked } });
    return rows;
}

QJsonArray failures(const UpdateCheck& check, const Language& language)
{
    QJsonArray texts;
    for (const FtpFailure& failure : check.failures())
        texts.append(failure.describe(language));
    return texts;
}

// What the update window's search shows, as JSON; exit 1 when a server
// could not be asked.
int checkCommand(const QStringList& words)
{
    // Declared before the UpdateCheck built from it, so that it is destroyed after it.
    UpdateSetup setup;
    if (const int problem = prepare(QStringLiteral("update check"), words, setup))
        return problem;
    UpdateCheck check(setup.appDir, setup.priceList, setup.settings, setup.language);
    check.checkForUpdates();
    LabOutput::printJson(QJsonObject { { QStringLiteral("update_mask"), check.updateMask() },
        { QStringLiteral("rows"), offered(check) },
        { QStringLiteral("failures"), failures(check, setup.language) } });
    return check.failures().empty() ? 0 : 1;
}

// The search and then the update of everything offered; exit 1, with the
// program folder unchanged, when the check or any file failed.
int installCommand(const QStringList& words)
{
    UpdateSetup setup;
    if (const int problem = prepare(QStringLiteral("update install"), words, setup))
        return problem;
    UpdateCheck check(setup.appDir, setup.priceList, setup.settings, setup.language);
    check.checkForUpdates();
    const QJsonArray checkFailures = failures(check, setup.language);
    QJsonArray files;
    // The names are collected before the download, so the report lists what the search had ticked.
    for (const UpdateRow& row : check.rows())
        if (row.checked)
            files.append(row.fileName);
    // One server that could not be asked stops the whole install before any download, even if
    // other servers offered files.
    if (!checkFailures.isEmpty()) {
        LabOutput::printJson(QJsonObject { { QStringLiteral("result"), QStringLiteral("failed") },
            { QStringLiteral("failures"), checkFailures } });
        return 1;
    }
    // With nothing ticked the download step is skipped and "installed" is an empty array.
    if (!files.isEmpty())
        check.downloadUpdates();
    // A failed update reports no file as installed, whatever was ticked; the failing file and the
    // reason are added below.
    QJsonObject result { { QStringLiteral("result"), check.updateFailed() ? QStringLiteral("failed") : QStringLiteral("ok") },
        { QStringLiteral("installed"), check.updateFailed() ? QJsonArray() : files } };
    if (check.updateFailed()) {
        result.insert(QStringLiteral("failed_file"), check.failedFile());
        result.insert(QStringLiteral("reason"), check.failureText());
    }
    LabOutput::printJson(result);
    return check.updateFailed() ? 1 : 0;
}

}

// The first word picks the action and the rest become its arguments; with no words at all
// `command` is empty and is reported as unknown.
int runUpdateCommand(const QStringList& args)
{
    const QString command = args.value(0);
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("check"))
        return checkCommand(rest);
    if (command == QLatin1String("install"))
        return installCommand(rest);
    return LabHelp::unknownCommand(QStringLiteral("update"), command);
}
