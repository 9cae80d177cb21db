/*
 * Clicks the buttons of an OrderDoneDialog and checks its result, the copied files, the stored
 * setting and the arguments given to the disc writer. All tests share one package, which
 * initTestCase() makes from a single photo; it leaves the folder in m_folder and the id in m_id.
 * Choosing a folder is replaced through the chooseFolder hook, and a ModalAnswer closes the
 * message that follows a copy.
 */
#include "BurnerStub.h"
#include "GuiTestMain.h"
#include "ModalAnswer.h"
#include "ModelFixture.h"
#include "config/IniFile.h"
#include "config/Language.h"
#include "order/Order.h"
#include "order/OrderDoneDialog.h"
#include "order/OrderPackager.h"
#include "dialogs/MessageDialog.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The result is captured by value because the returned function is run later. It expects a
// QDialog: for another widget the cast gives null.
std::function<void(QWidget*)> answerWith(int result)
{
    return [result](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->done(result); };
}

}

class tst_OrderDoneDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        PhotoSize* size = ModelFixture::addPhotoSize(m_order.priceList(), 1, 100);
        QVERIFY(m_order.addPhoto(m_pictures.picture, size, true, false, 1, nullptr));
        OrderPackager packager(m_order);
        QVERIFY(packager.package(m_root.filePath(QStringLiteral("orders"))));
        m_folder = packager.folder();
        m_id = m_order.customer().orderID();
    }

    void copyClosesWithoutUpload()
    {
        IniFile settings;
        OrderDoneDialog dialog(m_id, m_folder, m_language, settings, BurnerLauncher(m_app.path()));
        const QString target = m_root.filePath(QStringLiteral("stick"));
        QVERIFY(QDir().mkpath(target));
        dialog.chooseFolder = [&target](const QString&) { return target; };
        dialog.open();
        // Has to be in place before the click, which does not return until the message has been
        // closed.
        ModalAnswer completed(answerWith(MessageDialog::ResultOk));
        dialog.copyButton()->click();
        QVERIFY(completed.answered());
        QVERIFY(completed.texts().contains(QStringLiteral("Completed")));
        // Copying counts as finished without an upload, so the dialog ends as Rejected; Accepted
        // is what asks for the upload.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(QFileInfo(target + QLatin1Char('/') + m_id + QStringLiteral("/pictures.data")).isFile());
    }

    void failedCopyStaysOpen()
    {
        IniFile settings;
        OrderDoneDialog dialog(m_id, m_folder, m_language, settings, BurnerLauncher(m_app.path()));
        // The chosen folder is the one that already holds the package, so the copy would land on
        // its own source and has to fail.
        dialog.chooseFolder = [this](const QString&) { return m_root.filePath(QStringLiteral("orders")); };
        dialog.open();
        ModalAnswer failed(answerWith(MessageDialog::ResultOk));
        dialog.copyButton()->click();
        QVERIFY(failed.answered());
        QVERIFY(failed.texts().contains(QStringLiteral("Failed!")));
        QVERIFY(dialog.isVisible());
        dialog.closeButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void uploadAcceptsAndNewOrderBoxIsKept()
    {
        IniFile settings;
        settings.writeBool(QStringLiteral("ORDER"), QStringLiteral("neworder"), false);
        OrderDoneDialog dialog(m_id, m_folder, m_language, settings, BurnerLauncher(m_app.path()));
        GradientCheckBox* box = dialog.findChild<GradientCheckBox*>(QStringLiteral("cbNewOrder"));
        // The box shows the opposite of the stored value: false appears as checked, and unchecking
        // it must store true. The read below falls back to false, so a missing entry fails the
        // test.
        QVERIFY(box->isChecked());
        box->setChecked(false);
        dialog.open();
        dialog.uploadButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(settings.readBool(QStringLiteral("ORDER"), QStringLiteral("neworder"), false));
    }

    void discButtonNeedsTheWriter()
    {
        QTemporaryDir emptyBin;
        const QByteArray oldPath = qgetenv("PATH");
        // PATH points to an empty folder just while the dialog is constructed, which is when the
        // writer is looked for. It is restored before the check, since a failing QVERIFY returns
        // at once.
        qputenv("PATH", QFile::encodeName(emptyBin.path()));
        IniFile settings;
        OrderDoneDialog dialog(m_id, m_folder, m_language, settings, BurnerLauncher(m_app.path()));
        qputenv("PATH", oldPath);
        QVERIFY(!dialog.discButton()->isEnabled());
    }

    // As scripts/run or an installation lays it out: the writer is on PATH,
    // neither beside the test nor in the program folder.
    void discButtonStartsTheWriterWithTheProgramFolder()
    {
        // The stub must stand before the dialog is built, or the button would stay disabled.
        BurnerStub stub;
        QVERIFY(stub.isReady());
        IniFile settings;
        OrderDoneDialog dialog(m_id, m_folder, m_language, settings, BurnerLauncher(m_app.path()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.discButton()->isEnabled());
        QTest::mouseClick(dialog.discButton(), Qt::LeftButton);
        // The package folder is passed with native separators and the program folder as it is.
        QCOMPARE(stub.arguments(), QStringList({ QStringLiteral("--app-dir"), m_app.path(),
                                                 QDir::toNativeSeparators(m_folder), m_id }));
        QVERIFY(dialog.isVisible());
    }

private:
    QTemporaryDir m_root;
    QTemporaryDir m_app;
    ModelFixture::PictureFolder m_pictures;
    Order m_order;
    Language m_language;
    QString m_folder;
    QString m_id;
};

LUMORA_GUI_TEST_MAIN(tst_OrderDoneDialog)
#include "tst_OrderDoneDialog.moc"
