#include "shell/InformationPage.h"

#include "config/Language.h"
#include "shell/GuiEnvironment.h"
#include "shell/InformationWebPage.h"
#include "uikit/GradientButton.h"
#include "uikit/Page.h"
#include "uikit/PageControl.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

const QString Section = QStringLiteral("frmInfo");
// The update page: the 30-pixel tab header and one row of labels.
constexpr int UpdatePageHeight = 72;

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
    pInformant = new QWidget(this);
    pInformant->setObjectName(QStringLiteral("pInformant"));
    pInformant->installEventFilter(this);
    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(pInformant);
    createPageControls();
    applyTexts(QDate());
}

InformationPage::~InformationPage()
{
    // The panel usually lives in the main window by now; the browsers and
    // their profile go with it.
    delete pInformant.data();
}

void InformationPage::loadPages()
{
    m_loadAsked = true;
    if (pInformant->isVisible())
        createBrowsers();
}

void InformationPage::reloadPages()
{
    if (!wbInfo)
        return;
    wbInfo->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
    wbPrices->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

void InformationPage::applyTexts(const QDate& expiry)
{
    oxpInfo->setCaption(m_language.text(Section, QStringLiteral("100.001"), QStringLiteral("Information")));
    oxpPrice->setCaption(m_language.text(Section, QStringLiteral("100.002"), QStringLiteral("Our prices")));
    oxpUpdate->setCaption(m_language.text(Section, QStringLiteral("100.003"), QStringLiteral("Update")));
    bNav->setText(m_language.text(Section, QStringLiteral("100.004"), QStringLiteral("Back to start")));
    lExpire->setText(m_language.text(Section, QStringLiteral("100.007"), QStringLiteral("Price list expire"))
                     + QLatin1Char(':'));
    lExpireD->setText(expiry.isValid() ? QLocale().toString(expiry, QLocale::ShortFormat) : QString());
}

QUrl InformationPage::infoUrl() const
{
    return QUrl::fromLocalFile(QDir(m_appDir).filePath(QStringLiteral("info.mht")));
}

QUrl InformationPage::priceUrl() const
{
    return QUrl::fromLocalFile(QDir(m_appDir).filePath(QStringLiteral("pricelist.mht")));
}

bool InformationPage::isNavigationStripShown() const
{
    return !pNav->isHidden();
}

bool InformationPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pInformant && event->type() == QEvent::Show && m_loadAsked)
        createBrowsers();
    return QWidget::eventFilter(watched, event);
}

void InformationPage::createPageControls()
{
    auto* columns = new QHBoxLayout(pInformant);
    columns->setContentsMargins(6, 6, 6, 6);
    oxpInfo = singlePage(pcInfo, QStringLiteral("Info"), pInformant);
    oxpPrice = singlePage(pcPrice, QStringLiteral("Price"), pInformant);
    createInfoPage();
    createPricePage();
    oxpUpdate = singlePage(pcUpdate, QStringLiteral("Update"), pInformant);
    pcUpdate->setFixedHeight(UpdatePageHeight);
    createUpdatePage();

    auto* right = new QVBoxLayout;
    right->addWidget(pcPrice, 1);
    right->addWidget(pcUpdate, 0);
    columns->addWidget(pcInfo, 3);
    columns->addLayout(right, 2);
}

void InformationPage::createInfoPage()
{
    auto* layout = new QVBoxLayout(oxpInfo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pNav = new QWidget(oxpInfo);
    pNav->setObjectName(QStringLiteral("pNav"));
    auto* strip = new QHBoxLayout(pNav);
    strip->setContentsMargins(4, 4, 4, 4);
    bNav = new GradientButton(pNav);
    bNav->setObjectName(QStringLiteral("bNav"));
    strip->addWidget(bNav);
    strip->addStretch(1);
    connect(bNav, &QAbstractButton::clicked, this, &InformationPage::backToStart);
    pNav->hide();
    layout->addWidget(pNav);
}

void InformationPage::createPricePage()
{
    auto* layout = new QVBoxLayout(oxpPrice);
    layout->setContentsMargins(0, 0, 0, 0);
}

void InformationPage::createUpdatePage()
{
    QWidget* page = oxpUpdate;
    auto* layout = new QHBoxLayout(page);
    lExpire = new QLabel(page);
    lExpire->setObjectName(QStringLiteral("lExpire"));
    lExpireD = new QLabel(page);
    lExpireD->setObjectName(QStringLiteral("lExpireD"));
    QFont bold = lExpireD->font();
    bold.setBold(true);
    lExpireD->setFont(bold);
    layout->addWidget(lExpire);
    layout->addWidget(lExpireD);
    layout->addStretch(1);
}

void InformationPage::createBrowsers()
{
    if (wbInfo || m_browserRefused)
        return;
    if (!GuiEnvironment::browserCanStart()) {
        showBrowserRefusal();
        return;
    }
    wbInfo = createBrowser(oxpInfo);
    wbInfo->setObjectName(QStringLiteral("wbInfo"));
    wbPrices = createBrowser(oxpPrice);
    wbPrices->setObjectName(QStringLiteral("wbPrices"));

    // Created after the browsers, so it is freed after their pages. No
    // disk cache: the files change under the same names after an update.
    m_profile = new QWebEngineProfile(pInformant);
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    wbInfo->setPage(new InformationWebPage(m_profile, wbInfo));
    wbPrices->setPage(new InformationWebPage(m_profile, wbPrices));

    connect(wbInfo, &QWebEngineView::loadFinished, this, &InformationPage::infoLoadFinished);
    wbInfo->load(infoUrl());
    wbPrices->load(priceUrl());
}

void InformationPage::showBrowserRefusal()
{
    m_browserRefused = true;
    for (Page* page : { oxpInfo, oxpPrice }) {
        auto* label = new QLabel(QStringLiteral("The web pages are not shown while the program runs as root."), page);
        label->setObjectName(QStringLiteral("lNoBrowser"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        page->layout()->addWidget(label);
    }
}

QWebEngineView* InformationPage::createBrowser(QWidget* page)
{
    auto* view = new QWebEngineView(page);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    page->layout()->addWidget(view);
    return view;
}

void InformationPage::infoLoadFinished()
{
    const QUrl shown = wbInfo->url().adjusted(QUrl::RemoveFragment);
    const bool atStart = shown.toString().toUpper() == infoUrl().toString().toUpper();
    pNav->setVisible(!atStart);
    Q_EMIT infoNavigated(wbInfo->url());
}

void InformationPage::backToStart()
{
    wbInfo->load(infoUrl());
}
