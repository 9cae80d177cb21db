#include "LabCommands.h"
#include "LabOutput.h"

int runPricelistCommand(const QStringList&)
{
    return LabOutput::fail(QStringLiteral("not available yet"));
}
