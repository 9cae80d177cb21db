/*
 * Fills in environment variables before Qt reads them, and keeps those the user has already set.
 */
#include "shell/GuiEnvironment.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <unistd.h>

namespace GuiEnvironment {

namespace {

void setDefault(const char* name, const char* value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

}

void prepare()
{
    setDefault("QTWEBENGINE_CHROMIUM_FLAGS", "--log-level=3");
    setDefault("QT_LOGGING_RULES", "qt.webenginecontext.info=false");
}

void prepareForTests()
{
    // Must use the same root test as browserCanStart(), which then accepts the variable set here.
    if (geteuid() == 0)
        setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    prepare();
}

bool browserCanStart()
{
    return geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
}

}
