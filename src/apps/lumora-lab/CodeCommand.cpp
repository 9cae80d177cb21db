#include "LabCommands.h"
#include "LabOutput.h"

int runCodeCommand(const QStringList&)
{
    return LabOutput::fail(QStringLiteral("not available yet"));
}
