#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// Whether this machine is connected to the Internet: the reachability that
// Qt's network information backend reports, and where no backend loads or it
// cannot tell, a non-loopback interface that is up and carries a default
// route. Main thread only (the backend is a process-wide object).
namespace OnlineState {

bool isOnline();

// The route check over the text of /proc/net/route (IPv4) and
// /proc/net/ipv6_route: true when a default route that is up leaves through
// one of `upInterfaces` (the names of the running non-loopback interfaces).
bool hasDefaultRoute(const QByteArray& ipv4Routes, const QByteArray& ipv6Routes,
                     const QSet<QString>& upInterfaces);

}
