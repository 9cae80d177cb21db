/*
 * Runs the information window with real browser views, over page archives written to a temporary
 * folder, and checks what a user would see in it. A test puts info.mht and pricelist.mht in the
 * folder or leaves them out, points the window at it, and calls loadPages() and show(). The
 * address of each navigation reaches the test through a spy on infoNavigated. Titles, labels,
 * scripts run in the page and its plain text then tell what is on screen. Browsers, loads and
 * script answers all come later through the event loop, so spies are attached before the step they
 * watch and results are waited for.
 */
#include "GuiTestMain.h"
#include "LocalWebServer.h"
#include "SavedWebPage.h"
#include "TestSupport.h"

#include "catalogue/PriceList.h"
#include "config/Language.h"
#include "shell/InformationPage.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <unistd.h>

// Runs a script in a page and hands back its value (waiting on a signal).
class ScriptResult : public QObject {
    Q_OBJECT

public:
    // Turns the engine's asynchronous answer into a return value: the callback emits ready(), the
    // spy records it, and wait() runs the event loop until then. The page must stay alive during
    // the call.
    static QVariant of(QWebEnginePage* page, const QString& script)
    {
        ScriptResult result;
        QSignalSpy done(&result, &ScriptResult::ready);
        // The archive's own scripts are blocked (the engine sandboxes web
        // archives); the application's world still runs.
        page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                            [&result](const QVariant& value) { Q_EMIT result.ready(value); });
        // The callback is delivered by the event loop that wait() runs. After ten seconds without
        // an answer the caller gets an invalid QVariant.
        if (!done.wait(10000))
            return {};
        // The outer list holds the recorded emissions, the inner one the arguments of one
        // emission.
        return done.first().first();
    }

    // The text the engine shows for the page, as plain text.
    static QString plainText(QWebEnginePage* page)
    {
        ScriptResult result;
        QSignalSpy done(&result, &ScriptResult::ready);
        page->toPlainText([&result](const QString& text) { Q_EMIT result.ready(text); });
        // The marker keeps a missing answer apart from an empty page: damagedArchiveShowsANotice
        // takes empty text to mean that the page has not loaded yet.
        if (!done.wait(10000))
            return QStringLiteral("(no text)");
        return done.first().first().toString();
    }

Q_SIGNALS:
    // Carries both kinds of answer; the text from toPlainText() is wrapped in a QVariant and
    // unwrapped again with toString().
    void ready(const QVariant& value);
};

// Every test makes its own folder and window, so m_english is the only thing they share. A failing
// QVERIFY or QCOMPARE leaves the method it stands in at once, so anything that must be put back
// has to be put back before the check.
class tst_InformationPage : public QObject {
    Q_OBJECT

private:
    // A default-constructed language; the tests that compare labels expect English words from it.
    Language m_english;

    // A saved web archive of one page, its HTML in base64 (7-bit, as the
    // browser engine needs), with the given original address.
    static QByteArray archive(const QString& location, const QString& html)
    {
        const QByteArray encoded = html.toUtf8().toBase64();
        QByteArray body;
        // Base64 lines in MIME hold at most 76 characters: 200 encoded characters become lines of
        // 76, 76 and 48. Empty HTML gives an empty body.
        for (qsizetype at = 0; at < encoded.size(); at += 76)
            body += encoded.mid(at, 76) + "\r\n";
        // The boundary is declared with four hyphens, and each line that uses it adds two in
        // front, the last one two more at the end. The empty line after the headers must stay, as
        // it separates them from the content. Content-Location is the base for relative links, so
        // away.html leads to the test server and not to the temporary folder.
        return "From: <Saved by Lumora>\r\n"
               "Subject: page\r\n"
               "MIME-Version: 1.0\r\n"
               "Content-Type: multipart/related; type=\"text/html\"; boundary=\"----=_Part_0\"\r\n"
               "\r\n"
               "------=_Part_0\r\n"
               "Content-Type: text/html; charset=\"utf-8\"\r\n"
               "Content-Transfer-Encoding: base64\r\n"
               "Content-Location: " + location.toUtf8() + "\r\n"
               "\r\n" + body + "\r\n"
               "------=_Part_0--\r\n";
    }

    // The start page, saved from the lab's site on `server`: big links at
    // the top left, 60 pixels high each: a relative link to another page of
    // the site, a link to an anchor far below, and the first link again for
    // a new window, as the lab's pages hold them.
    static void writePages(const QTemporaryDir& dir, LocalWebServer& server,
                           const QString& title = QStringLiteral("Start"))
    {
        // The only page added to the server. The archives name /info.html and /pricelist.html as
        // their origin, but they are meant to be read from disk.
        server.addPage(QStringLiteral("/away.html"),
                       "<html><head><title>Away</title></head><body>elsewhere</body></html>");
        // With no margin and 60 pixels for each link, the first covers y 0 to 59, the second 60 to
        // 119 and the third 120 to 179. The tests click at y 20, 80 and 140, so a change in height
        // or order here needs new click points there. The block of 5000 pixels puts the anchor far
        // outside a window 600 high.
        TestSupport::writeFile(
            dir.filePath(QStringLiteral("info.mht")),
            archive(server.url(QStringLiteral("/info.html")).toString(),
                    QStringLiteral("<html><head><title>%1</title></head><body style='margin:0'>"
                                   "<a id='away' href='away.html' style='display:block;width:300px;height:60px'>away</a>"
                                   "<a id='down' href='#bottom' style='display:block;width:300px;height:60px'>down</a>"
                                   "<a id='popup' href='away.html' target='_blank' style='display:block;width:300px;height:60px'>popup</a>"
                                   "<div style='height:5000px'></div><p id='bottom'>bottom</p>"
                                   "</body></html>")
                        .arg(title)));
        TestSupport::writeFile(
            dir.filePath(QStringLiteral("pricelist.mht")),
            archive(server.url(QStringLiteral("/pricelist.html")).toString(),
                    QStringLiteral("<html><head><title>Prices</title></head><body>9x13: 49 Ft</body></html>")));
    }

    // The plug-in's browser behind one of the page's browser widgets.
    static QWebEngineView* view(QWidget* browser)
    {
        // Gives null both for a missing browser and for a widget of another class, so a check on
        // the result covers both.
        return qobject_cast<QWebEngineView*>(browser);
    }

    // The navigation may already have been announced before the wait: a
    // recorded one counts, else the next one within 30 s.
    static QString navigatedTo(QSignalSpy& spy)
    {
        // The record is taken out of the spy, so the next call reports the next navigation, and an
        // empty spy afterwards means that nothing more happened. Only the last part of the address
        // is returned: an address ending in /away.html gives "away.html", whether it came from
        // disk or from the server.
        if (spy.isEmpty() && !spy.wait(30000))
            return QStringLiteral("(no navigation)");
        return spy.takeFirst().first().toUrl().fileName();
    }

    // The web view hands its input to an inner widget, its focus proxy; events sent to the view
    // itself would not reach the page. The point is counted from that widget's top left corner.
    static void clickAt(QWebEngineView* view, const QPoint& point)
    {
        QWidget* target = view->focusProxy();
        QTest::mouseMove(target, point);
        QTest::mouseClick(target, Qt::LeftButton, {}, point);
    }

    // An information window over the test pages, shown, with the start
    // page loaded once start() returns "info.mht".
    struct StartedInformant {
        // The window gets the folder's path while the folder is still empty; the pages are written
        // here, before start() asks for them.
        explicit StartedInformant(const Language& language)
            : informant(language, dir.path())
            , navigated(&informant, &InformationPage::infoNavigated)
        {
            writePages(dir, server);
            informant.resize(1000, 600);
        }

        // Takes the first navigation out of the spy, so a test sees only what its own steps cause.
        // The window is shown before loadPages() here, while other tests load first: both orders
        // have to work.
        QString start()
        {
            informant.show();
            informant.loadPages();
            return navigatedTo(navigated);
        }

        // The order of the members matters: the folder must exist before the window that takes its
        // path, and the window before the spy on it. Destruction runs the other way, so the window
        // is gone before the server stops and the folder is removed.
        QTemporaryDir dir;
        LocalWebServer server;
        InformationPage informant;
        QSignalSpy navigated;
    };

private Q_SLOTS:
    // As root with the sandbox on, Chromium would end the program: the
    // pages give way to a notice instead.
    void rootWithTheSandboxShowsANotice()
    {
        if (geteuid() != 0)
            QSKIP("only a process run as root meets the sandbox refusal");
        // The variable belongs to the whole process, and the browsers of later tests depend on it.
        const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        QTemporaryDir dir;
        InformationPage informant(m_english, dir.path());
        informant.loadPages();
        informant.show();
        // The browsers are due after the first paint.
        const bool noticed = QTest::qWaitFor(
            [&informant] { return informant.findChildren<QLabel*>(QStringLiteral("lNotice")).size() == 2; }, 10000);
        // Put back before the checks, because a failing one would return and leave the variable
        // unset for the tests that follow.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
        QVERIFY(noticed);
        QVERIFY(!informant.infoView());
        // With no browsers there is nothing to reload; the call only has to return without a
        // crash.
        informant.reloadPages();
    }

    // Loading a page that has not been shown must not start a browser; the request is kept until
    // the window is on screen.
    void browsersAreCreatedWhenThePageIsFirstShown()
    {
        QTemporaryDir dir;
        LocalWebServer server;
        writePages(dir, server);
        InformationPage informant(m_english, dir.path());
        informant.resize(1000, 600);
        informant.loadPages();
        QVERIFY(!informant.infoView());
        // Attached before show(), so the first navigation is recorded even if it comes while
        // QTRY_VERIFY below is still running the event loop.
        QSignalSpy navigated(&informant, &InformationPage::infoNavigated);
        informant.show();
        // The window is painted first; the browsers follow.
        QVERIFY(!informant.infoView());
        QTRY_VERIFY(view(informant.infoView()));
        QCOMPARE(view(informant.infoView())->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(navigatedTo(navigated), QStringLiteral("info.mht"));
        QCOMPARE(view(informant.infoView())->title(), QStringLiteral("Start"));
        QVERIFY(!informant.isNavigationStripShown());

        // The two pages load independently, so the prices may be complete already. The title
        // tells: waiting for a loadFinished that has already passed would run into the timeout.
        QSignalSpy prices(view(informant.priceView()), &QWebEngineView::loadFinished);
        if (view(informant.priceView())->title() != QStringLiteral("Prices"))
            QVERIFY(prices.wait(30000));
        QCOMPARE(view(informant.priceView())->url().fileName(), QStringLiteral("pricelist.mht"));
        QCOMPARE(view(informant.priceView())->title(), QStringLiteral("Prices"));
    }

    void followingALinkShowsBackToStart_data()
    {
        QTest::addColumn<QPoint>("link");
        QTest::newRow("same window") << QPoint(40, 20);
        // The third link, at y 120 to 179, which asks for a new window.
        QTest::newRow("new window") << QPoint(40, 140);
    }

    // Both rows expect the same outcome: a link meant for a new window also opens in the existing
    // view, where the strip offers the way back.
    void followingALinkShowsBackToStart()
    {
        QFETCH(QPoint, link);
        StartedInformant started(m_english);
        QCOMPARE(started.start(), QStringLiteral("info.mht"));
        InformationPage& informant = started.informant;
        QSignalSpy& navigated = started.navigated;

        clickAt(view(informant.infoView()), link);
        QCOMPARE(navigatedTo(navigated), QStringLiteral("away.html"));
        QCOMPARE(view(informant.infoView())->title(), QStringLiteral("Away"));
        QVERIFY(informant.isNavigationStripShown());

        auto* back = informant.rootPanel()->findChild<QAbstractButton*>(QStringLiteral("bNav"));
        QCOMPARE(back->text(), QStringLiteral("Back to start"));
        QTest::mouseClick(back, Qt::LeftButton);
        // The click on the link was already taken from the spy, so this can only be a later
        // navigation.
        QCOMPARE(navigatedTo(navigated), QStringLiteral("info.mht"));
        QVERIFY(!informant.isNavigationStripShown());
    }

    // The link #bottom is relative to the archive's original address on the server. Followed as an
    // ordinary link it would fetch /info.html from there and leave the saved page, so the test
    // checks the scroll position, the server's requests and the address.
    void anchorLinkScrollsInsteadOfNavigating()
    {
        StartedInformant started(m_english);
        QCOMPARE(started.start(), QStringLiteral("info.mht"));
        InformationPage& informant = started.informant;
        QSignalSpy& navigated = started.navigated;
        QWebEnginePage* page = view(informant.infoView())->page();

        QSignalSpy scrolled(page, &QWebEnginePage::scrollPositionChanged);
        clickAt(view(informant.infoView()), QPoint(40, 80));
        QVERIFY(scrolled.wait(30000));
        // The anchor lies about 180 + 5000 = 5180 pixels down, so a view at most 600 high ends up
        // well beyond 1000.
        QVERIFY(ScriptResult::of(page, QStringLiteral("window.scrollY")).toInt() > 1000);
        QVERIFY(!started.server.requested().contains(QStringLiteral("/info.html")));
        QCOMPARE(view(informant.infoView())->url().fileName(), QStringLiteral("info.mht"));
        QVERIFY(navigated.isEmpty());
        QVERIFY(!informant.isNavigationStripShown());
    }

    // The archives of the bundled demo price list, as the program writes
    // them at start-up: their Hungarian titles come through whole and every
    // picture they hold is shown from the archive itself.
    void demoArchivesShowWhole()
    {
        PriceList priceList;
        // The demo list comes from the build folder and has to be built before this test runs.
        QVERIFY(priceList.loadFromFile(QStringLiteral(LUMORA_BINARY_DIR "/demo/lumora.zq3")));
        QTemporaryDir dir;
        TestSupport::writeFile(dir.filePath(QStringLiteral("info.mht")), priceList.infoDocument);
        TestSupport::writeFile(dir.filePath(QStringLiteral("pricelist.mht")), priceList.priceListDocument);
        InformationPage informant(m_english, dir.path());
        // The pages' share of the main window at its smallest, 1020 x 700.
        informant.resize(1008, 600);
        QSignalSpy navigated(&informant, &InformationPage::infoNavigated);
        informant.loadPages();
        informant.show();
        QCOMPARE(navigatedTo(navigated), QStringLiteral("info.mht"));
        QCOMPARE(view(informant.infoView())->title(), QStringLiteral("Lumora Fotólabor – Tájékoztató"));
        QVERIFY(!informant.isNavigationStripShown());
        // A picture counts as broken while it is still loading or when it has no width of its own,
        // which is how a browser reports one it could not decode or find.
        const QString brokenPictures = QStringLiteral(
            "Array.from(document.images).filter(function (image) { return !image.complete || image.naturalWidth === 0; }).length");
        // Without this check a page that holds no pictures would pass the next one.
        QVERIFY(ScriptResult::of(view(informant.infoView())->page(), QStringLiteral("document.images.length")).toInt() > 0);
        QCOMPARE(ScriptResult::of(view(informant.infoView())->page(), brokenPictures).toInt(), 0);

        QSignalSpy prices(view(informant.priceView()), &QWebEngineView::loadFinished);
        if (view(informant.priceView())->title() != QStringLiteral("Lumora Fotólabor – Árlista"))
            QVERIFY(prices.wait(30000));
        QCOMPARE(view(informant.priceView())->title(), QStringLiteral("Lumora Fotólabor – Árlista"));
        // At the main window's smallest size the price page fits its pane:
        // nothing scrolls sideways.
        const QString overflow = QStringLiteral("document.documentElement.scrollWidth - window.innerWidth");
        // Content 1100 pixels wide in a window of 1000 would give 100. The result can also be
        // negative, because innerWidth includes a vertical scroll bar and scrollWidth does not,
        // hence no test for exactly 0.
        QVERIFY(ScriptResult::of(view(informant.priceView())->page(), overflow).toInt() <= 0);
        QVERIFY(ScriptResult::of(view(informant.infoView())->page(), overflow).toInt() <= 0);
    }

    // Archives from other tools: the letters of every charset and transfer
    // encoding reach the screen, and the stored file stays as it came.
    void pagesShowTheirLettersInAnyEncoding_data()
    {
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<QString>("text");
        const QString withDash = QStringLiteral("őszi űrlap – Árvíztűrő tükörfúrógép");
        // ISO-8859-2 has no en dash, so its rows use a comma instead; the Hungarian letters exist
        // in all three charsets.
        const QString withoutDash = QStringLiteral("őszi űrlap, Árvíztűrő tükörfúrógép");
        QTest::newRow("windows-1250, 8bit, CR LF") << QByteArray("windows-1250") << QByteArray("8bit") << QByteArray("\r\n") << withDash;
        QTest::newRow("windows-1250, 8bit, LF") << QByteArray("windows-1250") << QByteArray("8bit") << QByteArray("\n") << withDash;
        QTest::newRow("windows-1250, quoted-printable, LF") << QByteArray("windows-1250") << QByteArray("quoted-printable") << QByteArray("\n") << withDash;
        QTest::newRow("ISO-8859-2, 8bit, CR LF") << QByteArray("ISO-8859-2") << QByteArray("8bit") << QByteArray("\r\n") << withoutDash;
        QTest::newRow("ISO-8859-2, quoted-printable, CR LF") << QByteArray("ISO-8859-2") << QByteArray("quoted-printable") << QByteArray("\r\n") << withoutDash;
        QTest::newRow("ISO-8859-2, base64, LF") << QByteArray("ISO-8859-2") << QByteArray("base64") << QByteArray("\n") << withoutDash;
        QTest::newRow("utf-8, 8bit, LF") << QByteArray("utf-8") << QByteArray("8bit") << QByteArray("\n") << withDash;
        QTest::newRow("utf-8, quoted-printable, LF") << QByteArray("utf-8") << QByteArray("quoted-printable") << QByteArray("\n") << withDash;
        QTest::newRow("utf-8, base64, CR LF") << QByteArray("utf-8") << QByteArray("base64") << QByteArray("\r\n") << withDash;
    }

    // The second paragraph repeats the text four times, 143 characters with the dash. That is
    // beyond the 76 a quoted-printable line may hold, so the text has to be broken and joined
    // again on reading.
    void pagesShowTheirLettersInAnyEncoding()
    {
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, lineEnd);
        QFETCH(QString, text);
        // A paragraph long enough for soft line breaks.
        const QString html = QStringLiteral("<html><head><title>Ősz</title></head><body><p>%1</p><p>%2</p></body></html>\n")
                                 .arg(text, QString(text + QLatin1Char(' ')).repeated(4).trimmed());
        QTemporaryDir dir;
        const QByteArray saved = SavedWebPage::archive(html, charset, encoding, lineEnd);
        TestSupport::writeFile(dir.filePath(QStringLiteral("info.mht")), saved);
        TestSupport::writeFile(dir.filePath(QStringLiteral("pricelist.mht")), saved);
        InformationPage informant(m_english, dir.path());
        informant.resize(1000, 600);
        QSignalSpy navigated(&informant, &InformationPage::infoNavigated);
        informant.loadPages();
        informant.show();
        QCOMPARE(navigatedTo(navigated), QStringLiteral("info.mht"));
        QCOMPARE(view(informant.infoView())->title(), QStringLiteral("Ősz"));
        const QString shown = ScriptResult::plainText(view(informant.infoView())->page());
        // The first line that is not empty is the first paragraph; the title is not part of the
        // plain text.
        QCOMPARE(shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts).first().trimmed(), text);
        // Finds the long paragraph only if no letter or space was lost or added where its encoded
        // lines were joined.
        QVERIFY(shown.contains(QString(text + QLatin1Char(' ')).repeated(4).trimmed()));
        QCOMPARE(TestSupport::readFile(dir.filePath(QStringLiteral("info.mht"))), saved);
    }

    void damagedArchiveShowsANotice()
    {
        QTemporaryDir dir;
        // Only the first 300 bytes are kept, so the archive breaks off before its end.
        const QByteArray damaged = SavedWebPage::archive(QStringLiteral("<p>x</p>"), "utf-8", "base64", "\r\n").left(300);
        TestSupport::writeFile(dir.filePath(QStringLiteral("info.mht")), damaged);
        // The length is given because the first byte is zero: read as a C string, the array would
        // be empty.
        TestSupport::writeFile(dir.filePath(QStringLiteral("pricelist.mht")), QByteArray("\0\xff", 2));
        InformationPage informant(m_english, dir.path());
        informant.resize(1000, 600);
        QSignalSpy navigated(&informant, &InformationPage::infoNavigated);
        informant.loadPages();
        informant.show();
        // The notice is reported under the name of the page it stands for and counts as the start
        // page, so no way back is offered.
        QCOMPARE(navigatedTo(navigated), QStringLiteral("info.mht"));
        QVERIFY(!informant.isNavigationStripShown());
        const QString expected = QStringLiteral("The page %1 is damaged and cannot be shown.");
        QCOMPARE(ScriptResult::plainText(view(informant.infoView())->page()).trimmed(),
                 expected.arg(dir.filePath(QStringLiteral("info.mht"))));
        QSignalSpy prices(view(informant.priceView()), &QWebEngineView::loadFinished);
        // Empty text means that the price view has not loaded its notice yet.
        if (ScriptResult::plainText(view(informant.priceView())->page()).isEmpty())
            QVERIFY(prices.wait(30000));
        QCOMPARE(ScriptResult::plainText(view(informant.priceView())->page()).trimmed(),
                 expected.arg(dir.filePath(QStringLiteral("pricelist.mht"))));
        QCOMPARE(TestSupport::readFile(dir.filePath(QStringLiteral("info.mht"))), damaged);
    }

    void noPriceListSaysHowToGetOne()
    {
        QTemporaryDir dir;
        InformationPage informant(m_english, dir.path());
        informant.setPriceListInstalled(false);
        // A null date leaves the date label empty. The missing list is announced first, since the
        // wording of lExpire depends on it.
        informant.applyTexts(QDate());
        informant.resize(1000, 600);
        informant.loadPages();
        informant.show();
        QWidget* panel = informant.rootPanel();
        QTRY_COMPARE(panel->findChildren<QLabel*>(QStringLiteral("lNotice")).size(), 2);
        QVERIFY(!informant.infoView());
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("lExpire"))->text(), QStringLiteral("No price list is installed."));
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("lExpireD"))->text().isEmpty());
        const QList<QLabel*> notices = panel->findChildren<QLabel*>(QStringLiteral("lNotice"));
        QCOMPARE(notices.size(), 2);
        // The notice has to name the folder that was searched and the option that selects another
        // one.
        QVERIFY(notices.first()->text().contains(dir.path()));
        QVERIFY(notices.first()->text().contains(QStringLiteral("--app-dir")));

        // An update installs one: the pages take the notices' place.
        informant.setPriceListInstalled(true);
        informant.applyTexts(QDate(2027, 3, 31));
        // The window has already been painted, so the browser is expected as soon as the calls
        // return, without the wait of a first show. The same goes for the notices: labels only
        // marked with deleteLater() would still be found, as the event loop does not run in
        // between.
        QVERIFY(view(informant.infoView()));
        QVERIFY(panel->findChildren<QLabel*>(QStringLiteral("lNotice")).isEmpty());
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("lExpire"))->text(), QStringLiteral("Price list expire:"));
    }

    void reloadShowsTheNewFiles()
    {
        StartedInformant started(m_english);
        QCOMPARE(started.start(), QStringLiteral("info.mht"));
        InformationPage& informant = started.informant;
        QSignalSpy& navigated = started.navigated;

        // Writes the same file names again with a new title. The address after the reload is
        // unchanged, so only the title can tell new content from old.
        writePages(started.dir, started.server, QStringLiteral("Updated"));
        informant.reloadPages();
        QCOMPARE(navigatedTo(navigated), QStringLiteral("info.mht"));
        QCOMPARE(view(informant.infoView())->title(), QStringLiteral("Updated"));
    }

    // The window is never shown: captions and labels must be there without browsers.
    void textsAndExpiryDate()
    {
        QTemporaryDir dir;
        InformationPage informant(m_english, dir.path());
        const QDate expiry(2027, 3, 31);
        informant.applyTexts(expiry);
        QWidget* panel = informant.rootPanel();
        QCOMPARE(panel->findChild<Page*>(QStringLiteral("oxpInfo"))->caption(), QStringLiteral("Information"));
        QCOMPARE(panel->findChild<Page*>(QStringLiteral("oxpPrice"))->caption(), QStringLiteral("Our prices"));
        QCOMPARE(panel->findChild<Page*>(QStringLiteral("oxpUpdate"))->caption(), QStringLiteral("Update"));
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("lExpire"))->text(), QStringLiteral("Price list expire:"));
        // The short date form depends on the locale of the machine, so the expected text is
        // computed and not written out.
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("lExpireD"))->text(),
                 QLocale().toString(expiry, QLocale::ShortFormat));
    }

    void expiryDateIsInSightBelowThePrices()
    {
        QTemporaryDir dir;
        InformationPage informant(m_english, dir.path());
        informant.applyTexts(QDate(2027, 3, 31));
        informant.resize(1020, 650);
        informant.show();
        // Positions and visible regions are only reliable once the window has been laid out and is
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&informant));
        QWidget* panel = informant.rootPanel();
        auto* date = panel->findChild<QLabel*>(QStringLiteral("lExpireD"));
        // The visible region is empty when the label is hidden or wholly cut off by a widget
        // around it.
        QVERIFY(!date->visibleRegion().isEmpty());
        // Converts the label's position to the panel's coordinates, whatever widgets lie between
        // them.
        const QRect dateArea(date->mapTo(panel, QPoint(0, 0)), date->size());
        QVERIFY(panel->rect().contains(dateArea));
        auto* prices = panel->findChild<QWidget*>(QStringLiteral("pcPrice"));
        QVERIFY(dateArea.top() >= prices->geometry().bottom());
    }

    // The panel can live in another window while the InformationPage itself is never shown.
    // Showing that window must be enough to create the browsers and load the pages.
    void rootPanelMovesIntoAnotherWindow()
    {
        QTemporaryDir dir;
        LocalWebServer server;
        writePages(dir, server);
        QWidget mainWindow;
        mainWindow.resize(1020, 700);
        // Created with new because the test deletes it before the main window goes.
        auto* informant = new InformationPage(m_english, dir.path());
        informant->rootPanel()->setParent(&mainWindow);
        informant->rootPanel()->setGeometry(mainWindow.rect());
        QSignalSpy navigated(informant, &InformationPage::infoNavigated);
        informant->loadPages();
        mainWindow.show();
        QCOMPARE(navigatedTo(navigated), QStringLiteral("info.mht"));
        // A QPointer turns null when its widget is destroyed. The panel is now a child of
        // mainWindow, so deleting the InformationPage does not remove it through the parent; its
        // owner has to do that itself.
        QPointer<QWidget> panel = informant->rootPanel();
        delete informant;
        QVERIFY(panel.isNull());
    }
};

// The moc output is included after this line because the Q_OBJECT classes are defined in this
// source and not in a header.
LUMORA_GUI_TEST_MAIN(tst_InformationPage)
#include "tst_InformationPage.moc"
