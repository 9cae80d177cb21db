#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>

class Language;
class QAbstractButton;
class QLabel;
class Page;
class PageControl;
class QTemporaryDir;
class WebBrowser;
class WebBrowserFactory;

// The information page: the lab's information page and price page (the
// web archives "info.mht" and "pricelist.mht" in the program folder) and
// the price list's expiry date. Only the root panel is used: the main
// window re-parents rootPanel() into its client area; this object frees the
// panel when it is destroyed. The browsers are created after the panel's
// first paint following loadPages() (they come from the browser plug-in and
// each costs a browser process and a few hundred milliseconds): the window
// appears first, the pages follow.
// The browsers show private copies of the two archives, rewritten into the
// form the engine reads whole (their text in any charset and transfer
// encoding); the files in the program folder stay as they are. A damaged
// archive shows a notice in its place.
class InformationPage : public QWidget {
    Q_OBJECT

public:
    InformationPage(const Language& language, const QString& appDir, QWidget* parent = nullptr);
    ~InformationPage() override;

    QWidget* rootPanel() const { return m_informationPanel; }

    // Shows the two pages, bypassing the browser cache.
    void loadPages();
    // Shows the current pages again from their files (after an update).
    void reloadPages();
    // Page captions, the strip's button and the expiry date in the short
    // date format of the default locale.
    void applyTexts(const QDate& expiry);
    // Without a price list the pages say so, and how to get one, in place
    // of the lab's pages and the expiry date. Installed by default; takes
    // effect with the next applyTexts().
    void setPriceListInstalled(bool installed);

    // The archives in the program folder.
    QUrl infoUrl() const;
    // The browsers' widgets; null until the browsers exist.
    QWidget* infoView() const;
    QWidget* priceView() const;
    bool isNavigationStripShown() const;

Q_SIGNALS:
    // After every completed navigation of the information browser, once the
    // "Back to start" strip matches the address.
    void infoNavigated(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPageControls();
    void createInfoPage();
    void createPricePage();
    void createUpdatePage();
    void createBrowsers();
    // A centred text in place of the page's browser.
    void showNotice(QWidget* page, const QString& text);
    void removeNotices();
    QString text(const char* key, const char* defaultText) const;
    WebBrowser* createBrowser(WebBrowserFactory& browsers, QObject* profile, QWidget* page);
    void infoLoadFinished();
    void backToStart();
    // Rewrites the shown copies from the program folder's archives.
    void writeShownPages();
    void writeShownPage(const QString& name);
    QUrl shownUrl(const QString& name) const;

    const Language& m_language;
    QString m_appDir;
    bool m_loadAsked = false;
    // Shown, waiting for the first paint before the browsers are made.
    bool m_createAfterPaint = false;
    bool m_browserRefused = false;
    bool m_priceListMissing = false;
    // What the pages show now: a price list's pages or the notice.
    bool m_shownMissing = false;

    QPointer<QWidget> m_informationPanel;
    PageControl* m_infoPages = nullptr;
    PageControl* m_pricePages = nullptr;
    PageControl* m_updatePages = nullptr;
    Page* m_infoPage = nullptr;
    Page* m_pricePage = nullptr;
    Page* m_updatePage = nullptr;
    QWidget* m_navigationPanel = nullptr;
    QAbstractButton* m_navigationButton = nullptr;
    QLabel* m_expiryLabel = nullptr;
    QLabel* m_expiryDateLabel = nullptr;
    WebBrowser* m_infoBrowser = nullptr;
    WebBrowser* m_priceBrowser = nullptr;
    // The shown copies of the archives, private to this process.
    std::unique_ptr<QTemporaryDir> m_shownDir;
};
