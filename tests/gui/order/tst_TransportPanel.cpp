/*
 * Simulates mouse clicks on a TransportPanel and checks where each one ends up: as a URL passed to
 * the panel's openUrl callback or as a chosen signal. The two link tests replace openUrl with a
 * lambda that collects URLs in a local list, so the test can inspect them. Child widgets are
 * looked up by object name, so renaming one in the panel makes findChild return null here.
 */
#include "GuiTestMain.h"
#include "order/TransportPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QUrlQuery>

class tst_TransportPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with webLink() by the _data suffix and runs that test once per row.
    void webLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        // Empty means the click must open nothing and must instead count as choosing the panel.
        QTest::addColumn<QString>("opened");

        QTest::newRow("https page") << "Route" << "https://lab.example/route" << "https://lab.example/route";
        QTest::newRow("http page") << "Route" << "http://lab.example/" << "http://lab.example/";
        QTest::newRow("no link text") << "" << "https://lab.example/" << "";
        // Only http and https addresses act as links; this row and the next two have another
        // scheme or none.
        QTest::newRow("a local file is no link") << "Route" << "file:///etc/passwd" << "";
        QTest::newRow("a program is no link") << "Route" << "/usr/bin/xterm" << "";
        QTest::newRow("javascript is no link") << "Route" << "javascript:alert(1)" << "";
    }

    void webLink()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QFETCH(QString, opened);

        TransportPanel panel;
        QList<QUrl> urls;
        panel.openUrl = [&urls](const QUrl& url) { urls << url; };
        QSignalSpy chosen(&panel, &TransportPanel::chosen);
        panel.setWebText(text);
        panel.setWebAddress(address);
        panel.resize(400, TransportPanel::ExpandedHeight);
        panel.setExpanded(true);
        QTest::mouseClick(panel.findChild<QLabel*>(QStringLiteral("lWeb")), Qt::LeftButton);
        if (opened.isEmpty()) {
            QVERIFY(urls.isEmpty());
            QCOMPARE(chosen.count(), 1);
        } else {
            QCOMPARE(urls, QList<QUrl> { QUrl(opened) });
            QCOMPARE(chosen.count(), 0);
        }
    }

    void mailLink()
    {
        TransportPanel panel;
        panel.show();
        QList<QUrl> urls;
        panel.openUrl = [&urls](const QUrl& url) { urls << url; };
        panel.setSubject(QStringLiteral("Lumora email"));
        QLabel* mail = panel.findChild<QLabel*>(QStringLiteral("lEmail"));
        // A subject alone makes no link: without an address the click must open nothing.
        QTest::mouseClick(mail, Qt::LeftButton);
        QVERIFY(urls.isEmpty());

        // The & and ? have a meaning in URLs. Left unescaped, the part from ? on would become a
        // query and add a cc recipient.
        const QString address = QStringLiteral("a&b@lab.example?cc=x@evil.example");
        panel.setEmail(address);
        // The e-mail column is narrower than this address: the label ends
        // in an ellipsis and its tool tip holds the whole address.
        QVERIFY(mail->text().endsWith(QChar(0x2026)));
        QVERIFY(mail->toolTip().startsWith(address));
        QTest::mouseClick(mail, Qt::LeftButton);
        QCOMPARE(urls.size(), 1);
        QCOMPARE(urls[0].scheme(), QStringLiteral("mailto"));
        // path() returns decoded text, so an escaped ? shows up here as a plain character of the
        // address.
        QCOMPARE(urls[0].path(), QStringLiteral("a&b@lab.example?cc=x@evil.example"));
        // The subject arrives wrapped in double quotes, which setSubject() was not given.
        QCOMPARE(QUrlQuery(urls[0]).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("\"Lumora email\""));
        QVERIFY(!QUrlQuery(urls[0]).hasQueryItem(QStringLiteral("cc")));
    }

    void expandAndChoose()
    {
        TransportPanel panel;
        QSignalSpy chosen(&panel, &TransportPanel::chosen);
        panel.setTitle(QStringLiteral("Pest & Buda"));
        QLabel* title = panel.findChild<QLabel*>(QStringLiteral("lTitle"));
        QCOMPARE(title->text(), QStringLiteral("Pest & Buda"));
        // Plain text keeps markup in a title from being rendered.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(panel.height(), TransportPanel::CollapsedHeight);
        QAbstractButton* toggle = panel.findChild<QAbstractButton*>(QStringLiteral("bExpand"));
        QCOMPARE(toggle->text(), QStringLiteral("+"));
        toggle->click();
        QCOMPARE(panel.height(), TransportPanel::ExpandedHeight);
        QCOMPARE(toggle->text(), QStringLiteral("-"));
        // Expanding must not also choose the panel.
        QCOMPARE(chosen.count(), 0);
        QTest::mouseClick(panel.findChild<QLabel*>(QStringLiteral("lTitle")), Qt::LeftButton);
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(5, 60));
        // One signal from the title label and one from the panel itself.
        QCOMPARE(chosen.count(), 2);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
LUMORA_GUI_TEST_MAIN(tst_TransportPanel)
#include "tst_TransportPanel.moc"
