#include "shell/GuardedApplication.h"

#include "config/Language.h"
#include "dialogs/MessageDialog.h"

#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

QString failureTextIn(const Language& language)
{
    return language.text(QStringLiteral("errors"), QStringLiteral("031"),
                         QStringLiteral("An unexpected error stopped the last action. The program goes on."));
}

}

GuardedApplication::GuardedApplication(int& argc, char** argv, const QString& title)
    : QApplication(argc, argv), m_title(title), m_failureText(failureTextIn(Language()))
{
}

void GuardedApplication::setLanguage(const Language& language)
{
    m_failureText = failureTextIn(language);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        report(QStringLiteral("unknown exception"));
    }
    return false;
}


// Several failures while one message is pending or shown give one message;
// every one of them is written to standard error.
void GuardedApplication::report(const QString& reason)
{
    std::fprintf(stderr, "%s: an event handler failed: %s\n", qPrintable(applicationName()),
                 qPrintable(reason));
    std::fflush(stderr);
    Q_EMIT failureCaught(reason);
    if (m_telling || m_pending.exchange(true))
        return;
    // Also from a worker thread's event loop: the message is the GUI thread's.
    QTimer::singleShot(0, this, &GuardedApplication::tellUser);
}

void GuardedApplication::tellUser()
{
    m_telling = true;
    m_pending = false;
    // An OK message: its one button needs no texts of the language.
    const Language noTexts;
    MessageDialog::ask(activeWindow(), noTexts, m_title, m_failureText, MessageDialog::Icon::Error,
                       MessageDialog::Buttons::Ok);
    m_telling = false;
}
