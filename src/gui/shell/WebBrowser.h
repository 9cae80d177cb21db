#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// A browser of the lab's web pages, made by the browser plug-in (see
// WebBrowserPlugin) so that the program starts without the browser engine.
// Plain C++ on purpose: the plug-in implements it without linking the
// windows library. The widget belongs to the parent it was created under.
// Interface thread only.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;

    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    // Shows the current page again from its file, bypassing the cache.
    virtual void reloadBypassingCache() = 0;
    virtual QUrl url() const = 0;
    // Called after every completed navigation, successful or not.
    virtual void setNavigationFinished(std::function<void()> handler) = 0;
};
