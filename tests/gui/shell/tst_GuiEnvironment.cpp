#include "GuiTestMain.h"

#include <QWebEngineView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

// The browser engine must start in this process set-up (offscreen, and as
// root in CI) or the information pages cannot be shown at all.
class tst_GuiEnvironment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sandboxIsOffOnlyForRoot()
    {
        const bool off = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
        if (geteuid() == 0)
            QVERIFY(off);
    }

    void browserLoadsALocalPage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>hello</body></html>");
        file.close();
        QWebEngineView view;
        QSignalSpy finished(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(path));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
    }
};

LUMORA_GUI_TEST_MAIN(tst_GuiEnvironment)
#include "tst_GuiEnvironment.moc"
