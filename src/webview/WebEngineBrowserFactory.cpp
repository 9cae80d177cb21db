#include "WebEngineBrowserFactory.h"

#include "WebEngineBrowser.h"

#include <QWebEngineProfile>

QObject* WebEngineBrowserFactory::createProfile(QObject* parent)
{
    // Off the record, no disk cache: the files change under the same names
    // after an update.
    auto* profile = new QWebEngineProfile(parent);
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    return profile;
}

WebBrowser* WebEngineBrowserFactory::createBrowser(QObject* profile, QWidget* parent)
{
    return new WebEngineBrowser(qobject_cast<QWebEngineProfile*>(profile), parent);
}
