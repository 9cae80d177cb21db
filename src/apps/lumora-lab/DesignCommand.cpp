#include "LabCommands.h"
#include "LabOutput.h"

int runDesignCommand(const QStringList&)
{
    return LabOutput::fail(QStringLiteral("not available yet"));
}
