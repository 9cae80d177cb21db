/*
 * Lets a host create a web profile and then browsers that use it, with the profile passed around
 * as a plain QObject.
 */
#pragma once

#include "shell/WebBrowserFactory.h"

#include <QObject>

// The root object of the browser plug-in.
class WebEngineBrowserFactory : public QObject, public WebBrowserFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LumoraWebBrowserFactory_iid)
    Q_INTERFACES(WebBrowserFactory)

public:
    QObject* createProfile(QObject* parent) override;
    WebBrowser* createBrowser(QObject* profile, QWidget* parent) override;
};
