/*
 * Starts the command-line tool: it sets up Qt for use without a screen, answers help and version
 * requests itself, and hands everything else to the handler of the named group. The handler's
 * result is the exit code of the process. Help requests or commands that match nothing end with
 * code 2.
 */
#include "LabCommandLine.h"
#include "LabCommands.h"
#include "LabHelp.h"
#include "LabOutput.h"
#include "version/ProgramVersion.h"

#include <QGuiApplication>
#include <functional>
#include <map>

namespace {

// Qt's own notices about the session (no XDG_RUNTIME_DIR in a shell of
// another user, for instance) say nothing about the command's result.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    LabOutput::warn(message);
}

}

// lumora-lab: reads, checks and writes the lab's file formats from the shell.
int main(int argc, char* argv[])
{
    // Installed before the application object is built, because Qt can already emit notices in
    // that constructor.
    qInstallMessageHandler(quietMessages);
    // A GUI application object gives image codecs and fonts without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Read after the application object, which takes argc by reference and removes the options Qt
    // itself recognises.
    QStringList args = LabCommandLine::fromArgv(argc, argv);

    const std::map<QString, std::function<int(const QStringList&)>> groups {
        { QStringLiteral("pricelist"), runPricelistCommand },
        { QStringLiteral("design"), runDesignCommand },
        { QStringLiteral("lang"), runLangCommand },
        { QStringLiteral("map"), runMapCommand },
        { QStringLiteral("code"), runCodeCommand },
        { QStringLiteral("order"), runOrderCommand },
        { QStringLiteral("disc"), runDiscCommand },
        { QStringLiteral("update"), runUpdateCommand },
        { QStringLiteral("picture"), runPictureCommand },
    };
    const QString first = args.value(0);
    // Only a lone help word, or no word at all, gives the overview. "help order upload" and "order
    // upload --help" have more words and reach the command help below.
    if (args.isEmpty() || (args.size() == 1 && (first == QLatin1String("help") || LabHelp::asksForHelp(args)))) {
        LabHelp::printOverview();
        return 0;
    }
    if (first == QLatin1String("--version")) {
        LabOutput::printLine(QStringLiteral("lumora-lab ") + ProgramVersion::Text);
        return 0;
    }
    if (first == QLatin1String("help") || LabHelp::asksForHelp(args)) {
        // Both spellings are reduced to the bare command words: "help order upload" drops its
        // first word, leaving "order upload".
        const QStringList words = LabHelp::withoutHelp(first == QLatin1String("help") ? args.mid(1) : args);
        if (LabHelp::printCommand(words))
            return 0;
        return LabOutput::fail(QStringLiteral("lumora-lab: no help for \"%1\" (lumora-lab --help lists the commands)")
                                   .arg(words.join(QLatin1Char(' '))),
            2);
    }
    // Checked before groups.at(), which would throw for an unknown name.
    if (groups.find(first) == groups.end())
        return LabOutput::fail(
            QStringLiteral("lumora-lab: unknown command \"%1\" (lumora-lab --help lists the commands)").arg(first), 2);
    // The group name is removed, so each handler finds its action as word 0.
    const QString group = args.takeFirst();
    return groups.at(group)(args);
}
