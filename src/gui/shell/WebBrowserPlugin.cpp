#include "shell/WebBrowserPlugin.h"

#include "shell/WebBrowserFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QOpenGLContext>
#include <QStringList>
#include <QSurfaceFormat>

QT_BEGIN_NAMESPACE
// Qt's own hook for the context that every OpenGL context of the process
// shares with; exported by Qt GUI, used the same way by Qt WebEngine.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

const QString FileName = QStringLiteral(LUMORA_WEBVIEW_FILE);

// The engine composes its pages with OpenGL contexts shared with this one.
// Qt makes it with the application object when asked (AA_ShareOpenGLContexts),
// which loads the OpenGL driver before the first window: here it is made
// when the engine is loaded, after the window is on the screen. Without it
// the engine composes in software.
void shareOpenGLContexts()
{
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (context->create())
        qt_gl_set_global_share_context(context);
    else
        delete context;
}

QStringList candidates()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    return { QDir::cleanPath(programDir.filePath(QStringLiteral(LUMORA_WEBVIEW_INSTALLED) + QLatin1Char('/') + FileName)),
             QStringLiteral(LUMORA_WEBVIEW_BUILT) + QLatin1Char('/') + FileName };
}

}

WebBrowserFactory* WebBrowserPlugin::factory(QString* error)
{
    static WebBrowserFactory* loaded = nullptr;
    static QString failure;
    if (loaded || !failure.isEmpty()) {
        if (error)
            *error = failure;
        return loaded;
    }
    shareOpenGLContexts();
    const QStringList paths = candidates();
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        QPluginLoader loader(path);
        loaded = qobject_cast<WebBrowserFactory*>(loader.instance());
        if (loaded)
            return loaded;
        failure = loader.errorString();
        break;
    }
    if (failure.isEmpty())
        failure = QStringLiteral("%1 not found in %2").arg(FileName, paths.join(QStringLiteral(", ")));
    if (error)
        *error = failure;
    return nullptr;
}
