#include "LabCommands.h"
#include "LabOutput.h"

int runLangCommand(const QStringList&)
{
    return LabOutput::fail(QStringLiteral("not available yet"));
}
