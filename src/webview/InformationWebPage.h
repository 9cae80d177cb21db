#pragma once

#include <QWebEnginePage>
#include <QWebEngineScript>

class QWebEngineProfile;

// The browser page of the information window. The engine shows a saved web
// archive sandboxed: its own scripts do not run, and a link to an anchor of
// the page resolves against the archive's original web address, where a
// navigation would load the site instead of scrolling. Scripts of the
// application's own world still run, so the page scrolls to such anchors
// itself and cancels the navigation; web links meant for a new window open
// in this browser. Text cannot be selected.
class InformationWebPage : public QWebEnginePage {
    Q_OBJECT

public:
    InformationWebPage(QWebEngineProfile* profile, QObject* parent);

private:
    void addScript(const QString& name, const char* source, QWebEngineScript::InjectionPoint point);
};
