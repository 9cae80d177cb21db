#include "platform/OnlineState.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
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
        QTest::newRow("interface down") << gateway << QByteArray() << QStringList { u"wlan0"_s } << false;
        QTest::newRow("only a local network")
            << header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n" << QByteArray()
            << QStringList { u"eth0"_s } << false;
        QTest::newRow("default route not up")
            << header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n" << QByteArray()
            << QStringList { u"eth0"_s } << false;
        QTest::newRow("IPv6 default route") << header << ipv6Default << QStringList { u"wlan0"_s } << true;
        QTest::newRow("nothing readable") << QByteArray() << QByteArray() << QStringList { u"eth0"_s } << false;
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

    void answersWithoutHanging()
    {
        // The real state of this machine is not known here; the call must
        // return and agree with itself.
        QCOMPARE(OnlineState::isOnline(), OnlineState::isOnline());
    }
};

QTEST_GUILESS_MAIN(tst_OnlineState)
#include "tst_OnlineState.moc"
