/*
 * Tests how OnlineState decides whether the machine is online. The first test feeds
 * hasDefaultRoute with route tables as text and a set of running interfaces; the second asks
 * isOnline in a real, separate network. For that, machineState starts this same executable again
 * inside a network namespace, where main answers with one word instead of running the tests.
 */
#include "platform/OnlineState.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The heading line of the kernel's IPv4 route table; it must not be taken for a route. In the rows
// below it, a destination and mask of zeros mark the default route.
const QByteArray header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// The IPv6 table has no heading, and its interface name stands in the last column instead of the
// first.
const QByteArray ipv6Default =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fe800000000000000000000000000001 "
    "00000400 00000001 00000000 00000003     wlan0\n";

}

class tst_OnlineState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultRoute_data()
    {
        QTest::addColumn<QByteArray>("ipv4");
        QTest::addColumn<QByteArray>("ipv6");
        QTest::addColumn<QStringList>("up");
        QTest::addColumn<bool>("online");

        const QByteArray gateway = header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                                            "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
        QTest::newRow("default route on a running interface") << gateway << QByteArray() << QStringList { u"eth0"_s } << true;
        // Same table as above, but the running interface is not the one the route uses.
        QTest::newRow("interface down") << gateway << QByteArray() << QStringList { u"wlan0"_s } << false;
        QTest::newRow("only a local network")
            << header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n" << QByteArray()
            << QStringList { u"eth0"_s } << false;
        // Flags 0002 lack the lowest bit, which marks a route as up; the 0003 of the first row has
        // it. A running eth0 does not make up for that.
        QTest::newRow("default route not up")
            << header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n" << QByteArray()
            << QStringList { u"eth0"_s } << false;
        QTest::newRow("IPv6 default route") << header << ipv6Default << QStringList { u"wlan0"_s } << true;
        QTest::newRow("nothing readable") << QByteArray() << QByteArray() << QStringList { u"eth0"_s } << false;
        // Lines with too few columns must be passed over. "x" is listed as running, so matching
        // the interface name alone would wrongly give true.
        QTest::newRow("garbage") << QByteArray("\n\n  x y\n") << QByteArray("zz\n") << QStringList { u"x"_s } << false;
    }

    void defaultRoute()
    {
        QFETCH(QByteArray, ipv4);
        QFETCH(QByteArray, ipv6);
        QFETCH(QStringList, up);
        QFETCH(bool, online);
        QCOMPARE(OnlineState::hasDefaultRoute(ipv4, ipv6, QSet<QString>(up.begin(), up.end())), online);
    }

    // The real check in a network namespace of its own, set up as each row
    // says: this test process asked again inside it (needs root).
    void machineState_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<QByteArray>("state");

        // Both ends of the pair are set up, since one end has no running link while its peer is
        // down. The address brings only a route to its own network.
        const QString link = u"ip link add v0 type veth peer name v1 && ip link set v0 up && ip link set v1 up"
                             " && ip addr add 10.9.0.1/24 dev v0"_s;
        QTest::newRow("only the loopback") << u"ip link set lo up"_s << QByteArrayLiteral("offline");
        QTest::newRow("a link without a default route") << link << QByteArrayLiteral("offline");
        QTest::newRow("a default route over a running link")
            << link + u" && ip route add default via 10.9.0.2 dev v0"_s << QByteArrayLiteral("online");
    }

    void machineState()
    {
        QFETCH(QString, network);
        QFETCH(QByteArray, state);
        if (geteuid() != 0)
            QSKIP("a network namespace of its own needs root");
        // A trial run, because even root may be refused a namespace, for example in a container. A
        // missing unshare also gives a non-zero result and skips.
        if (QProcess::execute(u"unshare"_s, {u"--net"_s, u"true"_s}) != 0)
            QSKIP("this machine refuses a network namespace");
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The path after the script becomes $0, so the shell never parses it as code. The test
        // program is reached only if every network command before it succeeded; otherwise the exit
        // code checked below is not 0.
        probe.start(u"unshare"_s, {u"--net"_s, u"sh"_s, u"-ec"_s, network + u" && exec \"$0\" --print-state"_s,
                                   QCoreApplication::applicationFilePath()});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(probe.readAllStandardOutput().trimmed(), state);
    }
};

// `--print-state`: prints "online" or "offline" as the check sees this
// process's network, for machineState.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Has to come before QTest::qExec, which would reject the option as unknown.
    if (argc == 2 && qstrcmp(argv[1], "--print-state") == 0) {
        std::puts(OnlineState::isOnline() ? "online" : "offline");
        return 0;
    }
    tst_OnlineState test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_OnlineState.moc"
