#include "shell/InformantPage.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

const char* const NoSelectionScript =
    "(function () {"
    " var style = document.createElement('style');"
    " style.textContent = '* { -webkit-user-select: none !important; user-select: none !important; }';"
    " (document.head || document.documentElement).appendChild(style);"
    "})();";

// A click on a link to an anchor of the shown document (its address is the
// base address plus a fragment) scrolls to the element with that id, or
// else to the first element with that name, and cancels the navigation.
const char* const AnchorScrollScript =
    "(function () {"
    " function withoutHash(address) { var url = new URL(address); url.hash = ''; return url.href; }"
    " document.addEventListener('click', function (event) {"
    "  var link = event.target.closest ? event.target.closest('a[href]') : null;"
    "  if (!link || !link.hash) return;"
    "  if (withoutHash(link.href) !== withoutHash(document.baseURI)) return;"
    "  event.preventDefault();"
    "  var name = decodeURIComponent(link.hash.substring(1));"
    "  var target = document.getElementById(name) || document.getElementsByName(name)[0];"
    "  if (target) target.scrollIntoView();"
    " }, true);"
    "})();";

}

InformantPage::InformantPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    addScript(QStringLiteral("noSelection"), NoSelectionScript, QWebEngineScript::DocumentReady);
    addScript(QStringLiteral("anchorScroll"), AnchorScrollScript, QWebEngineScript::DocumentCreation);
}

void InformantPage::addScript(const QString& name, const char* source,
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
