#pragma once

#include <QtPlugin>

class QObject;
class QWidget;
class WebBrowser;

// What the browser plug-in offers: browsers that share a profile (no disk
// cache, no stored cookies), created as children of the given objects.
class WebBrowserFactory {
public:
    virtual ~WebBrowserFactory() = default;

    // The shared browser state; freed with `parent`.
    virtual QObject* createProfile(QObject* parent) = 0;
    // A browser without a context menu that shows saved web archives as
    // the information pages need them; `profile` comes from createProfile()
    // and must outlive the browser.
    virtual WebBrowser* createBrowser(QObject* profile, QWidget* parent) = 0;
};

#define LumoraWebBrowserFactory_iid "hu.lumora.WebBrowserFactory/1"
Q_DECLARE_INTERFACE(WebBrowserFactory, LumoraWebBrowserFactory_iid)
