#include "InformationWebPage.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

const char* const NoSelectionScript =
    "(function () {"
    " var style = document.createElement('style');"
    " style.textContent = '* { -webkit-user-select: none !important; user-select: none !important; }';"
    " (document.head || document.documentElement).appendChild(style);"
    "})();";

// Clicks on links, before the page sees them. A link to an anchor of the
// shown document (the base address plus a fragment) scrolls to the element
// with that id, or else to the first element with that name, instead of
// navigating. A web link meant for a new window opens in this browser: the
// embedded browser opens no windows.
const char* const LinkScript =
    "(function () {"
    " function withoutHash(address) { var url = new URL(address); url.hash = ''; return url.href; }"
    " function opensNewWindow(link) {"
    "  var target = link.target.toLowerCase();"
    "  return target !== '' && target !== '_self' && target !== '_top' && target !== '_parent';"
    " }"
    " document.addEventListener('click', function (event) {"
    "  var link = event.target.closest ? event.target.closest('a[href]') : null;"
    "  if (!link) return;"
    "  if (link.hash && withoutHash(link.href) === withoutHash(document.baseURI)) {"
    "   event.preventDefault();"
    "   var name = decodeURIComponent(link.hash.substring(1));"
    "   var target = document.getElementById(name) || document.getElementsByName(name)[0];"
    "   if (target) target.scrollIntoView();"
    "  } else if (opensNewWindow(link) && (link.protocol === 'http:' || link.protocol === 'https:')) {"
    "   event.preventDefault();"
    "   window.location.href = link.href;"
    "  }"
    " }, true);"
    "})();";

}

InformationWebPage::InformationWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    addScript(QStringLiteral("noSelection"), NoSelectionScript, QWebEngineScript::DocumentReady);
    addScript(QStringLiteral("links"), LinkScript, QWebEngineScript::DocumentCreation);
}

void InformationWebPage::addScript(const QString& name, const char* source,
                              QWebEngineScript::InjectionPoint point)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(QString::fromLatin1(source));
    script.setInjectionPoint(point);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    scripts().insert(script);
}
