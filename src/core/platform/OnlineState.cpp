/*
 * Takes the verdict of Qt's backend when it has one, and otherwise reads the kernel's two route
 * tables as text. isOnline() gathers the live inputs; hasDefaultRoute() and the two parsers work
 * only on the text and names they are given. An unreadable table arrives as empty text and so
 * counts as having no route.
 */
#include "platform/OnlineState.h"

#include <QFile>
#include <QList>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace OnlineState {

namespace {

constexpr unsigned routeUp = 0x1;

QByteArray readProcFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSet<QString> runningInterfaces()
{
    QSet<QString> names;
    // Both flags are required: an interface can be enabled (up) while it has no link (not
    // running).
    const auto wanted = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if ((interface.flags() & wanted) == wanted && !(interface.flags() & QNetworkInterface::IsLoopBack))
            names.insert(interface.name());
    }
    return names;
}

// Columns: Iface Destination Gateway Flags ... (hexadecimal), one header line.
bool ipv4Default(const QByteArray& table, const QSet<QString>& upInterfaces)
{
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // simplified() turns tabs and runs of spaces into single spaces, so each column becomes
        // one field.
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 4)
            continue;
        bool ok = false;
        // The flags are hexadecimal text: "0003" gives 3, which contains the bit 0x1.
        const unsigned flags = fields[3].toUInt(&ok, 16);
        if (ok && fields[1] == "00000000" && (flags & routeUp)
            && upInterfaces.contains(QString::fromLatin1(fields[0])))
            return true;
    }
    return false;
}

// Columns: destination, prefix length, source, source prefix, next hop,
// metric, refcount, use, flags, device; no header line.
bool ipv6Default(const QByteArray& table, const QSet<QString>& upInterfaces)
{
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10)
            continue;
        bool ok = false;
        const unsigned flags = fields[8].toUInt(&ok, 16);
        // The prefix length must be 00 too, since an all-zero destination with a longer prefix
        // covers only part of the address space.
        if (ok && fields[0] == QByteArray(32, '0') && fields[1] == "00" && (flags & routeUp)
            && upInterfaces.contains(QString::fromLatin1(fields[9])))
            return true;
    }
    return false;
}

bool backendLoaded()
{
    static const bool loaded =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    return loaded && QNetworkInformation::instance();
}

}

bool hasDefaultRoute(const QByteArray& ipv4Routes, const QByteArray& ipv6Routes,
                     const QSet<QString>& upInterfaces)
{
    return ipv4Default(ipv4Routes, upInterfaces) || ipv6Default(ipv6Routes, upInterfaces);
}

bool isOnline()
{
    if (backendLoaded()) {
        const auto reachability = QNetworkInformation::instance()->reachability();
        // Only Unknown falls through to the route tables; local or site-wide reachability counts
        // as offline.
        if (reachability != QNetworkInformation::Reachability::Unknown)
            return reachability == QNetworkInformation::Reachability::Online;
    }
    return hasDefaultRoute(readProcFile("/proc/net/route"), readProcFile("/proc/net/ipv6_route"),
                           runningInterfaces());
}

}
