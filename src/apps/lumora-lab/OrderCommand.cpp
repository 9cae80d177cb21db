#include "LabCommands.h"
#include "LabOutput.h"

int runOrderCommand(const QStringList&)
{
    return LabOutput::fail(QStringLiteral("not available yet"));
}
