#include "backend/BurnLibrary.h"
#include "config/Language.h"
#include "config/Settings.h"
#include "shell/GuardedApplication.h"
#include "wizard/DiscWizard.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace {
// The wizard's start from the command line: "--app-dir DIR" (read by
// Settings), any number of "--drive NAME" (libburn names listed before the
// machine's recorders), the rest the order folder and the order id.
DiscWizard::Start startFrom(const QStringList& arguments)
{
    DiscWizard::Start start;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if ((word == QLatin1String("--app-dir") || word == QLatin1String("--drive")) && i + 1 < arguments.size()) {
            if (word == QLatin1String("--drive"))
                start.drives.append(arguments[i + 1]);
            ++i;
        } else if (word.startsWith(QLatin1String("--drive="))) {
            start.drives.append(word.mid(8));
        } else if (!word.startsWith(QLatin1String("--app-dir="))) {
            start.arguments.append(word);
        }
    }
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Lumora 3");
    if (QFileInfo(dataDir).isDir())
        start.dataDir = dataDir;
    return start;
}
}

// vexoburner: writes packaged orders onto a CD, DVD or BD, or into a disc image.
int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv, QStringLiteral("VexoBurner"));
    QApplication::setApplicationName(QStringLiteral("vexoburner"));
    const QStringList arguments = QApplication::arguments();
    const QString appDir = Settings::appDirFrom(arguments);
    Language language;
    language.load(QDir(appDir).filePath(QStringLiteral("languages/hungarian.lang")));
    app.setLanguage(language);
    DiscWizard wizard(language, startFrom(arguments));
    wizard.show();
    // libburn turns a termination signal into a cancel of its drive work;
    // the wizard's recorder then waits for the drive on the way out.
    QTimer abortCheck;
    QObject::connect(&abortCheck, &QTimer::timeout, &app, [] {
        if (BurnLibrary::isAborting())
            QApplication::exit(1);
    });
    abortCheck.start(200);
    return app.exec();
}
