#pragma once

#include <QApplication>
#include <QString>

#include <atomic>

class Language;

// The QApplication of both programs, with the net a desktop program owes
// its user: an exception that leaves an event handler (a slot, a paint, a
// timer, a key or mouse handler) ends that one event, not the program. It
// is written to standard error, and the user is told in a message box shown
// from the event loop (once for failures that come together) that the last
// action did not complete.
// Events of every thread pass through it; the message shows on the GUI thread.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    // `title`: the title of the program's message boxes ("Lumora",
    // "VexoBurner").
    GuardedApplication(int& argc, char** argv, const QString& title);

    // Takes the message's text from `language`; until called, the built-in
    // English text.
    void setLanguage(const Language& language);

    bool notify(QObject* receiver, QEvent* event) override;

Q_SIGNALS:
    // An exception was caught and written to standard error.
    void failureCaught(const QString& reason);

private:
    void report(const QString& reason);
    void tellUser();

    QString m_title;
    QString m_failureText;   // the reason goes to standard error only
    std::atomic<bool> m_pending = false;
    std::atomic<bool> m_telling = false;
};
