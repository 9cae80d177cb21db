#pragma once

#include "shell/WebBrowser.h"

#include <QWebEngineView>

class QWebEngineProfile;

// The lab's pages in Qt WebEngine: an InformationWebPage in the given
// profile, no context menu.
class WebEngineBrowser : public QWebEngineView, public WebBrowser {
    Q_OBJECT

public:
    WebEngineBrowser(QWebEngineProfile* profile, QWidget* parent);

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override;
    void reloadBypassingCache() override;
    QUrl url() const override;
    void setNavigationFinished(std::function<void()> handler) override;

private:
    std::function<void()> m_navigationFinished;
};
