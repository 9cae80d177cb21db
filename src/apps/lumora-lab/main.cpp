#include "LabArguments.h"
#include "LabCommands.h"
#include "LabOutput.h"

#include <QGuiApplication>
#include <functional>
#include <map>

// lumora-lab: reads, checks and writes the lab's file formats from the shell.
int main(int argc, char* argv[])
{
    // A GUI application object gives image codecs and fonts without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = LabArguments::fromArgv(argc, argv);

    const std::map<QString, std::function<int(const QStringList&)>> groups {
        { QStringLiteral("pricelist"), runPricelistCommand },
        { QStringLiteral("design"), runDesignCommand },
        { QStringLiteral("lang"), runLangCommand },
        { QStringLiteral("map"), runMapCommand },
        { QStringLiteral("code"), runCodeCommand },
        { QStringLiteral("order"), runOrderCommand },
    };
    if (args.isEmpty() || groups.find(args.first()) == groups.end())
        return LabOutput::usage(QStringLiteral("pricelist|design|lang|map|code|order ..."));
    const QString group = args.takeFirst();
    return groups.at(group)(args);
}
