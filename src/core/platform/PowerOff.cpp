/*
 * Sends logind one power-off request over the system bus and does not wait for a reply.
 */
#include "platform/PowerOff.h"

#include <QDBusConnection>
#include <QDBusMessage>

void PowerOff::viaLogind()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    // This is logind's "interactive" argument: false means no authorization prompt.
    call << false;
    bus.send(call);
}
