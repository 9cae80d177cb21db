#include "config/ScreenLanguage.h"

#include "config/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// The one translator of Qt's texts, owned by the application object.
QPointer<QTranslator> qtTexts;

void dropQtTexts()
{
    if (!qtTexts)
        return;
    QCoreApplication::removeTranslator(qtTexts);
    delete qtTexts;
}

void loadQtTexts(const QLocale& locale)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qtbase" holds the dialogs' texts; a language Qt does not translate
    // leaves them English.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    qtTexts = translator;
}

}

void ScreenLanguage::apply(const Language& language)
{
    const QString name = language.localeName();
    QLocale::setDefault(name.isEmpty() ? QLocale::system() : QLocale(name));
    dropQtTexts();
    if (!name.isEmpty() && QCoreApplication::instance())
        loadQtTexts(QLocale(name));
}
