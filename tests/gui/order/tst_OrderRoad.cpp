/*
 * Runs one order through a real main window until a local FTP server has received it. The server
 * has to be listening before the settings are written, because they name its port, and the
 * settings and environment have to be in place before the window is built. Products then go
 * straight into the order model, while the customer, region and courier are entered through the
 * form. The order button starts packaging and upload, and the files the server holds are compared
 * with those in the order folder before the lab tool checks them.
 */
#include "FtpServer.h"
#include "GuiTestMain.h"
#include "ModalAnswer.h"
#include "ModelFixture.h"
#include "TestSupport.h"
#include "config/IniFile.h"
#include "order/MapPanel.h"
#include "order/Order.h"
#include "order/OrderForm.h"
#include "order/OrderList.h"
#include "order/TransportPanel.h"
#include "shell/MainWindow.h"
#include "uikit/GradientButton.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

using Field = OrderForm::Field;

// The whole road of an order in the real program on the demo catalogue:
// products, customer, a region picked on the map, a courier, packaging and
// the upload to a local FTP server, whose copy the lab tool accepts.
class tst_OrderRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromBasketToTheLab()
    {
        QTemporaryDir root;
        const QString app = root.filePath(QStringLiteral("app"));
        TestSupport::makeDemoProgramFolder(app);
        // The home and XDG variables point below the temporary root, so paths resolved from them
        // stay out of the profile of whoever runs the test. Setting them later would be too late
        // for paths taken while the window is being built.
        qputenv("HOME", root.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("home/.local/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("home/.config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", root.filePath(QStringLiteral("etc/xdg")).toUtf8());
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        const FtpServer::Options logon;
        TestSupport::writeFile(app + QStringLiteral("/lumora.localize"),
                               "[FTP]\nhost=127.0.0.1\nport=" + QByteArray::number(server.port()) + "\nuser="
                                   + logon.user.toUtf8() + "\npass=" + logon.password.toUtf8() + "\npath=/\n");

        MainWindow::Startup startup;
        startup.appDir = app;
        startup.onlineProbe = [] { return true; };
        startup.openDocument = [](const QUrl&) { return true; };
        MainWindow main(startup);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.findChild<QAbstractButton*>(QStringLiteral("bOrder"))->click();
        // The order click further down is prepared for one dialog, the upload question, so these
        // settings are switched off beforehand.
        main.ini().writeBool(QStringLiteral("ORDER"), QStringLiteral("askbefore"), false);
        main.ini().writeBool(QStringLiteral("ORDER"), QStringLiteral("askpath"), false);
        main.ini().writeBool(QStringLiteral("ORDER"), QStringLiteral("neworder"), false);

        Order& order = main.order();
        const QString photo = ModelFixture::writePicture(root.filePath(QStringLiteral("photo.jpg")), QSize(1800, 1200));
        QVERIFY(order.addPhoto(photo, order.priceList().photoSizes.front().get(), true, false, 3, nullptr));
        QVERIFY(order.addPoster(photo, order.priceList().posterMedia.front().get(), nullptr, 30, 1));

        OrderForm& form = *main.orderForm();
        QVERIFY(form.enterPersonal(Field::Name, QStringLiteral("Kiss Anna")));
        QVERIFY(form.enterPersonal(Field::Email, QStringLiteral("anna@example.com")));
        QVERIFY(form.enterPersonal(Field::Phone, QStringLiteral("+36 26 123 4567")));
        QVERIFY(form.enterPersonal(Field::ZipCode, QStringLiteral("2000")));
        QVERIFY(form.enterPersonal(Field::City, QStringLiteral("Szentendre")));
        QVERIFY(form.enterPersonal(Field::Street, QStringLiteral("Fő tér 1")));
        form.findChild<QAbstractButton*>(QStringLiteral("bCopyToTransport"))->click();

        MapPanel* map = form.mapPanel();
        // The regions are looked up and used in the next lines, so loading has to be over first.
        QTRY_VERIFY(!map->isLoading());
        // The offset is added before toPanel() converts, so it counts in map units and not in
        // panel pixels.
        const QPoint pest = map->toPanel(map->regionById(1)->data().namePosition + QPoint(50, 10));
        QTest::mouseClick(map, Qt::LeftButton, {}, pest);
        QCOMPARE(form.regionName()->text(), QStringLiteral("Pest"));
        // The panel is chosen by its transport id, so the test does not depend on the order in
        // which the form lists the panels.
        TransportPanel* courier = nullptr;
        for (TransportPanel* panel : form.transportPanels()) {
            if (panel->transportId() == 2)
                courier = panel;
        }
        QVERIFY(courier);
        QTest::mouseClick(courier, Qt::LeftButton, {}, QPoint(courier->width() / 2, 12));
        QCOMPARE(order.customer().transportIndex(), 2);
        QVERIFY(form.orderButton()->isEnabled());

        // Has to exist before the click: a modal dialog raised inside click() would keep the
        // following lines from running.
        ModalAnswer upload(QStringLiteral("Feltöltés indítása most"));
        form.orderButton()->click();
        QVERIFY(upload.answered());
        const QString id = order.customer().orderID();
        // Three groups and two hyphens, as in ABC-DEFG-HJK: 3 + 1 + 4 + 1 + 3 = 12.
        QCOMPARE(id.size(), 12);
        const QString folder = QDir(form.orderFolder()).filePath(id);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(server.pathOf(QLatin1Char('/') + id + QStringLiteral("/KESZ"))).isDir(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(OrderList(main.ordersListPath()).contains(OrderList::Uploaded, folder), 10000);

        const QString received = root.filePath(QStringLiteral("received"));
        QVERIFY(QDir().mkpath(received));
        for (const char* name : { "customer.data", "orders.data", "pictures.data", "megrendeles.html" }) {
            const QByteArray sent = TestSupport::readFile(folder + QLatin1Char('/') + QLatin1String(name));
            const QByteArray arrived = TestSupport::readFile(server.pathOf(QLatin1Char('/') + id + QLatin1Char('/') + QLatin1String(name)));
            // Without the check for emptiness, two empty reads would compare equal and pass.
            QVERIFY2(!sent.isEmpty() && sent == arrived, name);
            TestSupport::writeFile(received + QLatin1Char('/') + QLatin1String(name), arrived);
        }
        const TestSupport::LabResult verify = TestSupport::runLab({ QStringLiteral("order"), QStringLiteral("verify"), received });
        QVERIFY2(verify.exitCode == 0, verify.out.constData());
    }
};

LUMORA_GUI_TEST_MAIN(tst_OrderRoad)
#include "tst_OrderRoad.moc"
