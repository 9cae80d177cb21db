/*
 * Opens the order summary for an order that holds a poster and no photos, and checks the basket,
 * the hints and the way the dialog is left. The data rows pair a state of the check box with a
 * button, so one body covers both the accepted and the rejected outcome.
 */
#include "GuiTestMain.h"
#include "ModelFixture.h"
#include "config/IniFile.h"
#include "config/Language.h"
#include "grid/Grid.h"
#include "order/Order.h"
#include "order/OrderSummaryDialog.h"
#include "uikit/GradientCheckBox.h"

#include <QAbstractButton>

class tst_OrderSummaryDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void postersOnly_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("continue, do not ask again") << true << "bNext" << int(QDialog::Accepted);
        QTest::newRow("back, ask again") << false << "bBack" << int(QDialog::Rejected);
    }

    void postersOnly()
    {
        QFETCH(bool, tick);
        QFETCH(QString, button);
        QFETCH(int, result);

        ModelFixture::PictureFolder pictures;
        Order order;
        order.priceList().currency = QStringLiteral("Ft");
        PosterMedium* medium = ModelFixture::addPosterMedia(order.priceList(), 1, 1000);
        QVERIFY(order.addPoster(pictures.picture, medium, nullptr, 30, 2));
        IniFile settings;
        Language language;
        OrderSummaryDialog dialog(order, language, settings);
        // One poster entry makes two rows, and row 0 carries the product name.
        QCOMPARE(dialog.basketGrid()->rowCount(), 2);
        QCOMPARE(dialog.basketGrid()->cellText(QStringLiteral("product"), 0), QStringLiteral("Poster"));
        // A 300 x 200 picture on a 30 cm poster leads the hints.
        QCOMPARE(dialog.statusGrid()->cellText(QStringLiteral("nxcStatusText"), 0),
                 QStringLiteral("Resolution too low for a sharp print! medium 1: ") + pictures.picture);
        QCOMPARE(dialog.statusGrid()->cellImage(QStringLiteral("nxcStatus"), 0), 2);
        QCOMPARE(dialog.statusGrid()->cellText(QStringLiteral("nxcStatusText"), 1), QStringLiteral("Buy photos!"));
        dialog.askBeforeBox()->setChecked(tick);
        // open() returns at once, so the click can follow; exec() would block here.
        dialog.open();
        dialog.findChild<QAbstractButton*>(button)->click();
        QCOMPARE(dialog.result(), result);
        // The setting is the inverse of the box: ticked gives false. The default of true also
        // covers the unticked row when the key was not written.
        QCOMPARE(settings.readBool(QStringLiteral("ORDER"), QStringLiteral("askbefore"), true), !tick);
    }
};

LUMORA_GUI_TEST_MAIN(tst_OrderSummaryDialog)
#include "tst_OrderSummaryDialog.moc"
