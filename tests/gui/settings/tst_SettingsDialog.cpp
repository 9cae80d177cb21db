/*
 * Drives the settings dialog through its named controls and checks the signals it sends, the store
 * it fills and the settings file it saves. Most tests follow one path: a fresh Fixture declares
 * the schema, values are seeded in the store, open() builds the dialog, controls are changed,
 * Apply or OK saves, and reload() reads the file into a second store, so a value left only in
 * memory does not pass. Seeds, paths and the upload record must be in place before open(), which
 * hands them over. The tests share one temporary configuration folder, where the autostart entry
 * appears.
 */
#include "FtpServer.h"
#include "GridTouch.h"
#include "GuiTestMain.h"
#include "ModalAnswer.h"
#include "TestSupport.h"
#include "config/Language.h"
#include "config/SecretProtector.h"
#include "config/SettingsSchema.h"
#include "config/IniFile.h"
#include "settings/SettingsDialog.h"
#include "grid/Grid.h"
#include "dialogs/MessageDialog.h"
#include "uikit/GradientButton.h"
#include "uikit/GradientCheckBox.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTcpServer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <memory>

namespace {
// The space in the path matters: the autostart test expects the program to be quoted in the Exec
// line.
const QString programPath = QStringLiteral("/opt/lumora 3/orderdesk");

// A settings store as the main window holds it, the files of one test in a
// temporary folder, and the dialog over them.
struct Fixture {
    // Declared first because settingsPath and protector are built from it, in member order. It is
    // also destroyed last, so the folder outlives whatever uses its files.
    QTemporaryDir dir;
    QString settingsPath = dir.filePath(QString::fromLatin1(SettingsSchema::fileName));
    SecretProtector protector { dir.filePath(QStringLiteral("secret.key")) };
    Language language;
    IniFile store;
    // Left empty unless a test sets it, which stands for a program without an upload record.
    std::optional<Endpoint> upload;
    // Declared last so that it is destroyed first, while the language, store and protector handed
    // to it still exist.
    std::unique_ptr<SettingsDialog> dialog;

    // Declares the keys before any test touches the store. Reads then give the schema defaults,
    // and findKey() has an entry to return even for a key nobody has written.
    Fixture() { SettingsSchema::declare(store); }

    // Replaces any dialog opened before. The new one is built before the old one is deleted, and
    // references or control pointers taken from the old one dangle afterwards.
    SettingsDialog& open()
    {
        dialog = std::make_unique<SettingsDialog>(language, store, protector, settingsPath, programPath,
            upload);
        return *dialog;
    }

    // Looks through the whole child tree by object name and type. A missing or differently typed
    // control ends the test program through qFatal, so callers use the result without a null
    // check.
    template <class T> T* control(const char* name) const
    {
        T* found = dialog->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    GradientCheckBox* box(const char* name) const { return control<GradientCheckBox>(name); }
    // Sends the click to the widget itself, so it also reaches controls on a page that is not in
    // front, in a dialog that was never shown. A disabled control does not react to it.
    void click(const char* name) const { QTest::mouseClick(control<QWidget>(name), Qt::LeftButton); }

    // Reads the file into a fresh store, independent of the one the dialog works on. A failed load
    // only warns, and the caller's comparisons then run on whatever the store holds.
    IniFile reload() const
    {
        IniFile saved;
        if (!SettingsSchema::load(saved, settingsPath, protector))
            qWarning("settings file not loaded");
        return saved;
    }
};

// Path of the desktop entry under the folder that XDG_CONFIG_HOME points to during these tests.
QString autostartFile(const QTemporaryDir& config)
{
    return config.filePath(QStringLiteral("autostart/lumora.desktop"));
}
}

class tst_SettingsDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

private Q_SLOTS:
    void initTestCase()
    {
        // Has to run before any dialog applies its settings: it turns the autostart entry away
        // from the real configuration of whoever runs the tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    // Runs before each test function and each data row. applyWritesEveryValue leaves an entry
    // behind, which would make cancelWritesNothing fail if it stayed.
    void init() { QFile::remove(autostartFile(m_config)); }

    void opensOnTheFirstPageWithDefaults()
    {
        Fixture f;
        SettingsDialog& dialog = f.open();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Lumora - Beállítások"));
        QCOMPARE(dialog.size(), QSize(562, 404));
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(f.control<QLabel>("pCaption")->text(), QStringLiteral("Default"));
        QVERIFY(!f.box("cbAutoStart")->isChecked());
        QVERIFY(f.box("cbAutoUpdate")->isChecked());
        QVERIFY(f.box("rbPersonalSave")->isChecked());
        QVERIFY(!f.box("rbPersonalNoSave")->isChecked());
        QVERIFY(f.box("cbPassiveFTP")->isChecked());
        QCOMPARE(f.control<QSpinBox>("seAttempts")->value(), 3);
        QCOMPARE(f.control<QLineEdit>("edt_ftpproxy_port")->text(), QStringLiteral("21"));
        QCOMPARE(f.control<QComboBox>("ftp_proxytype")->currentIndex(), -1);
        // The dialog is not shown here, so isVisible() would be false for every control.
        // isVisibleTo() asks whether the box would appear once the dialog does, and so proves that
        // it is hidden itself.
        QVERIFY(!f.control<QComboBox>("ftp_proxytype")->isVisibleTo(&dialog));
        QVERIFY(!f.box("cbDontOpenNewOrder")->isChecked());
        QVERIFY(!f.box("cbAskPath")->isChecked());
        QCOMPARE(f.control<QSlider>("tbBasketAlpha")->value(), 50);
    }

    void listRowSelectsItsPage_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("caption");
        QTest::newRow("0") << 0 << QStringLiteral("pDefault") << QStringLiteral("Default");
        QTest::newRow("1") << 1 << QStringLiteral("pPersonal") << QStringLiteral("Personal");
        QTest::newRow("2") << 2 << QStringLiteral("pConnection") << QStringLiteral("Connection");
        QTest::newRow("3") << 3 << QStringLiteral("pOrder") << QStringLiteral("Package");
        QTest::newRow("4") << 4 << QStringLiteral("pBasket") << QStringLiteral("Picture basket");
    }

    void listRowSelectsItsPage()
    {
        QFETCH(int, row);
        QFETCH(QString, page);
        QFETCH(QString, caption);
        Fixture f;
        f.open().show();
        // isVisible() on the page below is true only when the dialog and all parents of the page
        // are on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
        // Moves away first so that selecting the row is a real change. Row 0, where the dialog
        // opens, is reached from row 4; for row 2 both calls name the same row, but the first
        // already leaves row 0.
        f.control<Grid>("ngSelect")->setSelectedRow(4 - row);
        f.control<Grid>("ngSelect")->setSelectedRow(row);
        QCOMPARE(f.control<QLabel>("pCaption")->text(), caption);
        QVERIFY(f.control<QWidget>(qPrintable(page))->isVisible());
    }

    void zipTypeChoosesItsRadioButton_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("checked");
        QTest::newRow("not stored") << QString() << QStringLiteral("rbZlibAuto");
        QTest::newRow("always") << QStringLiteral("0") << QStringLiteral("rbZlibAlways");
        QTest::newRow("never") << QStringLiteral("1") << QStringLiteral("rbZLibNever");
        QTest::newRow("automatic") << QStringLiteral("2") << QStringLiteral("rbZlibAuto");
        // A null name equals none of the three button names, so this row expects all of them
        // unchecked.
        QTest::newRow("unknown") << QStringLiteral("7") << QString();
    }

    void zipTypeChoosesItsRadioButton()
    {
        QFETCH(QString, stored);
        QFETCH(QString, checked);
        Fixture f;
        // A null string means that the key is not written at all, which differs from storing an
        // empty value. The raw string write also lets the value 7 in, which none of the buttons
        // stands for.
        if (!stored.isNull())
            f.store.writeString(QStringLiteral("ORDER"), QStringLiteral("ziptype"), stored);
        f.open();
        for (const char* name : { "rbZlibAlways", "rbZLibNever", "rbZlibAuto" }) {
            QCOMPARE(f.box(name)->isChecked(), checked == QLatin1String(name));
            // Only the choice made when nothing is stored calls itself the default.
            QCOMPARE(f.box(name)->text().contains(QStringLiteral("(default)")), qstrcmp(name, "rbZlibAuto") == 0);
        }
        QVERIFY(f.dialog->apply());
        // Applying without a choice writes the default as 2, while an unknown 7 goes back
        // unchanged because no button is checked to replace it.
        const QString expected = stored.isNull() ? QStringLiteral("2") : stored;
        QCOMPARE(f.reload().readString(QStringLiteral("ORDER"), QStringLiteral("ziptype"), QString()), expected);
    }

    void applyWritesEveryValue()
    {
        Fixture f;
        f.open();
        // Flipping from the opening state, rather than setting fixed values, makes every one of
        // these boxes differ from its default, so a value that apply fails to write shows up
        // below.
        for (const char* name : { "cbAutoStart", "cbAutoUpdate", "cbForceThumbnail", "cbReadOnStart",
                 "cbNewAddress", "cbPassiveFTP", "cbUseProxy", "cbSaveOrder", "cbDontOpenNewOrder",
                 "cbAskPath", "cbAskBefore", "cbBasketAlpha", "cbBasketSnap" })
            f.box(name)->setChecked(!f.box(name)->isChecked());
        f.box("rbPersonalNoSave")->setChecked(true);
        f.box("rbZLibNever")->setChecked(true);
        f.control<QSpinBox>("seAttempts")->setValue(16);
        f.control<QLineEdit>("edt_ftpproxy_server")->setText(QStringLiteral("proxy.example"));
        f.control<QLineEdit>("edt_ftpproxy_port")->setText(QStringLiteral("2121"));
        f.control<QLineEdit>("edt_ftpproxy_user")->setText(QStringLiteral("Kovács"));
        f.control<QLineEdit>("edt_ftpproxy_pass")->setText(QStringLiteral("titok"));
        f.control<QSlider>("tbBasketAlpha")->setValue(80);
        // Created after the boxes were flipped, so the single signal counted here comes from Apply
        // and not from the change of cbForceThumbnail.
        QSignalSpy force(f.dialog.get(), &SettingsDialog::forceThumbnailsChanged);
        f.click("bApply");
        QCOMPARE(force.size(), 1);
        QCOMPARE(force.at(0).at(0).toBool(), true);

        using namespace SettingsSchema;
        const IniFile saved = f.reload();
        QCOMPARE(readBool(saved, MainAutostart), true);
        QCOMPARE(readBool(saved, MainForceThumbs), true);
        QCOMPARE(readBool(saved, UpdateAutoUpdate), false);
        QCOMPARE(readInteger(saved, UpdateAttempts), 16);
        QCOMPARE(readBool(saved, PersonalSave), false);
        QCOMPARE(readBool(saved, PersonalRead), false);
        QCOMPARE(readBool(saved, PersonalClear), true);
        QCOMPARE(readBool(saved, ConnectionPassive), false);
        QCOMPARE(readBool(saved, ConnectionUseProxy), true);
        QCOMPARE(readString(saved, ConnectionProxyServer), QStringLiteral("proxy.example"));
        QCOMPARE(readInteger(saved, ConnectionProxyPort), 2121);
        QCOMPARE(readString(saved, ConnectionProxyUser), QStringLiteral("Kovács"));
        // Goes through the protector again, since the file holds the password only in protected
        // form; the last check of this test makes sure that the plain text is not in it.
        QCOMPARE(readProxyPassword(saved, f.protector), QStringLiteral("titok"));
        // The type box has no entry selected at the start, and its index of -1 is stored as it is.
        QCOMPARE(readInteger(saved, ConnectionProxyType), -1);
        QCOMPARE(readInteger(saved, OrderZipType), 1);
        QCOMPARE(readBool(saved, OrderSaveHtml), false);
        // These three boxes say the opposite of their keys. cbDontOpenNewOrder, cbAskPath and
        // cbAskBefore start unchecked, so the flip checks them and false is stored.
        QCOMPARE(readBool(saved, OrderNewOrder), false);
        QCOMPARE(readBool(saved, OrderAskPath), false);
        QCOMPARE(readBool(saved, OrderAskBefore), false);
        // cbShowBasket is not among the flipped boxes, so this is the default written out by
        // Apply.
        QCOMPARE(readBool(saved, BasketShow), true);
        QCOMPARE(readBool(saved, BasketAlpha), false);
        QCOMPARE(readInteger(saved, BasketAlphaValue), 80);
        QCOMPARE(readBool(saved, BasketSnap), false);
        QVERIFY(!TestSupport::readFile(f.settingsPath).contains("titok"));
    }

    void storedValuesShowAndSurviveApply()
    {
        Fixture f;
        using namespace SettingsSchema;
        // The seeds are written before open(), because the controls take their values from the
        // store when the dialog is built.
        writeBool(f.store, OrderNewOrder, false);
        writeBool(f.store, OrderAskBefore, false);
        writeBool(f.store, PersonalSave, false);
        writeInteger(f.store, ConnectionProxyType, 3);
        QVERIFY(writeProxyPassword(f.store, f.protector, QStringLiteral("régi jelszó")));
        f.open();
        // A stored false shows as a checked box for the two inverted order keys. OrderAskPath is
        // not seeded, so its default of true leaves cbAskPath unchecked and is saved as true.
        QVERIFY(f.box("cbDontOpenNewOrder")->isChecked());
        QVERIFY(f.box("cbAskBefore")->isChecked());
        QVERIFY(!f.box("cbAskPath")->isChecked());
        QVERIFY(f.box("rbPersonalNoSave")->isChecked());
        QCOMPARE(f.control<QLineEdit>("edt_ftpproxy_pass")->text(), QStringLiteral("régi jelszó"));
        QVERIFY(f.dialog->apply());
        const IniFile saved = f.reload();
        QCOMPARE(readBool(saved, OrderNewOrder), false);
        QCOMPARE(readBool(saved, OrderAskBefore), false);
        QCOMPARE(readBool(saved, OrderAskPath), true);
        QCOMPARE(readBool(saved, PersonalSave), false);
        // The type must come through the round trip although its box is hidden and the user cannot
        // see or change it.
        QCOMPARE(readInteger(saved, ConnectionProxyType), 3);
        QCOMPARE(readProxyPassword(saved, f.protector), QStringLiteral("régi jelszó"));
    }

    void tlsSettingsAreKept_data()
    {
        QTest::addColumn<bool>("browse");
        QTest::newRow("pasted") << false;
        QTest::newRow("browsed") << true;
    }

    // In Hungarian: the TLS box ticked with a click and the CA file pasted or
    // chosen, then OK; the dialog opened again shows both, and the file
    // holds them.
    void tlsSettingsAreKept()
    {
        QFETCH(bool, browse);
        using namespace SettingsSchema;
        Fixture f;
        QVERIFY(f.language.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
        // The space and the accented letters check that the path survives the settings file. No
        // such file is created: only the text of the path is tested.
        const QString pem = f.dir.filePath(QStringLiteral("labor hitelesítő.pem"));
        f.open().show();
        QVERIFY(QTest::qWaitForWindowExposed(f.dialog.get()));
        QString browseTitle;
        // Stands in for the file chooser, which would wait for a user. It belongs to this dialog
        // object, so the one opened at the end does not have it.
        f.dialog->chooseCaFile = [&](const QString& title, const QString&) {
            browseTitle = title;
            return pem;
        };
        // Row 2 is the Connection page. It is selected with a click in the list, as a user would
        // do it, and the box can be visible only after that.
        GridTouch::clickCell(*f.control<Grid>("ngSelect"), QStringLiteral("caption"), 2);
        QCOMPARE(f.control<QLabel>("pCaption")->text(), QStringLiteral("Kapcsolat"));
        GradientCheckBox* requireTls = f.box("cbRequireTLS");
        QVERIFY(requireTls->isVisible());
        QCOMPARE(requireTls->text(), QStringLiteral("Titkosított kapcsolat (TLS) megkövetelése"));
        QCOMPARE(f.control<QLabel>("lCaFile")->text(), QStringLiteral("Tanúsítványkiadók (PEM fájl):"));
        QVERIFY(!requireTls->isChecked());
        f.click("cbRequireTLS");
        QVERIFY(requireTls->isChecked());
        auto* caFile = f.control<QLineEdit>("edtCaFile");
        if (browse) {
            f.click("bCaFile");
            QCOMPARE(browseTitle, QStringLiteral("Válassza ki a tanúsítványkiadók fájlját"));
        } else {
            QGuiApplication::clipboard()->setText(pem);
            QTest::mouseClick(caFile, Qt::LeftButton);
            QTest::keyClick(caFile, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(caFile->text(), pem);
        f.click("bOk");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));

        const IniFile saved = f.reload();
        QVERIFY(readBool(saved, ConnectionRequireTls));
        QCOMPARE(readString(saved, ConnectionCaFile), pem);
        // The second dialog is built from the same store, so it shows that OK updated the values
        // in memory; reload() above covered the file.
        f.open();
        QVERIFY(f.box("cbRequireTLS")->isChecked());
        QCOMPARE(f.control<QLineEdit>("edtCaFile")->text(), pem);
    }

    void doNotOpenNewOrderStoresNewOrderFalse()
    {
        Fixture f;
        f.open();
        f.click("cbDontOpenNewOrder");
        QVERIFY(f.box("cbDontOpenNewOrder")->isChecked());
        f.click("bApply");
        QCOMPARE(SettingsSchema::readBool(f.reload(), SettingsSchema::OrderNewOrder), false);
    }

    void uncheckedAttemptsDisableTheCountAndStoreIt()
    {
        Fixture f;
        f.open();
        auto* attempts = f.control<QSpinBox>("seAttempts");
        QVERIFY(attempts->isEnabled());
        // Set while the spin box is still enabled. Unchecking the box afterwards must disable the
        // count without resetting it, so 7 is still what gets saved.
        attempts->setValue(7);
        f.click("cbAttemptFTP");
        QVERIFY(!attempts->isEnabled());
        f.click("bApply");
        const IniFile saved = f.reload();
        QCOMPARE(SettingsSchema::readBool(saved, SettingsSchema::UpdateAttemptFtp), false);
        QCOMPARE(SettingsSchema::readInteger(saved, SettingsSchema::UpdateAttempts), 7);
    }

    void enablingRulesFollowTheBoxes_data()
    {
        QTest::addColumn<bool>("attempt");
        QTest::addColumn<bool>("proxy");
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("all on") << true << true << true << true;
        QTest::newRow("all off") << false << false << false << false;
        QTest::newRow("basket hidden, alpha on") << true << false << false << true;
        QTest::newRow("basket shown, alpha off") << false << true << true << false;
    }

    void enablingRulesFollowTheBoxes()
    {
        QFETCH(bool, attempt);
        QFETCH(bool, proxy);
        QFETCH(bool, show);
        QFETCH(bool, alpha);
        Fixture f;
        using namespace SettingsSchema;
        // Stores the opposite of each wanted state, so that the flips below produce it. With "all
        // on" the boxes open unchecked and are then checked, which tests the reaction to a change
        // and not just the state at opening.
        writeBool(f.store, UpdateAttemptFtp, !attempt);
        writeBool(f.store, ConnectionUseProxy, !proxy);
        writeBool(f.store, BasketShow, !show);
        writeBool(f.store, BasketAlpha, !alpha);
        f.open();
        // setChecked() also works on a disabled box, which is needed where the basket starts
        // hidden and cbBasketAlpha opens disabled.
        for (const char* name : { "cbAttemptFTP", "cbUseProxy", "cbShowBasket", "cbBasketAlpha" })
            f.box(name)->setChecked(!f.box(name)->isChecked());
        QCOMPARE(f.control<QSpinBox>("seAttempts")->isEnabled(), attempt);
        for (const char* name : { "edt_ftpproxy_server", "edt_ftpproxy_port", "edt_ftpproxy_user", "edt_ftpproxy_pass" })
            QCOMPARE(f.control<QLineEdit>(name)->isEnabled(), proxy);
        QCOMPARE(f.control<QComboBox>("ftp_proxytype")->isEnabled(), proxy);
        QCOMPARE(f.box("cbBasketAlpha")->isEnabled(), show);
        QCOMPARE(f.box("cbBasketSnap")->isEnabled(), show);
        // The slider needs both boxes: with the basket hidden and alpha on it is false && true, so
        // disabled, although cbBasketAlpha is still checked.
        QCOMPARE(f.control<QSlider>("tbBasketAlpha")->isEnabled(), show && alpha);
    }

    void basketFollowsTheControlsAtOnce()
    {
        Fixture f;
        f.open();
        // The spies are attached after open(), so signals sent while the dialog fills its controls
        // are not counted. Nothing is applied in this test: the signals must come from the
        // controls alone.
        QSignalSpy shown(f.dialog.get(), &SettingsDialog::basketShownChanged);
        QSignalSpy alpha(f.dialog.get(), &SettingsDialog::basketAlphaChanged);
        QSignalSpy blend(f.dialog.get(), &SettingsDialog::basketBlendChanged);
        f.click("cbShowBasket");
        // The second click shows the basket again. While it is hidden cbBasketAlpha is disabled
        // and would ignore the click that follows.
        f.click("cbShowBasket");
        f.click("cbBasketAlpha");
        // The slider is disabled by now, since alpha was just switched off, but setValue() still
        // changes it and must be signalled. 80 percent of 255 is 204, and 255 - 204 gives 51.
        f.control<QSlider>("tbBasketAlpha")->setValue(80);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0).at(0).toBool(), false);
        QCOMPARE(shown.at(1).at(0).toBool(), true);
        QCOMPARE(alpha.size(), 1);
        QCOMPARE(alpha.at(0).at(0).toBool(), false);
        QCOMPARE(blend.size(), 1);
        QCOMPARE(blend.at(0).at(0).toInt(), 51);
    }

    // The expected value is 255 minus the rounded share, and the rounding comes before the
    // subtraction. 10 percent is 25.5, rounded to the even 26, giving 229; subtracting first would
    // round 229.5 to 230. 30 percent is 76.5, rounded to 76, giving 179, where rounding halves up
    // would give 178.
    void blendValueRoundsHalvesToEven_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("blend");
        QTest::newRow("0") << 0 << 255;
        QTest::newRow("10 (25.5)") << 10 << 229;
        QTest::newRow("30 (76.5)") << 30 << 179;
        QTest::newRow("50 (127.5)") << 50 << 127;
        QTest::newRow("80") << 80 << 51;
    }

    void blendValueRoundsHalvesToEven()
    {
        QFETCH(int, percent);
        QFETCH(int, blend);
        QCOMPARE(SettingsDialog::blendValue(percent), blend);
    }

    void cancelWritesNothing()
    {
        Fixture f;
        f.open();
        QSignalSpy blend(f.dialog.get(), &SettingsDialog::basketBlendChanged);
        f.click("cbDontOpenNewOrder");
        f.click("cbAutoStart");
        f.control<QSlider>("tbBasketAlpha")->setValue(80);
        f.click("bCancel");
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        // The one signal is from moving the slider. Cancel sends no second one to put the old
        // blend back.
        QCOMPARE(blend.size(), 1);
        QVERIFY(!QFile::exists(f.settingsPath));
        // findKey() is dereferenced without a check because the Fixture has declared the key. An
        // invalid value means that it was never written, which a read would hide behind the
        // default.
        QVERIFY(!f.store.findKey(QStringLiteral("ORDER"), QStringLiteral("neworder"))->value().isValid());
        QVERIFY(!QFile::exists(autostartFile(m_config)));
    }

    void okAppliesAndCloses()
    {
        Fixture f;
        f.open();
        f.click("cbNewAddress");
        f.click("bOk");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(SettingsSchema::readBool(f.reload(), SettingsSchema::PersonalClear), true);
    }

    void autostartEntryFollowsTheSetting()
    {
        Fixture f;
        f.open();
        f.click("cbAutoStart");
        f.click("bApply");
        QVERIFY(QFile::exists(autostartFile(m_config)));
        // The quotes keep a path with a space together as one program name; without them a desktop
        // entry would be split at the space.
        QVERIFY(TestSupport::readFile(autostartFile(m_config)).contains("Exec=\"/opt/lumora 3/orderdesk\"\n"));
        f.click("cbAutoStart");
        f.click("bApply");
        QVERIFY(!QFile::exists(autostartFile(m_config)));
        // Applying once more with the box off and no entry left must neither fail nor bring the
        // entry back.
        f.click("bApply");
        QVERIFY(!QFile::exists(autostartFile(m_config)));
        QCOMPARE(SettingsSchema::readBool(f.reload(), SettingsSchema::MainAutostart), false);
    }

    // The fault column picks the branch that spoils one part of a working setup, and an empty
    // fault leaves it intact. The message is the whole text expected, with %s still to be filled
    // in.
    void connectionCheckReportsTheUploadFolder_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        const QString ok = QStringLiteral("Connection is OK!");
        const QString failed = QStringLiteral("Connection is failed!");
        // "%s": the address tried.
        const QString because = failed + QStringLiteral("\nThe server %s ");
        QTest::newRow("right folder") << QString() << ok;
        QTest::newRow("proxy not applied yet") << QStringLiteral("unapplied proxy") << ok;
        QTest::newRow("wrong password") << QStringLiteral("password") << because + QStringLiteral("refused the user name or password.");
        QTest::newRow("missing folder") << QStringLiteral("folder")
                                        << failed + QStringLiteral("\nThe folder does not exist on the server %s.");
        QTest::newRow("closed port") << QStringLiteral("port") << because + QStringLiteral("refused the connection.");
        QTest::newRow("no upload record") << QStringLiteral("no record") << failed;
    }

    void connectionCheckReportsTheUploadFolder()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        // Declared before the Fixture, so the server is still running when the dialog is
        // destroyed.
        FtpServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorText()));
        QVERIFY(QDir(server.root()).mkdir(QStringLiteral("orders")));
        Fixture f;
        const FtpEndpoint endpoint = server.endpoint();
        Endpoint record;
        record.name = QStringLiteral("upload");
        record.host = endpoint.host;
        record.port = endpoint.port;
        record.user = endpoint.user;
        record.password = endpoint.password;
        record.remotePath = fault == QLatin1String("folder") ? QStringLiteral("/missing") : QStringLiteral("/orders");
        if (fault == QLatin1String("password"))
            record.password += u'x';
        if (fault == QLatin1String("port")) {
            // Listening gives a port number that was free a moment ago. The probe closes at the
            // end of this block, so connecting to that port is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            record.port = probe.serverPort();
        }
        if (fault != QLatin1String("no record"))
            f.upload = record;
        f.open();
        if (fault == QLatin1String("unapplied proxy")) {
            f.click("cbUseProxy");
            f.control<QLineEdit>("edt_ftpproxy_server")->setText(QStringLiteral("127.0.0.1"));
            f.control<QLineEdit>("edt_ftpproxy_port")->setText(QStringLiteral("1"));
        }
        // Done after the port branch, so a refused connection is expected under the probe's port.
        // Messages without %s stay as they are.
        message.replace(QStringLiteral("%s"), QStringLiteral("127.0.0.1:%1").arg(record.port));
        // Has to exist before the click: the message box is modal, and the click does not return
        // until something has answered it.
        ModalAnswer answer(MessageDialog::ResultOk, 60000);
        f.click("bCheckConnection");
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Lumora"));
        QVERIFY2(answer.texts().contains(message), qPrintable(answer.texts().join(u'|')));
        QVERIFY(f.dialog->isEnabled());
    }

    void failedSaveShowsAnErrorAndKeepsTheValues()
    {
        Fixture f;
        // A plain file takes the place of a folder, so nothing can be created below it. This fails
        // for every user, unlike a folder without write permission, which an administrator could
        // still write to.
        TestSupport::writeFile(f.dir.filePath(QStringLiteral("blocker")), "x");
        f.settingsPath = f.dir.filePath(QStringLiteral("blocker/lumora.settings"));
        f.open();
        f.click("cbNewAddress");
        ModalAnswer answer(MessageDialog::ResultOk);
        QVERIFY(!f.dialog->apply());
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Lumora"));
        QVERIFY(answer.texts().join(u'\n').contains(QStringLiteral("Configuration save failed! Message:")));
        // The changed value stays in the store even though it never reached the disk.
        QCOMPARE(SettingsSchema::readBool(f.store, SettingsSchema::PersonalClear), true);
    }

    // The pointer resting below the list's rows asks for a tool tip of no
    // row: nothing shows and the dialog stays.
    void restingBelowTheListShowsNothing()
    {
        Fixture f;
        QVERIFY(f.language.load(QStringLiteral(LUMORA_SOURCE_DIR "/data/languages/hungarian.lang")));
        f.open();
        QVERIFY(GridTouch::restOverEmptyArea(*f.control<Grid>("ngSelect")) > 0);
        QVERIFY(f.dialog->isVisible());
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
LUMORA_GUI_TEST_MAIN(tst_SettingsDialog)
#include "tst_SettingsDialog.moc"
