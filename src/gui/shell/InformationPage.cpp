/*
 * Shows the information and price pages in two browsers next to a small panel with the expiry of
 * the price list. Creation is delayed: loadPages() records the request, and createBrowsers() runs
 * once the panel is visible, at once or after a paint. It ends either in browsers or in notices
 * that take their place. The browsers load copies that writeShownPages() prepares in a temporary
 * folder, not the files in the program folder. The price list state is set with
 * setPriceListInstalled() and takes effect in the next applyTexts() or createBrowsers().
 */
#include "shell/InformationPage.h"

#include "config/Language.h"
#include "io/AtomicFile.h"
#include "io/MhtmlNormalizer.h"
#include "io/RegularFile.h"
#include "shell/GuiEnvironment.h"
#include "shell/WebBrowser.h"
#include "shell/WebBrowserFactory.h"
#include "shell/WebBrowserPlugin.h"
#include "uikit/GradientButton.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString InfoName = QStringLiteral("info.mht");
const QString PriceName = QStringLiteral("pricelist.mht");

const QString Section = QStringLiteral("frmInfo");
// The update page: the 30-pixel tab header and one row of labels.
constexpr int UpdatePageHeight = 72;

// Hands the new control back through `control` and returns its one page. The name "Info" gives the
// object names "pcInfo" and "oxpInfo".
Page* singlePage(PageControl*& control, const QString& name, QWidget* parent)
{
    control = new PageControl(parent);
    control->setObjectName(QLatin1String("pc") + name);
    auto* page = new Page(control);
    page->setObjectName(QLatin1String("oxp") + name);
    return page;
}

}

InformationPage::InformationPage(const Language& language, const QString& appDir, QWidget* parent)
    : QWidget(parent)
    , m_language(language)
    , m_appDir(appDir)
{
    m_informationPanel = new QWidget(this);
    m_informationPanel->setObjectName(QStringLiteral("pInformant"));
    // The panel can be moved into another window, so its show and paint events are watched on the
    // panel itself and not through this widget's own handlers.
    m_informationPanel->installEventFilter(this);
    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(m_informationPanel);
    createPageControls();
    applyTexts(QDate());
}

InformationPage::~InformationPage()
{
    // The panel usually lives in the main window by now; the browsers and
    // their profile go with it.
    delete m_informationPanel.data();
}

// When the panel is still hidden only the request is kept, and eventFilter() acts on it at the
// next show.
void InformationPage::loadPages()
{
    m_loadAsked = true;
    if (m_informationPanel->isVisible())
        createBrowsers();
}

void InformationPage::reloadPages()
{
    // Without browsers there is nothing to reload, so this becomes another attempt to create them,
    // but only if loadPages() has been called before.
    if (!m_infoBrowser) {
        if (m_loadAsked && m_informationPanel->isVisible())
            createBrowsers();
        return;
    }
    // The browsers read the copies, so these are rewritten first. Their addresses stay the same,
    // which is why the reload has to bypass the cache.
    writeShownPages();
    m_infoBrowser->reloadBypassingCache();
    m_priceBrowser->reloadBypassingCache();
}

// Call setPriceListInstalled() first, since its flag selects the texts here. An invalid `expiry`
// leaves the date empty, as in the constructor's call.
void InformationPage::applyTexts(const QDate& expiry)
{
    m_infoPage->setCaption(text("100.001", "Information"));
    m_pricePage->setCaption(text("100.002", "Our prices"));
    m_updatePage->setCaption(text("100.003", "Update"));
    m_navigationButton->setText(text("100.004", "Back to start"));
    if (m_priceListMissing) {
        m_expiryLabel->setText(text("100.009", "No price list is installed."));
        m_expiryDateLabel->clear();
    } else {
        m_expiryLabel->setText(text("100.007", "Price list expire") + QLatin1Char(':'));
        m_expiryDateLabel->setText(expiry.isValid() ? QLocale().toString(expiry, QLocale::ShortFormat) : QString());
    }
    // A price list has arrived (an update): the pages replace the notice.
    if (m_shownMissing && !m_priceListMissing && !m_browserRefused) {
        removeNotices();
        // Cleared before createBrowsers() so that a later missing price list can show its notices
        // again. If the panel is hidden now, the next show creates the browsers.
        m_shownMissing = false;
        if (m_loadAsked && m_informationPanel->isVisible())
            createBrowsers();
    }
}

// Only records the state; the labels and notices do not change until applyTexts() or
// createBrowsers() runs.
void InformationPage::setPriceListInstalled(bool installed)
{
    m_priceListMissing = !installed;
}

// Names the original in the program folder, while the browser's own address is that of the
// temporary copy.
QUrl InformationPage::infoUrl() const
{
    return QUrl::fromLocalFile(QDir(m_appDir).filePath(InfoName));
}

QWidget* InformationPage::infoView() const
{
    return m_infoBrowser ? m_infoBrowser->widget() : nullptr;
}

QWidget* InformationPage::priceView() const
{
    return m_priceBrowser ? m_priceBrowser->widget() : nullptr;
}

bool InformationPage::isNavigationStripShown() const
{
    // Tests the strip's own hidden flag, so the answer does not depend on whether the window
    // around it is on screen.
    return !m_navigationPanel->isHidden();
}

bool InformationPage::eventFilter(QObject* watched, QEvent* event)
{
    // A show only arms the flag, and the first paint after it disarms it and queues the creation.
    // Later paints therefore cost nothing, and a repeated show is harmless because
    // createBrowsers() returns early when the browsers exist.
    if (watched == m_informationPanel && event->type() == QEvent::Show && m_loadAsked)
        m_createAfterPaint = true;
    if (watched == m_informationPanel && event->type() == QEvent::Paint && m_createAfterPaint) {
        m_createAfterPaint = false;
        // Once this paint has reached the screen.
        QTimer::singleShot(0, this, &InformationPage::createBrowsers);
    }
    return QWidget::eventFilter(watched, event);
}

void InformationPage::createPageControls()
{
    auto* columns = new QHBoxLayout(m_informationPanel);
    columns->setContentsMargins(6, 6, 6, 6);
    m_infoPage = singlePage(m_infoPages, QStringLiteral("Info"), m_informationPanel);
    m_pricePage = singlePage(m_pricePages, QStringLiteral("Price"), m_informationPanel);
    createInfoPage();
    createPricePage();
    m_updatePage = singlePage(m_updatePages, QStringLiteral("Update"), m_informationPanel);
    m_updatePages->setFixedHeight(UpdatePageHeight);
    createUpdatePage();

    auto* right = new QVBoxLayout;
    right->addWidget(m_pricePages, 1);
    right->addWidget(m_updatePages, 0);
    // The stretch factors 3 and 2 give the information page three fifths of the free width and the
    // right column two fifths.
    columns->addWidget(m_infoPages, 3);
    columns->addLayout(right, 2);
}

void InformationPage::createInfoPage()
{
    auto* layout = new QVBoxLayout(m_infoPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_navigationPanel = new QWidget(m_infoPage);
    m_navigationPanel->setObjectName(QStringLiteral("pNav"));
    auto* strip = new QHBoxLayout(m_navigationPanel);
    strip->setContentsMargins(4, 4, 4, 4);
    m_navigationButton = new GradientButton(m_navigationPanel);
    m_navigationButton->setObjectName(QStringLiteral("bNav"));
    strip->addWidget(m_navigationButton);
    strip->addStretch(1);
    connect(m_navigationButton, &QAbstractButton::clicked, this, &InformationPage::backToStart);
    // Stays hidden until infoLoadFinished() finds the browser on another page than the start page.
    m_navigationPanel->hide();
    layout->addWidget(m_navigationPanel);
}

void InformationPage::createPricePage()
{
    // The layout is left empty here but must exist, because createBrowser() and showNotice() add
    // their widgets through page->layout().
    auto* layout = new QVBoxLayout(m_pricePage);
    layout->setContentsMargins(0, 0, 0, 0);
}

void InformationPage::createUpdatePage()
{
    QWidget* page = m_updatePage;
    auto* layout = new QHBoxLayout(page);
    m_expiryLabel = new QLabel(page);
    m_expiryLabel->setObjectName(QStringLiteral("lExpire"));
    m_expiryDateLabel = new QLabel(page);
    m_expiryDateLabel->setObjectName(QStringLiteral("lExpireD"));
    QFont bold = m_expiryDateLabel->font();
    bold.setBold(true);
    m_expiryDateLabel->setFont(bold);
    layout->addWidget(m_expiryLabel);
    layout->addWidget(m_expiryDateLabel);
    layout->addStretch(1);
}

// May be called repeatedly. A refusal, for running as root or for a missing browser plugin, is
// final for this object, whereas a missing price list can be lifted later through applyTexts().
void InformationPage::createBrowsers()
{
    if (m_infoBrowser || m_browserRefused)
        return;
    if (!GuiEnvironment::browserCanStart()) {
        m_browserRefused = true;
        const QString refusal = text("100.008", "The web pages are not shown while the program runs as root.");
        showNotice(m_infoPage, refusal);
        showNotice(m_pricePage, refusal);
        return;
    }
    if (m_priceListMissing) {
        // Without this check each new show of the panel would add another pair of notices.
        if (m_shownMissing)
            return;
        m_shownMissing = true;
        showNotice(m_infoPage, text("100.010", "The program folder %s holds no price list (lumora.zq3). Install "
                                               "the lab's program there, or start orderdesk with --app-dir FOLDER "
                                               "naming a folder that holds one.")
                                   .replace(QStringLiteral("%s"), QDir::toNativeSeparators(m_appDir)));
        showNotice(m_pricePage, text("100.009", "No price list is installed."));
        return;
    }
    QString failure;
    WebBrowserFactory* browsers = WebBrowserPlugin::factory(&failure);
    if (!browsers) {
        m_browserRefused = true;
        qWarning("orderdesk: no web pages: %s", qPrintable(failure));
        const QString missing = text("100.012", "The web pages cannot be shown: the browser of the program is missing.");
        showNotice(m_infoPage, missing);
        showNotice(m_pricePage, missing);
        return;
    }
    // Made before the browsers, as a later child of the panel than the
    // pages: it is freed after the browsers' pages.
    QObject* profile = browsers->createProfile(m_informationPanel);
    m_infoBrowser = createBrowser(*browsers, profile, m_infoPage);
    m_infoBrowser->widget()->setObjectName(QStringLiteral("wbInfo"));
    m_priceBrowser = createBrowser(*browsers, profile, m_pricePage);
    m_priceBrowser->widget()->setObjectName(QStringLiteral("wbPrices"));
    // Set before the first load so that its end is reported too. Only the information browser
    // needs it, since the price page has no navigation strip.
    m_infoBrowser->setNavigationFinished([this] { infoLoadFinished(); });
    // Must come before the loads, because shownUrl() returns an empty address until the temporary
    // folder exists.
    writeShownPages();
    m_infoBrowser->load(shownUrl(InfoName));
    m_priceBrowser->load(shownUrl(PriceName));
}

void InformationPage::showNotice(QWidget* page, const QString& text)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QStringLiteral("lNotice"));
    // Plain text keeps characters of a folder path from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(24);
    page->layout()->addWidget(label);
}

// Finds the notices by the object name that showNotice() gives them, so the two names must stay
// equal. Only direct children are searched, which leaves other labels deeper in the page alone.
void InformationPage::removeNotices()
{
    for (QWidget* page : { static_cast<QWidget*>(m_infoPage), static_cast<QWidget*>(m_pricePage) })
        qDeleteAll(page->findChildren<QLabel*>(QStringLiteral("lNotice"), Qt::FindDirectChildrenOnly));
}

QString InformationPage::text(const char* key, const char* defaultText) const
{
    return m_language.text(Section, QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

WebBrowser* InformationPage::createBrowser(WebBrowserFactory& browsers, QObject* profile, QWidget* page)
{
    WebBrowser* browser = browsers.createBrowser(profile, page);
    page->layout()->addWidget(browser->widget());
    return browser;
}

void InformationPage::infoLoadFinished()
{
    // The fragment is dropped and case ignored, so a jump to info.mht#prices still counts as the
    // start page and keeps the strip hidden. The signal below carries the full address with its
    // fragment.
    const QUrl shown = m_infoBrowser->url().adjusted(QUrl::RemoveFragment);
    const bool atStart = shown.toString().toUpper() == shownUrl(InfoName).toString().toUpper();
    m_navigationPanel->setVisible(!atStart);
    Q_EMIT infoNavigated(m_infoBrowser->url());
}

void InformationPage::backToStart()
{
    m_infoBrowser->load(shownUrl(InfoName));
}

void InformationPage::writeShownPages()
{
    // The folder is made once and kept, so the addresses stay valid across reloads. QTemporaryDir
    // deletes it together with this object.
    if (!m_shownDir)
        m_shownDir = std::make_unique<QTemporaryDir>();
    writeShownPage(InfoName);
    writeShownPage(PriceName);
}

void InformationPage::writeShownPage(const QString& name)
{
    const QString source = QDir(m_appDir).filePath(name);
    const QString copy = m_shownDir->filePath(name);
    // A missing page shows the browser's own error page.
    if (!QFileInfo::exists(source)) {
        // Removes the copy of an earlier run, which would otherwise still be shown although its
        // source is gone.
        QFile::remove(copy);
        return;
    }
    QString error;
    std::optional<QByteArray> shown;
    // Reading is limited to maxArchiveBytes. If either reading or normalizing fails, `shown` stays
    // empty and a notice archive is written in place of the page.
    if (const auto saved = RegularFile::read(source, MhtmlNormalizer::maxArchiveBytes, &error))
        shown = MhtmlNormalizer::normalize(*saved, &error);
    if (!shown) {
        qWarning("%s: %s", qPrintable(source), qPrintable(error));
        shown = MhtmlNormalizer::noticeArchive(text("100.011", "The page %s is damaged and cannot be shown.")
                                                   .replace(QStringLiteral("%s"), QDir::toNativeSeparators(source)));
    }
    AtomicFile::Failure failure;
    // A failed write is only logged, and the callers go on to load or reload the page regardless.
    if (!AtomicFile::write(copy, *shown, &failure, AtomicFile::Access::Private))
        qWarning("%s", qPrintable(failure.text));
}

QUrl InformationPage::shownUrl(const QString& name) const
{
    return m_shownDir ? QUrl::fromLocalFile(m_shownDir->filePath(name)) : QUrl();
}
