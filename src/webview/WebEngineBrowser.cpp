/*
 * Puts a QWebEngineView behind the WebBrowser interface by forwarding its calls, and reports the
 * end of a load through a stored handler.
 */
#include "WebEngineBrowser.h"

#include "InformationWebPage.h"

WebEngineBrowser::WebEngineBrowser(QWebEngineProfile* profile, QWidget* parent)
    : QWebEngineView(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setPage(new InformationWebPage(profile, this));
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        // The handler is looked up at each finished load, so it may be set late or be empty.
        // Failed loads call it too.
        if (m_navigationFinished)
            m_navigationFinished();
    });
}

void WebEngineBrowser::load(const QUrl& url)
{
    QWebEngineView::load(url);
}

void WebEngineBrowser::reloadBypassingCache()
{
    triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

QUrl WebEngineBrowser::url() const
{
    return QWebEngineView::url();
}

void WebEngineBrowser::setNavigationFinished(std::function<void()> handler)
{
    m_navigationFinished = std::move(handler);
}
